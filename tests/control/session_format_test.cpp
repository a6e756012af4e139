// The text of the session state file: its 50 lines, the round trip, and the
// line-by-line reading of hand-edited or short files.
#include "control/session_state.h"

#include <gtest/gtest.h>

namespace orventa {
namespace {

// The state the tests below write, compare with and damage. Its values are chosen to expose
// mistakes: most slots hold their own index, so a shifted line shows as a wrong number, slot 28 is
// negative, two option files carry padding blanks and a third has a double-byte name. It sets no
// list place, so its text is the plain 50 lines.
SessionState sampleState() {
    SessionState s;
    s.startDir = "A:\\TOOLS\\";
    s.listDir = "B:\\SMF";
    s.listTop = 50;
    s.listRow = 6;
    s.pathMode = 1;
    for (int i = 0; i < SESSION_OPTION_SLOTS; ++i) {
        s.optionSlots[i] = static_cast<uint16_t>(i);
    }
    s.optionSlots[28] = static_cast<uint16_t>(-14); // keyTranspose
    s.allDriveMode = 1;
    s.fixRolandDeviceId = 1;
    s.channelMap = "21";
    s.optionFiles = {"<<Default>> ", "GS.DRM      ", "\x83\x65\x83\x58.TON", "X.DEF", "Y.WRD"};
    s.trackPlayMask = 0x7FFF;
    // The top bit is set, so a signed 16-bit print would come out negative instead of 34815.
    s.formatFilter = 0x87FF;
    return s;
}

// Splits at each newline and keeps empty lines, so an index here is the line's place in the file:
// "a\n\nb\n" gives "a", "" and "b". Text after the last newline is not returned, but it fails the
// check at the end.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
        lines.push_back(text.substr(begin, end - begin));
    }
    EXPECT_EQ(begin, text.size()) << "every line ends in a newline";
    return lines;
}

TEST(SessionFormat, WritesFiftyLinesInOrderWithUnsignedNumbers) {
    auto lines = linesOf(formatSessionState(sampleState()));
    // A hard stop, because the indexes below would run past a shorter vector.
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[0], "A:\\TOOLS\\");
    EXPECT_EQ(lines[1], "B:\\SMF");
    EXPECT_EQ(lines[2], "50");
    EXPECT_EQ(lines[3], "6");
    EXPECT_EQ(lines[4], "1");
    EXPECT_EQ(lines[5], "0");          // slot 0
    EXPECT_EQ(lines[5 + 28], "65522"); // keyTranspose -14
    EXPECT_EQ(lines[39], "34");        // slot 34, the last one written
    EXPECT_EQ(lines[40], "1");         // allDriveMode
    EXPECT_EQ(lines[41], "1");         // fixRolandDeviceId
    EXPECT_EQ(lines[42], "21");
    EXPECT_EQ(lines[43], "<<Default>> ");
    EXPECT_EQ(lines[48], "32767");
    EXPECT_EQ(lines[49], "34815");
}

TEST(SessionFormat, RoundTripKeepsEveryValueAndDropsTrailingBlanks) {
    SessionState written = sampleState();
    // The text is read over a fresh state, not over the sample, so a line the reader skipped would
    // not show the sample's value by accident.
    SessionState read = parseSessionState(formatSessionState(written), SessionState{});
    SessionState expected = written;
    // The two padded names are the only values that differ after the trip.
    expected.optionFiles[0] = "<<Default>>";
    expected.optionFiles[1] = "GS.DRM";
    EXPECT_EQ(read.startDir, expected.startDir);
    EXPECT_EQ(read.listDir, expected.listDir);
    EXPECT_EQ(read.listTop, 50);
    EXPECT_EQ(read.listRow, 6);
    EXPECT_EQ(read.pathMode, 1);
    EXPECT_EQ(read.optionSlots, expected.optionSlots);
    EXPECT_EQ(static_cast<int16_t>(read.optionSlots[28]), -14);
    EXPECT_EQ(read.allDriveMode, 1);
    EXPECT_EQ(read.fixRolandDeviceId, 1);
    EXPECT_EQ(read.channelMap, "21");
    EXPECT_EQ(read.optionFiles, expected.optionFiles);
    EXPECT_EQ(read.trackPlayMask, 0x7FFF);
    EXPECT_EQ(read.formatFilter, 0x87FF);
}

// The list place follows the 50 lines untouched by them; without it, or with
// a line 51 that is no number, a file reads as 50 values alone.
TEST(SessionFormat, ListPlaceFollowsTheFiftyLines) {
    SessionState written = sampleState();
    // Written as the order mode, the path of the bar's song, the number of paths and then the
    // paths themselves. The blank in "B C.MID" checks that a path is read as a whole line.
    written.listPlace = ListPlace{3, "A:\\SMF\\B C.MID", {"A:\\SMF\\B C.MID", "A:\\SMF\\A.MID"}};
    const std::string text = formatSessionState(written);
    const std::string fifty = formatSessionState(sampleState());
    ASSERT_EQ(text.substr(0, fifty.size()), fifty);
    EXPECT_EQ(text.substr(fifty.size()),
              "3\nA:\\SMF\\B C.MID\n2\nA:\\SMF\\B C.MID\nA:\\SMF\\A.MID\n");

    SessionState base;
    // The base holds a list place so that its absence afterwards proves the reader cleared it.
    // Other values keep the base's when a file does not reach them; this one does not.
    base.listPlace = ListPlace{};
    SessionState read = parseSessionState(text, base);
    ASSERT_TRUE(read.listPlace.has_value());
    EXPECT_EQ(read.listPlace->orderMode, 3);
    EXPECT_EQ(read.listPlace->barSongPath, "A:\\SMF\\B C.MID");
    EXPECT_EQ(read.listPlace->displayOrder, written.listPlace->displayOrder);
    EXPECT_FALSE(parseSessionState(fifty, base).listPlace.has_value());
    EXPECT_FALSE(parseSessionState(fifty + "x\n", base).listPlace.has_value());
    // The count says 9 but one path follows, so the order ends up with one entry and the place is
    // still accepted.
    SessionState cut = parseSessionState(fifty + "4\nA:\\X.MID\n9\nA:\\X.MID\n", base);
    ASSERT_TRUE(cut.listPlace.has_value());
    EXPECT_EQ(cut.listPlace->displayOrder.size(), 1u) << "a count beyond the file";
}

// An empty channel map is an empty line; every later value stays on its own
// line instead of sliding up by one.
TEST(SessionFormat, EmptyChannelMapKeepsLaterValuesInPlace) {
    SessionState written = sampleState();
    // A reader that skipped blank lines would take "<<Default>> " for the channel map and move the
    // option files and both masks up by one.
    written.channelMap.clear();
    std::string text = formatSessionState(written);
    // The file as the DOS text stream writes it.
    std::string dosText;
    for (char c : text) {
        if (c == '\n') {
            dosText += "\r\n";
        } else {
            dosText += c;
        }
    }
    SessionState base;
    // A filled map in the base tells an empty line that was read from one that was ignored.
    base.channelMap = "123456789ABCDEFG";
    SessionState read = parseSessionState(dosText, base);
    EXPECT_EQ(read.channelMap, "");
    EXPECT_EQ(read.optionFiles[0], "<<Default>>");
    EXPECT_EQ(read.optionFiles[4], "Y.WRD");
    EXPECT_EQ(read.trackPlayMask, 0x7FFF);
    EXPECT_EQ(read.formatFilter, 0x87FF);
}

TEST(SessionFormat, HandEditedValuesAreCutOrRefused) {
    // The sample is also the base, so a refused number shows up as its old value: 50 for listTop,
    // 6 for listRow.
    SessionState base = sampleState();
    std::string text = formatSessionState(base);
    auto lines = linesOf(text);
    // The leading blanks are dropped and 128 characters are kept, 3 for "C:\" and 125 of the 200
    // letters.
    lines[1] = "  C:\\" + std::string(200, 'D') + " trailing words";
    lines[2] = "abc";                  // not a number: kept
    lines[3] = "70000";                // beyond 16 bits: kept
    lines[4] = "-2";                   // wraps as %u reads it
    lines[42] = "123456789ABCDEFGHIJ"; // cut to 16
    lines[43] = "VERYLONGNAME.DRM";    // cut to 12
    // Eleven letters and a two-byte character make 13 bytes. A plain cut at 12 would leave the
    // lead byte 0x83 alone, so the whole character goes.
    lines[44] = "ABCDEFGHIJK\x83\x65"; // no half character left
    std::string edited;
    for (const auto& line : lines) {
        edited += line + "\n";
    }
    SessionState read = parseSessionState(edited, base);
    EXPECT_EQ(read.listDir, "C:\\" + std::string(125, 'D'));
    EXPECT_EQ(read.listTop, 50);
    EXPECT_EQ(read.listRow, 6);
    // The reader lets this through as 65536 - 2; applySessionState is the step that refuses such a
    // mode.
    EXPECT_EQ(read.pathMode, 65534);
    EXPECT_EQ(read.channelMap, "123456789ABCDEFG");
    EXPECT_EQ(read.optionFiles[0], "VERYLONGNAME");
    EXPECT_EQ(read.optionFiles[1], "ABCDEFGHIJK");
}

TEST(SessionFormat, ShortFileKeepsTheValuesItDoesNotReach) {
    SessionState base = sampleState();
    // Three lines reach only as far as listTop, and their carriage returns must not end up in the
    // directories.
    SessionState read = parseSessionState("C:\\\r\nC:\\MIDI\r\n3\r\n", base);
    EXPECT_EQ(read.startDir, "C:\\");
    EXPECT_EQ(read.listDir, "C:\\MIDI");
    EXPECT_EQ(read.listTop, 3);
    EXPECT_EQ(read.listRow, base.listRow);
    EXPECT_EQ(read.channelMap, base.channelMap);
    EXPECT_EQ(read.formatFilter, base.formatFilter);
}

} // namespace
} // namespace orventa
