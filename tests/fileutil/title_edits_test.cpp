// The title edits as byte tables, format by format, and every edit read back
// by the title reader of its format.
#include "catalogue/title_readers.h"
#include "fileutil/title_edits.h"
#include "fileutil_fixture.h"

#include <gtest/gtest.h>

namespace orventa {
namespace {

using namespace std::string_literals;
using test::blanks;
using test::bytesAt;
using test::eseqSong;
using test::lengthAt;
using test::metaEvent;
using test::padded;
using test::rmfSong;
using test::smfSong;

// Checks the title edits in memory, with no files involved. A song's extension gives its format,
// format and song together give the title length, and editTitle returns either the new bytes or a
// refusal. The tests compare those bytes with tables built by hand, follow the track length field,
// and go through the songs that must be refused. The last test passes edited songs to the
// catalogue's title readers, so that writer and reader agree on where a title lies.
const std::string NOTE = "\0\x90\x3C\x40"s;
// 9 letters and 25 blanks give the 34 bytes that several of the formats take.
const std::string TITLE34 = "New Title" + blanks(25);

// Delta time 0, meta type 1, then the length in one byte. That holds for titles of up to 127
// bytes, since a MIDI length carries 7 bits per byte; 34 is stored as 0x22.
std::string textEvent(std::string_view title) {
    return "\0\xFF\x01"s + static_cast<char>(title.size()) + std::string(title);
}

// A file of n bytes counting up, so that every kept byte is seen in place.
std::string counting(std::size_t n) {
    std::string file(n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        // Values run from 0x40 to 0x7F and repeat after 64 bytes, so the filler contains no NUL
        // and no blank that could pass for padding, and a shift of fewer than 64 bytes shows up.
        file[i] = static_cast<char>(0x40 + i % 64);
    }
    return file;
}

// The extension goes through titleFormatOf, dot included, so a row also tests how its format is
// found. The title must have exactly the length that format and song call for, or the row fails
// before the edit.
struct EditCase {
    const char* label;
    std::string extension;
    std::string song;
    std::string title;
    std::string expected;
};

// Offsets in the Standard MIDI rows follow from smfSong: 14 bytes of header, "MTrk" at 14, the
// track length at 18 and the events from 22, all moved up by the size of a leading block.
std::vector<EditCase> editCases() {
    // The track is 9 + 4 + 4 = 17 bytes. Replacing the 9-byte name event by a 38-byte text event
    // makes it 46, the 0x2E expected below.
    const std::string name = smfSong(metaEvent(0x03, "Hello") + NOTE);
    // A name after the first note does not count as the title, so a new event goes in front and
    // "Late" stays: 16 + 38 = 54, or 0x36.
    const std::string note = smfSong(NOTE + metaEvent(0x03, "Late"));
    // The block moves the length field to 128 + 18 = 146. A 7-byte text event is replaced here, so
    // 15 bytes become 46.
    const std::string blocked = smfSong(metaEvent(0x01, "Old") + NOTE, 128);
    const std::string body = counting(200);
    const std::string bat = ":TTLOld title\r\nECHO OFF\r\nPELUXV4 A.MID\r\n";
    // Most formats overwrite a fixed field and keep the file's size, but a 10-byte MM2 song is
    // first padded to 24 + 34 = 58. ESEQ is reached with an unknown or empty extension too, and
    // its selector byte decides both offset and length. A batch file keeps its kind of line end,
    // and gets CR LF if it had none.
    return {
        {"smf name replaced by a text event, length + 29", ".MID", name, TITLE34,
         bytesAt(name.substr(0, 18), 18, "\0\0\0\x2E"s) + textEvent(TITLE34) + NOTE +
             "\0\xFF\x2F\0"s},
        {"smf title inserted before a first note, length + 38", ".mid", note, TITLE34,
         bytesAt(note.substr(0, 18), 18, "\0\0\0\x36"s) + textEvent(TITLE34) + note.substr(22)},
        {"smf 128-byte block kept, length at 146", ".STD", blocked, TITLE34,
         bytesAt(blocked.substr(0, 146), 146, "\0\0\0\x2E"s) + textEvent(TITLE34) + NOTE +
             "\0\xFF\x2F\0"s},
        {"mm2 24-57", ".MM2", body, TITLE34, bytesAt(body, 24, TITLE34)},
        {"mm2 of 10 bytes grows to its head", ".MM2", counting(10), TITLE34,
         bytesAt(padded(counting(10), 58), 24, TITLE34)},
        {"rcp 32-65", ".RCP", body, TITLE34, bytesAt(body, 32, TITLE34)},
        {"mcp 2-31", ".MCP", body, blanks(30), bytesAt(body, 2, blanks(30))},
        {"mmc as mcp", ".MMC", body, blanks(30), bytesAt(body, 2, blanks(30))},
        {"sng EXTENDER 20-53 and a NUL at 54", ".SNG", bytesAt(body, 0, "EXTENDER"), TITLE34,
         bytesAt(bytesAt(body, 0, "EXTENDER"), 20, TITLE34 + '\0')},
        {"sng other 25-58", ".SNG", body, TITLE34, bytesAt(body, 25, TITLE34)},
        {"seq 3-54", ".SEQ", body, blanks(52), bytesAt(body, 3, blanks(52))},
        {"rmf 187-199", ".RMF", rmfSong("Thirteen Name"), "Short        ",
         bytesAt(rmfSong("Thirteen Name"), 187, "Short        ")},
        {"eseq selector 0x00: 563", ".XYZ", eseqSong(0x00), blanks(16),
         bytesAt(eseqSong(0x00), 563, blanks(16))},
        {"eseq selector 0x21: 60", ".EVT", eseqSong(0x21), "Eleven     ",
         bytesAt(eseqSong(0x21), 60, "Eleven     ")},
        {"eseq selector 0x40: 87", "", eseqSong(0x40), TITLE34.substr(0, 32),
         bytesAt(eseqSong(0x40), 87, TITLE34.substr(0, 32))},
        {"bat of three lines keeps three", ".BAT", bat, blanks(32),
         ":TTL" + blanks(32) + "\r\nECHO OFF\r\nPELUXV4 A.MID\r\n"},
        {"bat: LF alone, a long first line and bytes after 0x1A kept", ".bat",
         ":TTL" + std::string(300, 'L') + "\nREM\n\x1A\nafter"s, blanks(32),
         ":TTL" + blanks(32) + "\nREM\n\x1A\nafter"s},
        {"bat of one line without a line end", ".BAT", ":TTL", blanks(32),
         ":TTL" + blanks(32) + "\r\n"},
    };
}

TEST(TitleEdits, ByteTablesOfEveryFormat) {
    for (const EditCase& c : editCases()) {
        SCOPED_TRACE(c.label);
        const TitleFormat format = titleFormatOf(c.extension);
        // Asserted first, because a title of the wrong length would make the comparison of bytes
        // meaningless.
        ASSERT_EQ(titleLengthOf(format, c.song), c.title.size());
        const TitleEdit edit = editTitle(format, c.song, c.title);
        ASSERT_FALSE(edit.refusal.has_value());
        EXPECT_EQ(edit.bytes, c.expected);
    }
}

TEST(TitleEdits, TrackLengthFieldFollowsTheChange) {
    const std::string name = smfSong(metaEvent(0x03, "Hello") + NOTE);
    const TitleEdit edit = editTitle(TitleFormat::Smf, name, TITLE34);
    // The text event takes 4 + 34 bytes and the name event it replaces 4 + 5, hence 29.
    EXPECT_EQ(lengthAt(edit.bytes, 18), lengthAt(name, 18) + 29);
    // The track starts at 22 and runs to the end of the file, so the field must equal the rest of
    // the file.
    EXPECT_EQ(lengthAt(edit.bytes, 18), edit.bytes.size() - 22) << "the length is the track's";
}

TEST(TitleEdits, RefusalsLeaveTheSongAlone) {
    // NotThisFormat means the expected marks are absent, Damaged that they are there but the sizes
    // contradict each other. The cut at 28 leaves 2 of the name's 5 bytes. A length of 0xFFFFFFF0
    // plus the 38 bytes of an inserted event would pass 32 bits and come out as 22.
    const struct {
        const char* label;
        TitleFormat format;
        std::string song;
        EditRefusal why;
    } cases[] = {
        {"smf without header", TitleFormat::Smf, padded("RIFF", 300), EditRefusal::NotThisFormat},
        {"smf header without track", TitleFormat::Smf, padded("MThd", 300),
         EditRefusal::NotThisFormat},
        {"smf track shorter than the name it drops", TitleFormat::Smf,
         bytesAt(smfSong(metaEvent(0x03, "Hello")), 18, "\0\0\0\x02"s), EditRefusal::Damaged},
        {"smf name longer than the file", TitleFormat::Smf,
         smfSong(metaEvent(0x03, "Hello")).substr(0, 28), EditRefusal::Damaged},
        {"smf length that would wrap", TitleFormat::Smf,
         bytesAt(smfSong(NOTE), 18, "\xFF\xFF\xFF\xF0"s), EditRefusal::Damaged},
        {"rmf name of 12 bytes", TitleFormat::Rmf, rmfSong("Twelve Bytes"),
         EditRefusal::NotThisFormat},
        {"rmf without its header", TitleFormat::Rmf, padded("", 300), EditRefusal::NotThisFormat},
        {"eseq selector 0x41", TitleFormat::Eseq, eseqSong(0x41), EditRefusal::NotThisFormat},
        {"eseq without signature", TitleFormat::Eseq, padded("", 700), EditRefusal::NotThisFormat},
        {"bat without :TTL", TitleFormat::Bat, "ECHO OFF\r\n", EditRefusal::NotThisFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The title has the length the format asks for, so that the refusal comes from the song's
        // bytes and not from the title.
        const TitleEdit edit = editTitle(c.format, c.song, blanks(titleLengthOf(c.format, c.song)));
        EXPECT_EQ(edit.refusal, c.why);
    }
}

TEST(TitleEdits, StoredTitleShownByTheWriter) {
    // The stored title ends at the first NUL, although the field goes on after it.
    EXPECT_EQ(storedTitleOf(TitleFormat::Mm2, bytesAt(padded("", 64), 24, "Song\0rest"s)), "Song");
    // 60 letters are laid in from offset 3, but the field ends after 52, and what follows is not
    // part of the title.
    EXPECT_EQ(storedTitleOf(TitleFormat::Seq, bytesAt(padded("SEQ", 64), 3, std::string(60, 'q'))),
              std::string(52, 'q'))
        << "cut to L";
    EXPECT_EQ(storedTitleOf(TitleFormat::Bat, ":TTLMy batch\r\nECHO\r\n"), "My batch");
    EXPECT_EQ(storedTitleOf(TitleFormat::Eseq, bytesAt(eseqSong(0x21), 60, "Eleven")), "Eleven");
    // The MCP title starts at offset 2, just where this two-byte song ends.
    EXPECT_EQ(storedTitleOf(TitleFormat::Mcp, "ab"), "") << "a short file has no stored title";
}

// Whatever a writer puts, its reader finds: the description is one.
TEST(TitleEdits, ReadersFindTheTitleWritten) {
    using Twin = int (*)(HeadBytes, std::string_view, TitleBuffer&);
    // The readers share one signature so that they fit in a table. The batch reader takes no path,
    // so a lambda accepts one and drops it.
    const struct {
        const char* label;
        TitleFormat format;
        std::string song;
        Twin reader;
    } cases[] = {
        {"smf", TitleFormat::Smf, smfSong(NOTE), readSmfTitleFrom},
        {"smf with block", TitleFormat::Smf, smfSong(metaEvent(0x03, "Old"), 128),
         readSmfTitleFrom},
        {"mm2", TitleFormat::Mm2, counting(10), readMm2TitleFrom},
        {"rcp", TitleFormat::Rcp, counting(100), readRcpTitleFrom},
        {"mcp", TitleFormat::Mcp, counting(100), readMcpTitleFrom},
        {"sng extender", TitleFormat::Sng, bytesAt(counting(100), 0, "EXTENDER"), readSngTitleFrom},
        {"sng", TitleFormat::Sng, counting(100), readSngTitleFrom},
        {"seq", TitleFormat::Seq, bytesAt(counting(100), 0, "SEQ"), readSeqTitleFrom},
        {"rmf", TitleFormat::Rmf, rmfSong("Thirteen Name"), readRmfTitleFrom},
        {"eseq 0x00", TitleFormat::Eseq, eseqSong(0x00), readEseqTitleFrom},
        {"eseq 0x21", TitleFormat::Eseq, eseqSong(0x21), readEseqTitleFrom},
        {"eseq 0x40", TitleFormat::Eseq, eseqSong(0x40), readEseqTitleFrom},
        {"bat", TitleFormat::Bat, ":TTL\r\nREM\r\n",
         [](HeadBytes head, std::string_view, TitleBuffer& title) {
             return readBatTitleFrom(head, title);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Taken from the song as well as the format, since the three ESEQ rows differ in length by
        // their selector.
        const std::size_t length = titleLengthOf(c.format, c.song);
        std::string title = "Written";
        title.resize(length, ' ');
        const TitleEdit edit = editTitle(c.format, c.song, title);
        ASSERT_FALSE(edit.refusal.has_value());
        TitleBuffer read = {};
        const auto* bytes = reinterpret_cast<const unsigned char*>(edit.bytes.data());
        ASSERT_EQ(c.reader(HeadBytes(bytes, edit.bytes.size()), "A:\\X.EXT", read), 0);
        // The blanks that fill the field are left out of the comparison.
        EXPECT_EQ(std::string(read).substr(0, 7), "Written");

        // An empty title is blanks, which the reader shows as the file name.
        const TitleEdit empty = editTitle(c.format, c.song, blanks(length));
        // The buffer still holds "Written" from the read above, so the reader must really replace
        // it. The batch reader knows no path to fall back on and gives the 32 blanks themselves.
        const auto* blank = reinterpret_cast<const unsigned char*>(empty.bytes.data());
        c.reader(HeadBytes(blank, empty.bytes.size()), "A:\\X.EXT", read);
        EXPECT_EQ(std::string(read), c.format == TitleFormat::Bat ? blanks(32) : "X.EXT");
    }
}

} // namespace
} // namespace orventa
