// Putting characters and printing Shift-JIS text: cell words, wrapping within
// the row or to the next row, scrolling, and the two-cell character that meets
// the window's last column.
#include "screen_fixture.h"

namespace orventa {
namespace {

using PrintingTest = ScreenTest;

TEST_F(PrintingTest, PutCharWritesTheCellWordsOfEachKind) {
    setAttribute(ATTR_CYAN);
    setCursor(1, 1);
    putChar('A');
    putChar(0x2422); // two cells
    putChar(0x2B26); // JIS row 11: one cell
    putChar(0x7621); // user-defined flat sign, two cells
    putChar(0xB1);   // half-width katakana
    // A cell word holds the JIS bytes swapped, with 0x20 taken from the row: 0x2422 becomes
    // 0x2204, and its right half adds 0x80 for 0x2284. One-byte characters are stored as they are.
    // The widths 1 + 2 + 1 + 2 + 1 leave the cursor on column 8.
    const uint16_t want[] = {'A', 0x2204, 0x2284, 0x260B, 0x2156, 0x21D6, 0xB1};
    for (int x = 1; x <= 7; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(charAt(x, 1), want[x - 1]);
        EXPECT_EQ(attrAt(x, 1), ATTR_CYAN);
    }
    EXPECT_EQ(textScreen.cursorX, 8);
}

// The window is columns 11-15. "abc" fills 13-15, then "defg" goes on from column 11 of the same
// row and overwrites "ab", so only the c remains at the end.
TEST_F(PrintingTest, PrintTextWrapsWithinTheRow) {
    setWindow(11, 5, 15, 7);
    setCursor(13, 6);
    printText("abcdefg");
    EXPECT_EQ(screenRows(6, 6), padRow("          defgc"));
    EXPECT_EQ(textScreen.cursorX, 15);
    EXPECT_EQ(textScreen.cursorY, 6);
}

// "abcde" fills row 6 and "fghij" row 7; "kl" needs another row, so the window scrolls up by one
// and "top" is lost.
TEST_F(PrintingTest, PrintScrollWrapsToTheNextRowAndScrollsAtTheBottom) {
    setWindow(11, 5, 15, 7);
    printAt(11, 5, "top");
    setCursor(11, 6);
    printScroll("abcdefghijkl");
    EXPECT_EQ(screenRows(5, 7),
              padRow("          abcde") + padRow("          fghij") + padRow("          kl"));
    EXPECT_EQ(textScreen.cursorX, 13);
    EXPECT_EQ(textScreen.cursorY, 7);
}

TEST_F(PrintingTest, TwoCellCharacterAtTheLastColumnStartsTheNextRow) {
    // Even the in-row printers move on to the next row here, as the blank
    // goes through putChar (intended).
    struct Case {
        const char* name;
        // The three printers share one signature, so a single loop covers them.
        void (*print)(std::string_view);
    } cases[] = {
        {"printText", printText}, {"printScroll", printScroll}, {"printKeepAttr", printKeepAttr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearRect(1, 1, 80, 25, ATTR_WHITE);
        setWindow(11, 5, 15, 7);
        // The x takes column 14, which leaves one column for a character of two cells.
        setCursor(14, 5);
        c.print("x" + codepage::sjis("あ"));
        EXPECT_EQ(charAt(14, 5), 'x');
        EXPECT_EQ(charAt(15, 5), ' ');
        EXPECT_EQ(charAt(11, 6), 0x2204);
        EXPECT_EQ(charAt(12, 6), 0x2284);
        EXPECT_EQ(textScreen.cursorX, 13);
        EXPECT_EQ(textScreen.cursorY, 6);
    }
}

// No row of this window can hold both halves, so neither is drawn, and column 6 beside the window
// stays blank.
TEST_F(PrintingTest, TwoCellCharacterInAOneColumnWindowLeavesOnlyABlank) {
    setWindow(5, 5, 5, 6);
    printText(codepage::sjis("あ"));
    EXPECT_EQ(charAt(5, 5), ' ');
    EXPECT_EQ(charAt(6, 5), ' ');
    EXPECT_EQ(charAt(5, 6), ' ');
}

// The current attribute is red while the cells were filled with reversed green; green must remain
// under the one-cell letter and under the right half of the two-cell one.
TEST_F(PrintingTest, PrintKeepAttrLeavesAttributes) {
    fillAttrRow(1, 4, 2, ATTR_GREEN_REV);
    setAttribute(ATTR_RED);
    setCursor(1, 2);
    printKeepAttr(codepage::sjis("aい"));
    EXPECT_EQ(charAt(2, 2), 0x2404);
    EXPECT_EQ(attrAt(1, 2), ATTR_GREEN_REV);
    EXPECT_EQ(attrAt(3, 2), ATTR_GREEN_REV);
}

// A pair without a JIS code is two empty cells, as wide as any two-byte code.
TEST_F(PrintingTest, TextEndsAtZeroOrALoneLeadByte) {
    struct Case {
        std::string_view sjisText;
        std::string row;
    } cases[] = {
        {std::string_view("ab\0cd", 5), "ab"},
        {"ab\x82", "ab"},
        {"a\xF0\x40"
         "b",
         "a" + std::string(2, '\0') + "b"},
        {"\xFA\x40\xFC\xFC", std::string(4, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        clearRect(1, 1, 80, 25, ATTR_WHITE);
        printAt(1, 1, c.sjisText);
        std::string got;
        for (int x = 1; x <= 4; ++x) {
            got += static_cast<char>(charAt(x, 1));
        }
        EXPECT_EQ(got, (c.row + "    ").substr(0, 4));
    }
}

} // namespace
} // namespace orventa
