// showHelp and showMessageWait on the headless screen: the window's place and
// look, scrolling, leaving, and the missing file.
#include "help/help_viewer.h"
#include "help_fixture.h"
#include "screen/fields.h"

#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

namespace orventa {
namespace {

// A dump row of one-cell text from a column on, blanks to column 80.
std::string rowAt(int column, std::string_view text) {
    // Columns count from 1: rowAt(6, "alpha") is 5 blanks, 5 letters and 70 blanks. Padding goes
    // by bytes, so the text must be one byte a cell and end by column 80; past that the unsigned
    // subtraction would wrap.
    std::string out(static_cast<std::size_t>(column - 1), ' ');
    out += text;
    return out + std::string(80 - out.size(), ' ') + "\n";
}

// A dump row of attributes from runs of (cells, attribute).
std::string attrRow(std::initializer_list<std::pair<int, int>> runs) {
    std::string out;
    for (auto [cells, attr] : runs) {
        // Two hex digits and the terminator, so an attribute must fit in one byte; a full row of
        // 80 cells gives 160 digits.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", attr);
        for (int i = 0; i < cells; ++i) {
            out += hex;
        }
    }
    return out + "\n";
}

// The names L00, L01 and so on carry their line index, so a dump row tells how far the view has
// scrolled. The text closes with its own ^ line, which lets several topics be joined into one
// file.
std::string numberedTopic(int topic, int lines) {
    std::string text = ">>" + std::to_string(topic) + "\nNumbered\n";
    for (int i = 0; i < lines; ++i) {
        text += (i < 10 ? "L0" : "L") + std::to_string(i) + "\n";
    }
    return text + "^\n";
}

// Characters and attributes are both copied, so a comparison also catches a cell whose colour
// alone was changed.
std::vector<uint16_t> vramCopy() {
    const pc98::TextVram& vram = pc98::textVram();
    std::vector<uint16_t> copy(std::begin(vram.chars), std::end(vram.chars));
    copy.insert(copy.end(), std::begin(vram.attrs), std::end(vram.attrs));
    return copy;
}

// Full-width characters take two cells but more bytes in this source, so rowAt cannot pad these
// messages. The tests spell the blanks out instead: 12 + 55 + 13 = 80.
const std::string PLAIN_MESSAGE = "ＥＳＣ，ＲＥＴ：Ｈｅｌｐ終了                           ";
// The arrows are narrow glyphs on a terminal: the dump follows each by a blank.
const std::string SCROLL_MESSAGE = "ＥＳＣ，ＲＥＴ：Ｈｅｌｐ終了   ↑ ，↓ ：カーソル移動    ";
const std::string WHITE_ROW = attrRow({{80, ATTR_WHITE}});

TEST_F(HelpTest, ShortTopicGoldenWindow) {
    // Topic 2 stands first, so showing topic 3 also proves that another topic's text is passed
    // over.
    writeHelp("ORVE320.HLP", ">>2\nTwo\nnot this\n^\n>>3\nThree\nalpha\nbeta\ngamma\n^\n");
    const std::string dump = screenWhileWaiting([] { showHelp(3); }, "");
    // Three lines: top (25 - 3) / 2 + 1 = 12, so the window is (4, 12)-(77, 16),
    // the title and the 55-byte message centred, the text from column 6.
    const std::string messageRow =
        std::string(12, ' ') + PLAIN_MESSAGE + std::string(13, ' ') + "\n";
    // Rows 11 and 17 lie just outside the window and must stay blank. The title's 5 cells leave 69
    // of the window's 74, 34 of them on the left, so it starts at column 4 + 34 = 38.
    EXPECT_EQ(dumpRows(dump, 11, 17), rowAt(1, "") + rowAt(38, "Three") + rowAt(6, "alpha") +
                                          rowAt(6, "beta") + rowAt(6, "gamma") + messageRow +
                                          rowAt(1, ""));
    // Title and message stand in the frame's own top and bottom rows, which is why those rows have
    // a single attribute across all 74 cells.
    const std::string frame = attrRow({{3, ATTR_WHITE}, {74, ATTR_CYAN_REV}, {3, ATTR_WHITE}});
    const std::string body = attrRow({{3, ATTR_WHITE},
                                      {1, ATTR_CYAN_REV},
                                      {72, ATTR_GREEN},
                                      {1, ATTR_CYAN_REV},
                                      {3, ATTR_WHITE}});
    EXPECT_EQ(dumpRows(dump, 11, 17, true),
              WHITE_ROW + frame + body + body + body + frame + WHITE_ROW);
}

// Here top is (25 - 18) / 2 + 1 = 4, with the division rounding down, and the bottom row is 4 + 18
// + 1 = 23. All the lines are in view, so the cursor keys must change nothing and the message
// names no arrows.
TEST_F(HelpTest, EighteenLinesFillRows4To23AndTakeNoCursorKeys) {
    writeHelp("ORVE320.HLP", numberedTopic(18, 18));
    const std::string dump = screenWhileWaiting([] { showHelp(18); }, "DOWN DOWN UP");
    EXPECT_EQ(dumpRows(dump, 3, 3, true), WHITE_ROW);
    EXPECT_EQ(dumpRows(dump, 24, 24, true), WHITE_ROW);
    EXPECT_EQ(dumpRows(dump, 4, 4, true),
              attrRow({{3, ATTR_WHITE}, {74, ATTR_CYAN_REV}, {3, ATTR_WHITE}}));
    EXPECT_EQ(dumpRows(dump, 5, 5), rowAt(6, "L00"));
    EXPECT_EQ(dumpRows(dump, 22, 22), rowAt(6, "L17"));
    EXPECT_EQ(dumpRows(dump, 23, 23),
              std::string(12, ' ') + PLAIN_MESSAGE + std::string(13, ' ') + "\n");
}

// With 19 lines for 18 text rows there is exactly one step to scroll, so the first line shown is
// L00 or L01. "DOWN DOWN UP" has to end at L00: a second DOWN that was counted past the end would
// leave L01 on top.
TEST_F(HelpTest, LongTopicsScrollOneLineAKeyAndStopAtBothEnds) {
    writeHelp("ORVE320.HLP", numberedTopic(19, 19));
    struct Case {
        const char* keys;
        const char* firstShown;
        const char* lastShown;
    } cases[] = {
        {"", "L00", "L17"},           {"DOWN", "L01", "L18"},    {"DOWN DOWN", "L01", "L18"},
        {"UP", "L00", "L17"},         {"DOWN UP", "L00", "L17"}, {"DOWN DOWN UP", "L00", "L17"},
        {"SPACE HELP", "L00", "L17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each key list runs in a child process of its own, so every case starts from the top of
        // the topic.
        const std::string dump = screenWhileWaiting([] { showHelp(19); }, c.keys);
        EXPECT_EQ(dumpRows(dump, 4, 4), rowAt(37, "Numbered"));
        EXPECT_EQ(dumpRows(dump, 5, 5), rowAt(6, c.firstShown));
        EXPECT_EQ(dumpRows(dump, 22, 22), rowAt(6, c.lastShown));
        EXPECT_EQ(dumpRows(dump, 23, 23),
                  std::string(12, ' ') + SCROLL_MESSAGE + std::string(13, ' ') + "\n");
        EXPECT_EQ(dumpRows(dump, 5, 5, true), attrRow({{3, ATTR_WHITE},
                                                       {1, ATTR_CYAN_REV},
                                                       {72, ATTR_GREEN},
                                                       {1, ATTR_CYAN_REV},
                                                       {3, ATTR_WHITE}}));
    }
}

// ROLL DOWN and ROLL UP page by 18 lines, never past the last page or the
// first, and the cursor keys go on from where a page left them.
TEST_F(HelpTest, LongTopicsPageWithRollUpAndRollDown) {
    writeHelp("ORVE320.HLP", numberedTopic(40, 40));
    struct Case {
        const char* keys;
        const char* firstShown;
        const char* lastShown;
    } cases[] = {
        {"ROLLDOWN", "L18", "L35"},
        {"ROLLDOWN ROLLDOWN", "L22", "L39"},
        {"ROLLDOWN ROLLDOWN ROLLDOWN DOWN", "L22", "L39"},
        {"ROLLDOWN ROLLDOWN ROLLUP", "L04", "L21"},
        {"ROLLDOWN ROLLDOWN ROLLUP ROLLUP UP", "L00", "L17"},
        {"ROLLUP", "L00", "L17"},
        {"ROLLDOWN UP", "L17", "L34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string dump = screenWhileWaiting([] { showHelp(40); }, c.keys);
        EXPECT_EQ(dumpRows(dump, 5, 5), rowAt(6, c.firstShown));
        EXPECT_EQ(dumpRows(dump, 22, 22), rowAt(6, c.lastShown));
    }
}

// showHelp returns in these cases, so it runs in the test's own process. Each key list must
// therefore end in RETURN or ESC: once the keys are used up, the headless backend would end the
// whole test program.
TEST_F(HelpTest, ReturnOrEscLeavesAndGivesTheScreenBack) {
    writeHelp("ORVE320.HLP", numberedTopic(3, 3) + numberedTopic(19, 19));
    setAttribute(ATTR_YELLOW);
    // Row 12 is covered by both windows, rows 12 to 16 for three lines and 4 to 23 for nineteen,
    // so there is text to give back. The colour differs from the cleared screen's to make lost
    // attributes show.
    printAt(1, 12, "underneath the window, from edge to edge of the screen........");
    struct Case {
        int topic;
        const char* keys;
    } cases[] = {{3, "RETURN"}, {3, "SPACE x F1 ESC"}, {19, "DOWN DOWN RETURN"}, {19, "UP ESC"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const auto before = vramCopy();
        // The depth is compared as well, since a matching screen alone would not show that it was
        // left changed.
        const int depth = textScreen.depth;
        ASSERT_EQ(pc98::startHeadless(c.keys), 0);
        showHelp(c.topic);
        EXPECT_EQ(vramCopy(), before);
        EXPECT_EQ(textScreen.depth, depth);
    }
}

TEST_F(HelpTest, NothingShownWithoutATopicToShow) {
    writeHelp("ORVE320.HLP", ">>4\nNo lines\n^\n>>5\nFive\nfive\n");
    // Not in the file, and a topic with no lines: no window and no key read.
    for (int topic : {7, 4}) {
        SCOPED_TRACE(topic);
        // The exit code tells the outcomes apart: 0 for a return with the screen untouched, 1 for
        // a changed screen, and 124 if showHelp waited for a key, as there are none.
        const auto before = vramCopy();
        EXPECT_EXIT(
            {
                pc98::startHeadless("");
                showHelp(topic);
                std::exit(vramCopy() == before ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
    // Topic 5 has no end line: it is shown up to the end of the file.
    const std::string dump = screenWhileWaiting([] { showHelp(5); }, "");
    // One line puts the top at (25 - 1) / 2 + 1 = 13, so the text is in row 14.
    EXPECT_EQ(dumpRows(dump, 14, 14), rowAt(6, "five"));
}

TEST_F(HelpTest, MissingFileMessageWaitsForAnyKey) {
    // All three places must fail: drive A: is empty, the fixture has removed PATH, and this start
    // directory was never made.
    setHelpStartDir("A:\\NOWHERE");
    const std::string dump = screenWhileWaiting([] { showHelp(0); }, "");
    // The message is 59 bytes: its window is (8, 10)-(73, 12), the text from
    // column 10.
    EXPECT_EQ(dumpRows(dump, 11, 11),
              std::string(9, ' ') + "  ヘルプファイルが見つかりません ( 何かキーを押して下さい )" +
                  std::string(12, ' ') + "\n");
    // The blinking attribute fills all 64 inner cells, not just the 59 of the message.
    EXPECT_EQ(dumpRows(dump, 10, 12, true),
              attrRow({{7, ATTR_WHITE}, {66, ATTR_RED_REV}, {7, ATTR_WHITE}}) +
                  attrRow({{7, ATTR_WHITE},
                           {1, ATTR_RED_REV},
                           {64, ATTR_YELLOW_REV_BLINK},
                           {1, ATTR_RED_REV},
                           {7, ATTR_WHITE}}) +
                  attrRow({{7, ATTR_WHITE}, {66, ATTR_RED_REV}, {7, ATTR_WHITE}}));

    // "x" has no meaning to the viewer, yet here it must end the wait and bring the old screen
    // back.
    const auto before = vramCopy();
    ASSERT_EQ(pc98::startHeadless("x"), 0);
    showHelp(0);
    EXPECT_EQ(vramCopy(), before);
    // TearDown does not reset the start directory, so the test does it for those that follow.
    setHelpStartDir("");
}

TEST_F(HelpTest, MessageTooLongForTheScreenIsNotShown) {
    // As no keys are given, a wait would exit with 124 and a drawn window with 1; only an
    // immediate return gives 0.
    const auto before = vramCopy();
    EXPECT_EXIT(
        {
            pc98::startHeadless("");
            showMessageWait(std::string(75, 'x'));
            std::exit(vramCopy() == before ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace orventa
