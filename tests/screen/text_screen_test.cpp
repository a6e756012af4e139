// The layer's state, cell operations, readCell and sjisToJis.
#include "screen_fixture.h"

namespace orventa {
namespace {

using TextScreenTest = ScreenTest;

// The bottom row is 24 while the function key row is shown and 25 while it is hidden, and
// initScreen has to read that state afresh on each call. It must put the same bottom into the base
// window entry, its saved rectangle and the current window.
TEST_F(TextScreenTest, InitScreenLeavesTheFunctionKeyRowFree) {
    struct Case {
        bool rowShown;
        int bottom;
    } cases[] = {{true, 24}, {false, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowShown);
        c.rowShown ? showFunctionKeyRow() : hideFunctionKeyRow();
        // Red is set first so that the white attribute expected below can only come from the reset
        // in initScreen.
        setAttribute(ATTR_RED);
        initScreen();
        EXPECT_EQ(functionKeyRowShown(), c.rowShown ? 1 : 0);
        const TextWindow& base = textScreen.windows[0];
        EXPECT_EQ(base.bottom, c.bottom);
        EXPECT_EQ(base.savedBottom, c.bottom);
        EXPECT_EQ(textScreen.bottom, c.bottom);
        EXPECT_EQ(textScreen.depth, 0);
        EXPECT_EQ(textScreen.attr, ATTR_WHITE);
        EXPECT_EQ(base.bodyAttr, ATTR_WHITE);
    }
}

// Each cell takes two bytes and coordinates start at 1, so the offset is ((y - 1) * 80 + (x - 1))
// * 2. For column 80 of row 25 that is (24 * 80 + 79) * 2 = 3998.
TEST_F(TextScreenTest, CellOffsetIsTheBiosByteOffset) {
    EXPECT_EQ(cellOffset(1, 1), 0);
    EXPECT_EQ(cellOffset(80, 1), 158);
    EXPECT_EQ(cellOffset(1, 2), 160);
    EXPECT_EQ(cellOffset(80, 25), 3998);
}

// Each coordinate is clamped by itself: (5, 7) in the window 10-20 by 5-8 becomes (10, 7), with
// the valid row kept.
TEST_F(TextScreenTest, SetCursorClampsIntoTheWindow) {
    setWindow(10, 5, 20, 8);
    struct Case {
        int x, y, wantX, wantY;
    } cases[] = {{0, 0, 10, 5}, {15, 6, 15, 6}, {99, 99, 20, 8}, {5, 7, 10, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        setCursor(c.x, c.y);
        EXPECT_EQ(textScreen.cursorX, c.wantX);
        EXPECT_EQ(textScreen.cursorY, c.wantY);
    }
}

TEST_F(TextScreenTest, WholeScreenDrawingGivesTheCallersWindowBack) {
    setWindow(1, 4, 80, 23);
    setCursor(7, 9);
    setAttribute(ATTR_GREEN);
    {
        // The object's lifetime bounds the whole-screen state: window, cursor and attribute come
        // back when the inner block ends. Row 2 lies above the caller's window 4-23, so printing
        // there works only while the object lives.
        WholeScreenDrawing whole;
        EXPECT_EQ(textScreen.top, 1);
        EXPECT_EQ(textScreen.bottom, 25);
        setAttribute(ATTR_RED_REV);
        printAt(3, 2, "row 2");
    }
    EXPECT_EQ(screenRows(2, 2), padRow("  row 2"));
    EXPECT_EQ(attrAt(3, 2), ATTR_RED_REV);
    EXPECT_EQ(textScreen.left, 1);
    EXPECT_EQ(textScreen.top, 4);
    EXPECT_EQ(textScreen.right, 80);
    EXPECT_EQ(textScreen.bottom, 23);
    EXPECT_EQ(textScreen.cursorX, 7);
    EXPECT_EQ(textScreen.cursorY, 9);
    EXPECT_EQ(textScreen.attr, ATTR_GREEN);
}

// Bit 0x01 is the PC-98 attribute's display bit, and a cell without it shows nothing. 0xE0 is
// therefore stored as 0xE1, while an attribute that already has the bit stays as it is.
TEST_F(TextScreenTest, SetAttributeMakesTheCellVisible) {
    setAttribute(0xE0);
    EXPECT_EQ(textScreen.attr, 0xE1);
    setAttribute(ATTR_RED_REV);
    EXPECT_EQ(textScreen.attr, ATTR_RED_REV);
}

TEST_F(TextScreenTest, ClearRectAndFillAttrTouchOnlyTheirCells) {
    printAt(1, 3, "ABCDEFGH");
    // The corners are inclusive, so columns 2-4 of rows 3 and 4 are blanked. clearRect also makes
    // its attribute the current one.
    clearRect(2, 3, 4, 4, ATTR_CYAN);
    EXPECT_EQ(textScreen.attr, ATTR_CYAN);
    EXPECT_EQ(charAt(1, 3), 'A');
    EXPECT_EQ(charAt(2, 3), ' ');
    EXPECT_EQ(charAt(4, 3), ' ');
    EXPECT_EQ(charAt(5, 3), 'E');
    EXPECT_EQ(attrAt(3, 4), ATTR_CYAN);
    EXPECT_EQ(attrAt(5, 4), ATTR_WHITE);

    // Unlike clearRect, the two fill calls change neither characters nor the current attribute,
    // which is still cyan at the end.
    fillAttrRow(5, 6, 3, ATTR_RED_REV);
    fillAttrColumn(8, 3, 5, ATTR_GREEN);
    EXPECT_EQ(charAt(5, 3), 'E');
    EXPECT_EQ(attrAt(5, 3), ATTR_RED_REV);
    EXPECT_EQ(attrAt(7, 3), ATTR_WHITE);
    EXPECT_EQ(attrAt(8, 5), ATTR_GREEN);
    EXPECT_EQ(attrAt(8, 6), ATTR_WHITE);
    EXPECT_EQ(textScreen.attr, ATTR_CYAN);
}

TEST_F(TextScreenTest, BlankCellsLeavesTheCursor) {
    printAt(1, 2, "ABCDEF");
    setAttribute(ATTR_YELLOW);
    setCursor(2, 2);
    // Three cells from column 2 are columns 2-4, so E in column 5 must survive and the cursor must
    // still stand on column 2.
    blankCells(3);
    EXPECT_EQ(charAt(1, 2), 'A');
    EXPECT_EQ(charAt(4, 2), ' ');
    EXPECT_EQ(attrAt(4, 2), ATTR_YELLOW);
    EXPECT_EQ(charAt(5, 2), 'E');
    EXPECT_EQ(textScreen.cursorX, 2);
}

TEST_F(TextScreenTest, ScrollingMovesOnlyTheWindowsColumns) {
    for (int y = 1; y <= 4; ++y) {
        printAt(1, y, std::string(6, static_cast<char>('0' + y)));
    }
    // The window covers columns 2-4 of rows 1-3. Scrolling up turns row 1 from 111111 into 122211
    // and blanks the middle of row 3 in the current attribute, while row 4 lies outside and is
    // never pulled in.
    setWindow(2, 1, 4, 3);
    setAttribute(ATTR_RED);
    setCursor(3, 2);
    scrollWindowUp();
    EXPECT_EQ(screenRows(1, 4),
              padRow("122211") + padRow("233322") + padRow("3   33") + padRow("444444"));
    EXPECT_EQ(attrAt(3, 3), ATTR_RED);
    EXPECT_EQ(textScreen.cursorX, 3);
    EXPECT_EQ(textScreen.cursorY, 2);

    // Scrolling down does not undo the step up: row 1 gets the new blank cells, and rows 2 and 3
    // receive the 222 and 333 that had moved up.
    scrollWindowDown();
    EXPECT_EQ(screenRows(1, 3), padRow("1   11") + padRow("222222") + padRow("333333"));
}

TEST_F(TextScreenTest, SaveRectKeepsCharactersThenAttributesPerRow) {
    printAt(1, 1, "AB");
    printAt(1, 2, "CD");
    fillAttrRow(1, 2, 2, ATTR_RED);
    uint16_t buffer[8];
    // The buffer needs two words per cell, one character and one attribute: 2 columns * 2 rows * 2
    // = 8.
    ASSERT_EQ(savedRectWords(1, 1, 2, 2), 8);
    saveRect(1, 1, 2, 2, buffer);
    const uint16_t want[8] = {'A', 'B', ATTR_WHITE, ATTR_WHITE, 'C', 'D', ATTR_RED, ATTR_RED};
    EXPECT_TRUE(std::equal(buffer, buffer + 8, want));

    // Both halves of the cells are overwritten first, so the checks below fail if restoreRect
    // leaves out characters or attributes.
    clearRect(1, 1, 2, 2, ATTR_BLUE);
    restoreRect(1, 1, 2, 2, buffer);
    EXPECT_EQ(charAt(2, 2), 'D');
    EXPECT_EQ(attrAt(2, 2), ATTR_RED);
    EXPECT_EQ(attrAt(1, 1), ATTR_WHITE);
}

TEST_F(TextScreenTest, ReadCellGivesCodesAndMarksRightHalves) {
    // The cells are A in column 1, the two-cell character in 2-3 and the one-cell separator in 4.
    // The putChar call then places the single code 0x95 in column 5, although that value would be
    // a lead byte inside a string.
    printAt(1, 1, codepage::sjis("Aあ") + "\x86\x45");
    putChar(0x95);
    EXPECT_EQ(readCell(1, 1), 'A');
    EXPECT_EQ(readCell(2, 1), 0x2422);
    EXPECT_EQ(readCell(3, 1), 0x2422 + 0x8000);
    EXPECT_EQ(readCell(4, 1), 0x2B26); // one-cell list separator
    EXPECT_EQ(readCell(5, 1), 0x95);
}

TEST_F(TextScreenTest, SjisToJis) {
    // The pairs stand at the seams of the conversion. Trail bytes skip 0x7F, so 0x817E and 0x8180
    // are neighbours in JIS; trail 0x9F starts the next JIS row, as 0x819E to 0x819F shows; and
    // lead 0xE0 follows directly on 0x9F, giving 0x5E7E and then 0x5F21. Input outside the ranges
    // gives 0.
    struct Case {
        int sjis, jis;
    } cases[] = {
        {0x8140, 0x2121},
        {0x817E, 0x215F},
        {0x8180, 0x2160},
        {0x819E, 0x217E},
        {0x819F, 0x2221},
        {0x829F, 0x2421},
        {0x9FFC, 0x5E7E},
        {0xE040, 0x5F21},
        {0xEB9F, 0x7621},
        {0xEBA0, 0x7622},
        {0x8645, 0x2B26},
        {0xEFFC, 0x7E7E},
        // Outside the lead or trail ranges.
        {0x8040, 0},
        {0xA040, 0},
        {0xF040, 0},
        {0x813F, 0},
        {0x817F, 0},
        {0x81FD, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.sjis);
        EXPECT_EQ(sjisToJis(c.sjis), c.jis);
    }
}

} // namespace
} // namespace orventa
