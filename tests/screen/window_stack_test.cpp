// Pop-up windows: what openWindow refuses, which cells it saves, what it draws,
// and that closing gives the screen back exactly, two-cell characters across
// the edges included.
#include "screen_fixture.h"

namespace orventa {
namespace {

using WindowStackTest = ScreenTest;

// Every row full of two-cell characters, odd rows from column 1 and even rows
// from column 2, so that each window edge meets both halves.
void fillScreenWithTwoCellCharacters() {
    // Forty characters of two bytes fill the 80 columns.
    std::string row;
    for (int i = 0; i < 40; ++i) {
        row += codepage::sjis(i % 2 ? "曲" : "名");
    }
    for (int y = 1; y <= 25; ++y) {
        setAttribute(y % 2 ? ATTR_CYAN : ATTR_GREEN);
        // Dropping the first two bytes removes one whole character, so an even row holds 39
        // characters in columns 2-79 and does not run past column 80.
        printAt(y % 2 ? 1 : 2, y, y % 2 ? row : row.substr(2));
    }
}

// The corners are 1-based, inclusive and include the frame, so the usable inside is one cell
// smaller on each side.
struct Box {
    int left, top, right, bottom;
    FrameStyle style;
};

// The attributes go to openWindow in the order frame, body, title, message. The result is 0 when
// the window opened and -1 when it was refused.
int open(const Box& b, std::string_view title = "", std::string_view message = "") {
    return openWindow(b.left, b.top, b.right, b.bottom, b.style, ATTR_MAGENTA_REV, ATTR_YELLOW,
                      ATTR_MAGENTA_REV, ATTR_MAGENTA_REV, title, message);
}

// A refusal must come before anything is saved or drawn, so the stack depth and the whole VRAM are
// compared after each case. A shadow needs room beyond the box, which is why right edge 80 or
// bottom row 24 is refused with a shadow, though a box without one may use both.
TEST_F(WindowStackTest, OpenWindowRefusesWhatDoesNotFit) {
    struct Case {
        const char* name;
        Box box;
        std::string title, message;
    } cases[] = {
        {"shadow at column 80", {1, 4, 80, 20, FRAME_BAR_SHADOW}, "", ""},
        {"shadow at row 24", {1, 4, 79, 24, FRAME_SHADOW}, "", ""},
        {"left 0", {0, 4, 20, 10, FRAME_BAR}, "", ""},
        {"left 79", {79, 4, 80, 10, FRAME_NONE}, "", ""},
        {"right 2", {1, 4, 2, 10, FRAME_BAR}, "", ""},
        {"right 81", {10, 4, 81, 10, FRAME_BAR}, "", ""},
        {"top 23", {1, 23, 20, 25, FRAME_BAR}, "", ""},
        {"bottom 25", {1, 20, 20, 25, FRAME_BAR}, "", ""},
        {"two columns", {10, 4, 11, 10, FRAME_BAR}, "", ""},
        {"two rows", {10, 4, 20, 5, FRAME_BAR}, "", ""},
        {"title one byte too long", {10, 4, 20, 8, FRAME_BAR}, "123456789", ""},
        {"message one byte too long", {10, 4, 20, 8, FRAME_BAR}, "", "123456789"},
    };
    fillScreenWithTwoCellCharacters();
    const pc98::TextVram before = pc98::textVram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open(c.box, c.title, c.message), -1);
        EXPECT_EQ(textScreen.depth, 0);
        EXPECT_TRUE(sameVram(pc98::textVram(), before));
    }
    // This is the accepted side of the text limit: the box is 11 columns wide and takes 8 bytes, 3
    // fewer than its width, where 9 were refused above.
    EXPECT_EQ(open({10, 4, 20, 8, FRAME_BAR}, "12345678", "12345678"), 0);
    closeWindow();
}

// The extra column on each side holds the other half of a two-cell character that the box edge
// cuts. A shadow adds one more column and one more row, so box 10-20 by 4-8 saves columns 9-22 and
// rows 4-9. The result is cut to columns 1-80: a shadowed box 1-79 saves 1-80, not 0-81.
TEST_F(WindowStackTest, SavedRectangleReachesOneColumnBeyondTheBox) {
    struct Case {
        Box box;
        int savedLeft, savedRight, savedBottom;
    } cases[] = {
        {{1, 4, 80, 24, FRAME_BAR}, 1, 80, 24},
        {{10, 4, 20, 8, FRAME_LINE}, 9, 21, 8},
        {{10, 4, 20, 8, FRAME_ROUND_SHADOW}, 9, 22, 9},
        {{1, 4, 79, 23, FRAME_BAR_SHADOW}, 1, 80, 24},
        {{2, 4, 78, 23, FRAME_SHADOW}, 1, 80, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.left << "-" << c.box.right << " " << c.box.style);
        ASSERT_EQ(open(c.box), 0);
        // Entry 0 is the base window, so the first pop-up is entry 1.
        const TextWindow& w = textScreen.windows[1];
        EXPECT_EQ(w.savedLeft, c.savedLeft);
        EXPECT_EQ(w.savedTop, c.box.top);
        EXPECT_EQ(w.savedRight, c.savedRight);
        EXPECT_EQ(w.savedBottom, c.savedBottom);
        closeWindow();
    }
}

TEST_F(WindowStackTest, ClosingGivesBackTheScreenExactly) {
    const Box cases[] = {
        {5, 4, 20, 8, FRAME_BAR},   {6, 3, 21, 9, FRAME_ROUND_SHADOW},
        {1, 4, 80, 24, FRAME_BAR},  {1, 2, 79, 23, FRAME_LINE_SHADOW},
        {2, 5, 41, 12, FRAME_NONE}, {3, 5, 40, 12, FRAME_SHADOW},
        {7, 6, 32, 10, 4},          {8, 6, 33, 10, 9},
    };
    // This box overlaps each outer box of the table and reaches past the right edge of several, so
    // its saved cells mix outer window, shadow and background.
    const Box inner = {12, 7, 61, 11, FRAME_BAR_SHADOW};
    fillScreenWithTwoCellCharacters();
    const pc98::TextVram before = pc98::textVram();
    for (const Box& b : cases) {
        SCOPED_TRACE(testing::Message() << b.left << "," << b.top << "-" << b.right << ","
                                        << b.bottom << " style " << b.style);
        ASSERT_EQ(open(b, "T", codepage::sjis("中止")), 0);
        // Windows must close in reverse order of opening, since each one holds the cells that were
        // on the screen when it opened. The inner close is therefore measured against this copy
        // and the outer close against the original screen.
        const pc98::TextVram withOuter = pc98::textVram();
        ASSERT_EQ(open(inner), 0);
        closeWindow();
        EXPECT_TRUE(sameVram(pc98::textVram(), withOuter));
        closeWindow();
        EXPECT_TRUE(sameVram(pc98::textVram(), before));
        EXPECT_EQ(textScreen.depth, 0);
    }
}

TEST_F(WindowStackTest, WindowWithTitleMessageAndShadow) {
    // Between the corners lie 14 columns. Title leaves 9 over, split 4 left and 5 right, and Msg
    // leaves 11, split 5 and 6, so an odd cell goes to the right.
    ASSERT_EQ(openWindow(5, 2, 20, 5, FRAME_LINE_SHADOW, ATTR_CYAN, ATTR_WHITE, ATTR_YELLOW,
                         ATTR_GREEN, "Title", "Msg"),
              0);
    // The + 1 skips the newline that opens the raw string. The empty last line is row 6, where the
    // shadow changes attributes and leaves only blanks, which are trimmed.
    EXPECT_EQ(trimmedRows(2, 6), R"(
    ┌────Title─────┐
    │              │
    │              │
    └─────Msg──────┘

)" + 1);
    // Two hex digits stand for each of the columns 4-22. The shadow, 25, is the box moved one cell
    // right and down: column 21 on rows 3-5 and columns 6-21 on row 6.
    EXPECT_EQ(attrRows(4, 22, 2, 6), "e1a1a1a1a1a1c1c1c1c1c1a1a1a1a1a1a1e1e1\n"
                                     "e1a1e1e1e1e1e1e1e1e1e1e1e1e1e1e1a125e1\n"
                                     "e1a1e1e1e1e1e1e1e1e1e1e1e1e1e1e1a125e1\n"
                                     "e1a1a1a1a1a1a1818181a1a1a1a1a1a1a125e1\n"
                                     "e1e125252525252525252525252525252525e1\n");
    // After opening, the current window is the inside of the frame, with the cursor in its top
    // left corner and the body attribute set.
    EXPECT_EQ(textScreen.left, 6);
    EXPECT_EQ(textScreen.top, 3);
    EXPECT_EQ(textScreen.right, 19);
    EXPECT_EQ(textScreen.bottom, 4);
    EXPECT_EQ(textScreen.cursorX, 6);
    EXPECT_EQ(textScreen.cursorY, 3);
    EXPECT_EQ(textScreen.attr, ATTR_WHITE);
    closeWindow();
}

// A bar frame is drawn with blanks, so it shows only through its attribute. The display bit 0x01
// and the reverse bit 0x04 are therefore added: 0x60 becomes 0x65.
TEST_F(WindowStackTest, BarFrameIsForcedVisibleAndReverse) {
    ASSERT_EQ(
        openWindow(10, 4, 20, 8, FRAME_BAR, 0x60, ATTR_YELLOW, ATTR_WHITE, ATTR_WHITE, "", ""), 0);
    EXPECT_EQ(attrAt(10, 4), 0x65);
    EXPECT_EQ(attrAt(20, 8), 0x65);
    EXPECT_EQ(charAt(10, 6), ' ');
    closeWindow();
}

TEST_F(WindowStackTest, ClosingMakesTheEntryBelowCurrent) {
    setBaseWindow(1, 4, 80, 23, ATTR_WHITE);
    ASSERT_EQ(openWindow(10, 5, 40, 15, FRAME_BAR, ATTR_GREEN_REV, 0xC0, ATTR_GREEN_REV,
                         ATTR_GREEN_REV, "", ""),
              0);
    ASSERT_EQ(open({20, 8, 30, 12, FRAME_BAR}), 0);
    setCursor(25, 10);
    // The cursor does not return to where it stood before the inner window opened. It goes to the
    // top left inside of the window below, (11, 6) for the box 10-40 by 5-15, and the body
    // attribute 0xC0 comes back as 0xC1 with the display bit set.
    closeWindow();
    EXPECT_EQ(textScreen.depth, 1);
    EXPECT_EQ(textScreen.left, 11);
    EXPECT_EQ(textScreen.top, 6);
    EXPECT_EQ(textScreen.right, 39);
    EXPECT_EQ(textScreen.bottom, 14);
    EXPECT_EQ(textScreen.cursorX, 11);
    EXPECT_EQ(textScreen.cursorY, 6);
    EXPECT_EQ(textScreen.attr, 0xC1);
    // The second close leads to entry 0, so the rectangle given to setBaseWindow is current again.
    closeWindow();
    EXPECT_EQ(textScreen.left, 1);
    EXPECT_EQ(textScreen.top, 4);
    EXPECT_EQ(textScreen.bottom, 23);
}

// With depth 0 there are no saved cells to put back. The narrowed window and the red attribute
// stay, but the cursor goes to the base entry's corner (1, 4), which lies outside the current
// window 2-10.
TEST_F(WindowStackTest, ClosingWithNoPopUpOnlyMovesTheCursor) {
    setBaseWindow(1, 4, 80, 23, ATTR_WHITE);
    printAt(5, 6, "list");
    setWindow(2, 2, 10, 10);
    setAttribute(ATTR_RED);
    setCursor(7, 7);
    const pc98::TextVram before = pc98::textVram();
    closeWindow();
    EXPECT_TRUE(sameVram(pc98::textVram(), before));
    EXPECT_EQ(textScreen.depth, 0);
    EXPECT_EQ(textScreen.left, 2);
    EXPECT_EQ(textScreen.attr, ATTR_RED);
    EXPECT_EQ(textScreen.cursorX, 1);
    EXPECT_EQ(textScreen.cursorY, 4);
}

TEST_F(WindowStackTest, AFullStackRefusesOneMore) {
    // The base window takes one entry, so the stack holds WINDOW_STACK_SIZE - 1 pop-ups. Identical
    // boxes may lie on top of each other, so the refusal below is due to the depth alone.
    for (int i = 1; i < WINDOW_STACK_SIZE; ++i) {
        ASSERT_EQ(open({10, 4, 20, 8, FRAME_BAR}), 0) << i;
    }
    EXPECT_EQ(open({10, 4, 20, 8, FRAME_BAR}), -1);
    EXPECT_EQ(textScreen.depth, WINDOW_STACK_SIZE - 1);
    for (int i = 1; i < WINDOW_STACK_SIZE; ++i) {
        closeWindow();
    }
    EXPECT_EQ(textScreen.depth, 0);
}

} // namespace
} // namespace orventa
