// Frame lines and boxes: the blanking of half characters at the line ends,
// every style's frame, and the shadow.
#include "screen_fixture.h"

namespace orventa {
namespace {

using FramesTest = ScreenTest;

// Row 5 holds two-cell characters on columns 1-2, 3-4, ... and the one-cell
// separator 0x8645 at column 11; every cell is cyan.
void fillRowWithTwoCellCharacters() {
    setAttribute(ATTR_CYAN);
    printAt(1, 5, codepage::sjis("日本語曲名") + "\x86\x45");
}

TEST_F(FramesTest, LineEndsOnHalvesBlankTheOtherHalfKeepingItsAttribute) {
    struct Case {
        const char* name;
        int x1, x2;
        std::vector<int> blanked; // columns that become blanks beside the line
    } cases[] = {
        {"starts on a right half", 4, 6, {3}},
        {"ends on a left half", 3, 5, {6}},
        {"both", 2, 7, {1, 8}},
        {"starts on a left half, ends on a right half", 3, 6, {}},
        {"ends on the one-cell separator", 8, 11, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearRect(1, 1, 80, 25, ATTR_WHITE);
        fillRowWithTwoCellCharacters();
        const pc98::TextVram before = pc98::textVram();
        drawHLine(c.x1, c.x2, 5, FRAME_LINE, ATTR_RED);
        for (int x = 1; x <= 12; ++x) {
            SCOPED_TRACE(x);
            const int i = (5 - 1) * 80 + (x - 1);
            if (x >= c.x1 && x <= c.x2) {
                EXPECT_EQ(charAt(x, 5), CHAR_HLINE);
                EXPECT_EQ(attrAt(x, 5), ATTR_RED);
            } else if (std::find(c.blanked.begin(), c.blanked.end(), x) != c.blanked.end()) {
                EXPECT_EQ(charAt(x, 5), ' ');
                EXPECT_EQ(attrAt(x, 5), ATTR_CYAN);
            } else {
                EXPECT_EQ(charAt(x, 5), before.chars[i]);
                EXPECT_EQ(attrAt(x, 5), before.attrs[i]);
            }
        }
    }
}

TEST_F(FramesTest, VerticalLineChecksBothNeighboursOnEveryRow) {
    setAttribute(ATTR_WHITE);
    printAt(1, 3, codepage::sjis("あいう"));
    printAt(2, 4, codepage::sjis("かき"));
    drawVLine(3, 3, 4, FRAME_LINE, ATTR_GREEN);
    // Row 3: column 3 was the left half of い, so its right half (4) goes.
    EXPECT_EQ(charAt(2, 3), 0x2284);
    EXPECT_EQ(charAt(3, 3), CHAR_VLINE);
    EXPECT_EQ(charAt(4, 3), ' ');
    // Row 4: column 3 was the right half of か, so its left half (2) goes.
    EXPECT_EQ(charAt(2, 4), ' ');
    EXPECT_EQ(charAt(3, 4), CHAR_VLINE);
    EXPECT_EQ(charAt(4, 4), 0x2D04);
}

TEST_F(FramesTest, FramesOfEveryStyle) {
    struct Case {
        FrameStyle style;
        std::string rows;
    } cases[] = {
        {FRAME_NONE, "abcdef\nabcdef\nabcdef\n"},
        {FRAME_BAR, "a    f\na cd f\na    f\n"},
        {FRAME_LINE, "a┌──┐f\na│cd│f\na└──┘f\n"},
        {FRAME_ROUND, "a╭──╮f\na│cd│f\na╰──╯f\n"},
        {4, "abcdef\nabcdef\nabcdef\n"}, // openWindow turns 4 into 2 first
        {FRAME_LINE_SHADOW, "a┌──┐f\na│cd│f\na└──┘f\n"},
        {FRAME_ROUND_SHADOW, "a╭──╮f\na│cd│f\na╰──╯f\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        for (int y = 1; y <= 3; ++y) {
            printAt(1, y, "abcdef");
        }
        drawFrame(2, 1, 5, 3, c.style, ATTR_YELLOW);
        std::string got;
        std::istringstream rows(screenRows(1, 3));
        for (std::string line; std::getline(rows, line);) {
            got += line.substr(0, line.find("f") + 1) + "\n";
        }
        EXPECT_EQ(got, c.rows);
    }
}

TEST_F(FramesTest, WindowBoxCastsAShadowThatKeepsTheCharacters) {
    for (int y = 1; y <= 5; ++y) {
        printAt(1, y, "abcdefgh");
    }
    drawWindowBox(2, 1, 5, 3, FRAME_LINE_SHADOW, ATTR_GREEN, ATTR_YELLOW);
    EXPECT_EQ(attrRows(1, 8, 1, 5), "e1c1c1c1c1e1e1e1\n"
                                    "e1c18181c125e1e1\n"
                                    "e1c1c1c1c125e1e1\n"
                                    "e1e125252525e1e1\n"
                                    "e1e1e1e1e1e1e1e1\n");
    EXPECT_EQ(charAt(6, 2), 'f');
    EXPECT_EQ(charAt(3, 4), 'c');
    EXPECT_EQ(charAt(3, 2), ' ');
    EXPECT_EQ(textScreen.attr, ATTR_GREEN);
}

} // namespace
} // namespace orventa
