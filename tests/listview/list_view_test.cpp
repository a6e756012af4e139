/*
 * Draws pages of made-up songs on the headless screen and compares the dumped characters and
 * attributes with expected text; path shortening is checked on plain strings. Drawing and cursor
 * functions work on the global song table, so songs are loaded before a page is drawn or a cursor
 * moved. The list area is screen rows 4 to 23, twenty rows, and position top + row appears on
 * screen row 4 + row with the number top + row + 1.
 */
#include "list_fixture.h"
#include "listview/list_view.h"
#include "listview/marks.h"

#include <gtest/gtest.h>

namespace orventa {
namespace {

using namespace orventa::testing;

// One screen column but three bytes in UTF-8, so byte offsets into a dumped row match columns only
// up to the first separator, as in substr(0, 5) on the number.
const std::string BAR = "\u2502"; // the separator 0x8645 as the dump shows it

// The pieces add up to 80 columns: 6 for the number, 14 for the name, 34 for the title, 12 for the
// date, 10 for the time and 4 separators. The file name must come already padded to 12; date and
// time are the SongSpec defaults.
std::string normalRow(const std::string& number, const std::string& fileName,
                      const std::string& title) {
    std::string paddedTitle = title;
    paddedTitle.resize(32, ' ');
    return " " + number + " " + BAR + " " + fileName + " " + BAR + " " + paddedTitle + " " + BAR +
           " 1995/03/01 " + BAR + " 12:00:00 ";
}

TEST_F(ListViewTest, DrawsEntryRowsAndEmptyRowsInNormalMode) {
    loadNumberedSongs(2);
    songTable.viewTable[1]->marked = 1;
    drawListPage(0);

    EXPECT_EQ(screenRow(4), normalRow("0001", "S1      .MID", "TITLE 1"));
    EXPECT_EQ(screenRow(5), normalRow("0002", "S2      .MID", "TITLE 2"));
    const std::string empty = "      " + BAR + " " + std::string(12, ' ') + " " + BAR + " " +
                              std::string(32, ' ') + " " + BAR + " " + std::string(10, ' ') + " " +
                              BAR + " " + std::string(9, ' ');
    EXPECT_EQ(screenRow(6), empty);
    EXPECT_EQ(screenRow(23), empty);

    // In a PC-98 attribute the top three bits are green, red and blue and bit 2 is reverse: 81 is
    // green, e1 white, 85 green reversed, a5 cyan reversed. The six number cells have a colour of
    // their own.
    EXPECT_EQ(attrRow(4), repeated("81", 6) + repeated("e1", 74)) << "unmarked";
    EXPECT_EQ(attrRow(5), repeated("85", 6) + repeated("a5", 74)) << "marked";
    EXPECT_EQ(attrRow(6), repeated("81", 6) + repeated("e1", 74)) << "empty";
}

TEST_F(ListViewTest, PathModeShowsTheShortenedPath) {
    loadNumberedSongs(1);
    // 3 + 72 = 75 bytes, so the row shows the first 71, the drive part and 68 D's, with one blank
    // up to column 80.
    songTable.viewTable[0]->path = "A:\\" + std::string(72, 'D');
    listView.pathMode = 1;
    drawListPage(0);
    EXPECT_EQ(screenRow(4), " 0001 " + BAR + " A:\\" + std::string(68, 'D') + " ");
    EXPECT_EQ(screenRow(5), "      " + BAR + std::string(73, ' '));
    EXPECT_EQ(songTable.viewTable[0]->path.size(), 75u) << "the entry keeps its whole path";
}

TEST(ShortenPath, CutsAt71BytesWithoutSplittingACharacter) {
    const std::string kanji = "\x89\xb9"; // a two-byte character
    struct Case {
        const char* label;
        std::string path;
        std::string shown;
    } cases[] = {
        {"short path unchanged", "A:\\MUSIC\\SONG.MID", "A:\\MUSIC\\SONG.MID"},
        {"75 bytes cut to 71", std::string(75, 'x'), std::string(71, 'x')},
        {"lead byte as the 71st byte becomes a blank", std::string(70, 'x') + kanji + "yz",
         std::string(70, 'x') + " "},
        {"character on bytes 70 and 71 kept", std::string(69, 'x') + kanji + "yz",
         std::string(69, 'x') + kanji},
        {"lead byte before the end becomes a blank", "A:\\" + kanji + "\x89", "A:\\" + kanji + " "},
        {"0x80 counts as a lead byte", "A:\\\x80", "A:\\ "},
        {"half-width katakana are one byte", std::string(75, '\xb1'), std::string(71, '\xb1')},
    };
    // A cut after byte 71 could leave a lead byte there without its trail byte; a blank replaces
    // it, so the result still has 71 bytes. After 70 x's the kanji starts on byte 71 and is lost,
    // after 69 it ends there and stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(shortenPath(c.path), c.shown);
    }
}

TEST_F(ListViewTest, CursorMovesKeepTheCursorOnTheList) {
    enum Move { UP, DOWN, BACK, FORWARD };
    struct Case {
        const char* label;
        int count, top, row;
        Move move;
        int expectedTop, expectedRow;
    } cases[] = {
        {"down within the page", 5, 0, 2, DOWN, 0, 3},
        {"down on the last of 5 entries", 5, 0, 4, DOWN, 0, 4},
        {"ROLL DOWN with 5 entries", 5, 0, 3, FORWARD, 0, 0},
        {"ROLL DOWN past the last full page of 45", 45, 20, 7, FORWARD, 25, 0},
        {"ROLL DOWN to a full page", 45, 0, 7, FORWARD, 20, 7},
        {"ROLL UP from 25", 45, 25, 7, BACK, 5, 7},
        {"ROLL UP from 5", 45, 5, 7, BACK, 0, 0},
        {"down on row 19 scrolls", 45, 0, 19, DOWN, 1, 19},
        {"down on row 19 of the last entry", 20, 0, 19, DOWN, 0, 19},
        {"up on row 0 scrolls", 45, 10, 0, UP, 9, 0},
        {"up on the first entry", 45, 0, 0, UP, 0, 0},
        {"up within the page", 45, 10, 5, UP, 10, 4},
        {"nothing moves on an empty list", 0, 0, 0, DOWN, 0, 0},
        {"nor pages", 0, 0, 0, FORWARD, 0, 0},
    };
    // With 45 entries the last full page starts at 45 - 20 = 25. Paging on from 20 would give 40,
    // so the top stops at 25 and the row goes to 0; from 0 the top becomes 20 and row 7 is kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        loadNumberedSongs(c.count);
        int top = c.top;
        int row = c.row;
        switch (c.move) {
        case UP:
            listCursorUp(top, row);
            break;
        case DOWN:
            listCursorDown(top, row);
            break;
        case BACK:
            listPageBack(top, row);
            break;
        case FORWARD:
            listPageForward(top, row);
            break;
        }
        EXPECT_EQ(top, c.expectedTop);
        EXPECT_EQ(row, c.expectedRow);
    }
}

TEST_F(ListViewTest, ScrollingMovesTheRowsAndDrawsOnlyTheNewOne) {
    loadNumberedSongs(45);
    drawListPage(0);
    int top = 0;
    int row = 19;
    listCursorDown(top, row);
    EXPECT_EQ(screenRow(4).substr(0, 5), " 0002");
    EXPECT_EQ(screenRow(22).substr(0, 5), " 0020");
    EXPECT_EQ(screenRow(23).substr(0, 5), " 0021");
    EXPECT_EQ(screenRow(3), std::string(80, ' ')) << "nothing outside the list area moves";

    top = 10;
    row = 0;
    drawListPage(top);
    listCursorUp(top, row);
    EXPECT_EQ(screenRow(4).substr(0, 5), " 0010");
    EXPECT_EQ(screenRow(5).substr(0, 5), " 0011");
    EXPECT_EQ(screenRow(23).substr(0, 5), " 0029");
    EXPECT_EQ(screenRow(24), std::string(80, ' '));
}

TEST_F(ListViewTest, APageBeyondTheEndShowsTheLastEntries) {
    loadNumberedSongs(25);
    drawListPage(30);
    // 25 - 20 = 5 is the last top that fills the page, so 30 is cut to 5 and number 6 comes first.
    EXPECT_EQ(screenRow(4).substr(0, 5), " 0006");
    EXPECT_EQ(screenRow(23).substr(0, 5), " 0025");
    loadNumberedSongs(3);
    drawListPage(7);
    EXPECT_EQ(screenRow(4).substr(0, 5), " 0001");
    EXPECT_EQ(screenRow(7).substr(0, 5), "     ");
}

TEST_F(ListViewTest, CursorBarColoursFollowTheMark) {
    loadNumberedSongs(3);
    drawListPage(0);
    showCursorBar(1, 0);
    EXPECT_EQ(attrRow(5), repeated("45", 80)) << "red over an unmarked entry";
    hideCursorBar(1, 0);
    toggleMark(0, 1);
    EXPECT_EQ(attrRow(5), repeated("81", 6) + repeated("e1", 74))
        << "SPACE redraws nothing: the bar shows the mark from the next key on";
    showCursorBar(1, 0);
    EXPECT_EQ(attrRow(5), repeated("65", 80)) << "magenta over a marked entry";
    // Hiding paints the row from the mark as it is now, so the marked colours appear here and not
    // at toggleMark.
    hideCursorBar(1, 0);
    EXPECT_EQ(attrRow(5), repeated("85", 6) + repeated("a5", 74));
    EXPECT_NE(screenRow(5).find("TITLE 2"), std::string::npos) << "characters untouched";

    loadNumberedSongs(0);
    drawListPage(0);
    showCursorBar(0, 0);
    EXPECT_EQ(attrRow(4), repeated("45", 80)) << "an empty list shows a red bar";
}

TEST_F(ListViewTest, ToggleDisplayModeRedrawsAndKeepsTheCursor) {
    loadNumberedSongs(30);
    listView.listTop = 5;
    listView.listRow = 3;
    // No page was drawn before this call, so the rows checked below come from the switch itself,
    // which starts at listTop 5, number 6.
    toggleDisplayMode();
    EXPECT_EQ(listView.pathMode, 1);
    EXPECT_EQ(screenRow(4), " 0006 " + BAR + " A:\\MUSIC\\S6.MID" + std::string(57, ' '));
    toggleDisplayMode();
    EXPECT_EQ(listView.pathMode, 0);
    EXPECT_EQ(screenRow(4), normalRow("0006", "S6      .MID", "TITLE 6"));
    EXPECT_EQ(listView.listTop, 5);
    EXPECT_EQ(listView.listRow, 3);
}

} // namespace
} // namespace orventa
