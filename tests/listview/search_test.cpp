/*
 * Runs the list's jump, range selections and searches on scripted keys and checks where the cursor
 * ends and which display positions are marked. runWithKeys hands the keys to the headless machine,
 * calls one operation on a copy of the cursor and returns the moved copy. Marks stay in the global
 * song table until songs are loaded again or unmarked, so loops that compare marks do one or the
 * other in each round. The window tests also let a help viewer copy the screen while a menu or
 * dialog is open.
 */
#include "list_fixture.h"
#include "listview/marks.h"
#include "listview/search.h"
#include "screen/fields.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace orventa {
namespace {

using namespace orventa::testing;
using Positions = std::vector<int>;

Positions markedPositions() {
    Positions marked;
    for (int i = 0; i < songTable.viewCount; ++i) {
        if (isMarked(i) != 0) {
            marked.push_back(i);
        }
    }
    return marked;
}

// Both ends count and are 0-based, one less than the numbers typed: numbers 10 to 30 are
// positionsFrom(9, 29).
Positions positionsFrom(int first, int last) {
    Positions positions;
    for (int i = first; i <= last; ++i) {
        positions.push_back(i);
    }
    return positions;
}

using Operation = void (*)(int& listTop, int& listRow);

// The list position under the cursor is top + row, counted from 0: {80, 14} is position 94, shown
// as number 95.
struct Cursor {
    int top = 0;
    int row = 0;
    bool operator==(const Cursor&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Cursor& cursor) {
    return out << "top " << cursor.top << ", row " << cursor.row;
}

// Runs the operation with the keys from the cursor given.
Cursor runWithKeys(Operation operation, const char* keys, Cursor cursor = {}) {
    pc98::startHeadless(keys);
    // The operation takes both by reference and moves this function's own copy, so the caller sees
    // the move only in the returned value.
    operation(cursor.top, cursor.row);
    return cursor;
}

class SearchTest : public ListViewTest {};

TEST_F(SearchTest, PlaceCursorAtShowsTheLastPageWhole) {
    struct Case {
        int count;
        int target;
        Cursor expected;
    } cases[] = {
        {100, 0, {0, 0}},    {100, 49, {49, 0}}, {100, 80, {80, 0}}, {100, 81, {80, 1}},
        {100, 99, {80, 19}}, {20, 0, {0, 0}},    {20, 19, {0, 19}},  {10, 9, {9, 0}},
    };
    // Up to position 80 of 100 the target goes to the top of the page; beyond it the top stays at
    // 80, the last full page, and the row takes the rest, so 99 gives {80, 19}. In a list shorter
    // than a page the target becomes the top even at the end: position 9 of 10 gives {9, 0}.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " entries, target " + std::to_string(c.target));
        loadNumberedSongs(c.count);
        Cursor cursor{3, 4};
        placeCursorAt(c.target, cursor.top, cursor.row);
        EXPECT_EQ(cursor, c.expected);
    }
}

// RETURN alone keeps the starting value 1; a full field or any control key
// accepts the number; ESC leaves the cursor where it was.
TEST_F(SearchTest, JumpToNumberMovesTheCursorOnly) {
    struct Case {
        int count;
        const char* keys;
        Cursor expected;
    } cases[] = {
        {100, "50 RETURN", {49, 0}}, {100, "0 RETURN", {0, 0}},   {100, "1 RETURN", {0, 0}},
        {100, "RETURN", {0, 0}},     {100, "81 RETURN", {80, 0}}, {100, "500 RETURN", {80, 19}},
        {100, "1234", {80, 19}},     {100, "7 TAB", {6, 0}},      {10, "7 RETURN", {6, 0}},
        {10, "15 RETURN", {0, 9}},   {10, "12 ESC", {2, 3}},
    };
    // 1234 needs no RETURN because its fourth digit fills the field. Numbers past the end go to
    // the last entry: 500 of 100 gives {80, 19} and 15 of 10 gives {0, 9}, where placeCursorAt
    // would give {9, 0}. A number inside the short list still takes the top row, 7 of 10 giving
    // {6, 0}.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " entries, keys " + c.keys);
        loadNumberedSongs(c.count);
        // A mark set beforehand shows both that the jump clears none and that it adds none.
        markEntry(5);
        EXPECT_EQ(runWithKeys(jumpToNumber, c.keys, {2, 3}), c.expected);
        EXPECT_EQ(markedPositions(), Positions{5});
    }
}

// Intended: a number on the last page puts the cursor on the last entry, not
// on the entry of that number.
TEST_F(SearchTest, JumpToANumberOnTheLastPageLandsOnTheLastEntryAsIntended) {
    loadNumberedSongs(100);
    // Number 95 is position 94, past the last page's top at 80, so the row becomes 19 and not 14.
    // Number 81 is position 80, that top itself, and still gets row 0.
    EXPECT_EQ(runWithKeys(jumpToNumber, "95 RETURN"), (Cursor{80, 19}));
}

// The ends in either order, cut to the list; RETURN alone keeps the
// starting values 1 and 1; ESC in either field marks nothing.
TEST_F(SearchTest, SelectNumberRangeMarksItAndPutsTheCursorOnItsStart) {
    struct Case {
        const char* keys;
        Positions expected;
        Cursor cursor;
    } cases[] = {
        {"10 RETURN 30 RETURN", positionsFrom(9, 29), {9, 0}},
        {"30 RETURN 10 RETURN", positionsFrom(9, 29), {9, 0}},
        {"5 RETURN 5000", positionsFrom(4, 99), {4, 0}},
        {"0 RETURN 0 RETURN", {0}, {0, 0}},
        {"RETURN RETURN", {0}, {0, 0}},
        {"95 RETURN 200 RETURN", positionsFrom(94, 99), {80, 14}},
        {"10 ESC", {}, {2, 3}},
        {"10 RETURN 30 ESC", {}, {2, 3}},
    };
    // 95 to 200 is cut to positions 94 to 99 and the cursor lands on the start itself, row 94 - 80
    // = 14, unlike a jump to 95. 5000 fills its field, so no RETURN follows it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        loadNumberedSongs(100);
        EXPECT_EQ(runWithKeys(selectNumberRange, c.keys, {2, 3}), c.cursor);
        EXPECT_EQ(markedPositions(), c.expected);
    }
}

std::string dateTime(const char* date, const char* time) {
    return std::string(date) + " \x86\x45 " + time;
}

TEST_F(SearchTest, SelectDateRangeMarksBothEndsAndPutsTheCursorBeforeTheFirst) {
    // Position i is one day after position i - 1 from 1995/03/01 12:00:00 on;
    // position 12 (1995/03/13) is the first of the range below.
    std::vector<SongSpec> songs(40);
    for (int i = 0; i < 40; ++i) {
        char date[11];
        // i / 31 moves on the month and i % 31 restarts the day: position 30 is 03/31, position 31
        // is 04/01 and position 39 ends on 04/09.
        std::snprintf(date, sizeof date, "1995/%02d/%02d", 3 + i / 31, 1 + i % 31);
        songs[i].base = "S" + std::to_string(i + 1);
        songs[i].dateTime = dateTime(date, "12:00:00");
    }
    songs[29].dateTime = dateTime("1995/03/15", "12:00:01"); // a second after the range
    struct Case {
        const char* label;
        const char* keys;
        Positions expected;
        Cursor cursor;
    } cases[] = {
        {"both ends inclusive", "19950313120000 19950315120000", {12, 13, 14}, {11, 0}},
        {"the first match at position 0", "19950301120000 19950301120000", {0}, {0, 0}},
        {"From after To marks nothing", "19950315120000 19950313120000", {}, {0, 0}},
        {"RETURN keeps the starting values: 1980/01/01 00:00:00 twice",
         "RETURN RETURN RETURN RETURN RETURN RETURN RETURN RETURN RETURN RETURN RETURN RETURN",
         {},
         {0, 0}},
        {"RETURN in the To year keeps 1980: nothing",
         "19950301000000 RETURN 12 31 23 59 59",
         {},
         {0, 0}},
        {"a whole year",
         "1995 RETURN RETURN RETURN RETURN RETURN 1995 12 31 23 59 59",
         positionsFrom(0, 39),
         {0, 0}},
    };
    // Fourteen digits fill a year and five two-digit fields without RETURN. In the last case five
    // RETURNs after the year keep 1, 1, 0, 0, 0, so From is 1995/01/01 00:00:00. A From after To
    // is not swapped as the ends of a number range are. The cursor goes one entry before the first
    // match: 12 gives top 11, while 0 stays 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        loadSongs(songs);
        EXPECT_EQ(runWithKeys(selectDateRange, c.keys, {2, 3}), c.cursor);
        EXPECT_EQ(markedPositions(), c.expected);
    }
}

TEST_F(SearchTest, EscInAnyDateFieldCancelsTheWholeDialog) {
    loadNumberedSongs(30); // every entry 1995/03/01 12:00:00
    // Typed in full, these values would select every entry, since From and To are both the
    // entries' own time.
    const std::string typed[12] = {"1995", "03", "01", "12", "00", "00",
                                   "1995", "03", "01", "12", "00", "00"};
    for (int field = 0; field < 12; ++field) {
        SCOPED_TRACE("ESC in field " + std::to_string(field));
        std::string keys;
        for (int i = 0; i < field; ++i) {
            keys += typed[i] + " ";
        }
        // One digit fills neither a year nor a two-digit field, so the ESC still arrives in the
        // field under test and not in the next one.
        keys += "1 ESC";
        loadNumberedSongs(30);
        EXPECT_EQ(runWithKeys(selectDateRange, keys.c_str(), {2, 3}), (Cursor{2, 3}));
        EXPECT_EQ(markedPositions(), Positions{});
    }
}

// Songs for the three searches: file names, titles and paths.
std::vector<SongSpec> searchSongs() {
    // Position 1 has mid only in its title and only in lower case, position 3 has no extension,
    // and the extension at position 5 is just the start of MID, so the three searches give
    // different answers on the same songs.
    return {
        {"SONG1", ".MID", "First tune"},
        {"SONGS", ".RCP", "with mid in it"},
        {"TUNE", ".MFF", "Third"},
        {"NOEXT", "", "no extension"},
        {"\x83\x41", ".MID", "Kana name"},    // ア
        {"OTHER", ".MI", "\x83\x41\x83\x43"}, // アイ
    };
}

void loadSearchSongs() {
    loadSongs(searchSongs());
    // Only the path turns to lower case; the file name stays SONGS.RCP. The match on SONGS.R thus
    // shows that the letters of the path are folded too, not just those typed.
    songTable.viewTable[1]->path = "A:\\MUSIC\\songs.rcp";
}

TEST_F(SearchTest, SearchesMarkTheirMatchesWithTheirCaseRules) {
    struct Case {
        Operation operation;
        const char* keys;
        Positions expected;
    } cases[] = {
        // The text: anywhere in the padded file name or the title, case kept.
        {searchText, "=MID RETURN", {0, 4}},
        {searchText, "=mid RETURN", {1}},
        {searchText, "=.MI RETURN", {0, 4, 5}},
        {searchText, "=Third RETURN", {2}},
        {searchText, "=third RETURN", {}},
        {searchText, "=NOEXT SPACE SPACE SPACE RETURN", {3}}, // the name's padding
        {searchText, "RETURN", {0, 1, 2, 3, 4, 5}},
        {searchText, "=ア RETURN", {4, 5}},
        // The file name from the path: its start, letters in either case.
        {searchFileName, "=song RETURN", {0, 1}},
        {searchFileName, "=SONGS.R RETURN", {1}},
        {searchFileName, "=ONG RETURN", {}},
        {searchFileName, "=song1.mid RETURN", {0}},
        {searchFileName, "=song1.midi RETURN", {}},
        {searchFileName, "=ア RETURN", {4}},
        {searchFileName, "RETURN", {0, 1, 2, 3, 4, 5}},
        // The extension of the file name, whole, letters in either case.
        {searchExtension, "=mid RETURN", {0, 4}},
        {searchExtension, "=MfF RETURN", {2}},
        {searchExtension, "=mi RETURN", {5}},
        {searchExtension, "=m RETURN", {}},
        {searchExtension, "RETURN", {}}, // no entry without extension matches
        // ESC marks nothing.
        {searchText, "=MID ESC", {}},
        {searchFileName, "=song ESC", {}},
        {searchExtension, "=mid ESC", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        loadSearchSongs();
        const Cursor cursor = runWithKeys(c.operation, c.keys, {1, 2});
        EXPECT_EQ(markedPositions(), c.expected);
        // ESC and a search without a match both leave no marks, and only the cursor tells them
        // apart: ESC keeps {1, 2}, no match goes to {0, 0}. Six songs are less than a page, so a
        // first match at position 4 becomes the top, {4, 0}.
        const bool cancelled = std::string_view(c.keys).ends_with("ESC");
        const Cursor expectedCursor = cancelled            ? Cursor{1, 2}
                                      : c.expected.empty() ? Cursor{0, 0}
                                                           : Cursor{c.expected.front(), 0};
        EXPECT_EQ(cursor, expectedCursor);
    }
}

// Intended: the text search compares bytes, so a text may match from the
// second byte of a two-byte character (ア is 0x83 0x41).
TEST_F(SearchTest, TextSearchMatchesInsideATwoByteCharacterAsIntended) {
    // The typed A is 0x41, the second byte of Y's title. X has no capital A in its name or title;
    // the one in its path, the drive letter, does not count because this search leaves paths out.
    loadSongs({{"X", ".MID", "lower only"}, {"Y", ".MID", "\x83\x41"}});
    runWithKeys(searchText, "=A RETURN");
    EXPECT_EQ(markedPositions(), Positions{1});
}

// A trail byte is no letter: ッ (0x83 0x62) finds no name or extension
// that is ィ (0x83 0x42), though the trail bytes are b and B.
TEST_F(SearchTest, FileNameAndExtensionSearchesFoldOnlyLetters) {
    // Folding byte by byte would turn 0x62 into 0x42 and make positions 0 and 2 equal. Position 1
    // holds the plain letter, where b and B do have to match.
    loadSongs({{"\x83\x42", ".\x83\x42"}, {"B", ".B"}, {"\x83\x62", ".\x83\x62"}});
    struct Case {
        Operation operation;
        const char* keys;
        Positions expected;
    } cases[] = {
        {searchFileName, "=ッ RETURN", {2}},
        {searchFileName, "=b RETURN", {1}},
        {searchExtension, "=ッ RETURN", {2}},
        {searchExtension, "=b RETURN", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The songs are loaded once for all cases and searches only add marks, so those of the
        // case before would otherwise be counted here.
        unmarkAll(songTable.viewCount);
        runWithKeys(c.operation, c.keys);
        EXPECT_EQ(markedPositions(), c.expected);
    }
}

TEST_F(SearchTest, RangesAndSearchesOnlyAddMarks) {
    loadNumberedSongs(50); // every entry 1995/03/01 12:00:00
    markEntry(3);
    markEntry(40);
    // S45 is position 44, and the last page of 50 entries starts at 30, so the row is 14.
    EXPECT_EQ(runWithKeys(searchText, "=S45 RETURN", {10, 5}), (Cursor{30, 14}));
    EXPECT_EQ(markedPositions(), (Positions{3, 40, 44}));
    runWithKeys(selectNumberRange, "1 RETURN 2 RETURN");
    EXPECT_EQ(markedPositions(), (Positions{0, 1, 3, 40, 44}));
    runWithKeys(selectDateRange, "19950301120000 19950301120000");
    EXPECT_EQ(markedPositions(), positionsFrom(0, 49));
}

TEST_F(SearchTest, NothingFoundGoesToTheFirstEntry) {
    loadNumberedSongs(50);
    markEntry(3);
    // A search without a match still moves the cursor, from {10, 5} to the first entry, yet leaves
    // the earlier mark at 3 alone.
    EXPECT_EQ(runWithKeys(searchExtension, "=RCP RETURN", {10, 5}), (Cursor{0, 0}));
    EXPECT_EQ(runWithKeys(selectDateRange, "20000101000000 20011231235959", {10, 5}),
              (Cursor{0, 0}));
    EXPECT_EQ(markedPositions(), Positions{3});
}

TEST_F(SearchTest, TheSearchesWorkOnTheDisplayOrder) {
    loadNumberedSongs(5);
    // Swaps only the display pointers: position 0 is now S5, while the load table still starts
    // with S1. Lowering viewCount to 4 then hides S1, which has moved to the fifth place.
    std::reverse(songTable.viewTable.begin(), songTable.viewTable.begin() + 5);
    markEntry(0);
    songTable.viewCount = 4; // S5 ... S2 shown
    EXPECT_EQ(runWithKeys(searchFileName, "=S RETURN"), (Cursor{0, 0}));
    EXPECT_EQ(markedPositions(), (Positions{0, 1, 2, 3}));
    EXPECT_EQ(songTable.loadTable[0]->marked, 0) << "S1 is not shown";
    EXPECT_EQ(runWithKeys(selectNumberRange, "2 RETURN 3 RETURN"), (Cursor{1, 0}));
}

TEST_F(SearchTest, SearchMenuRunsTheChosenOperation) {
    struct Case {
        const char* keys;
        Positions expected;
        Cursor cursor;
    } cases[] = {
        {"RETURN 15 RETURN", {}, {14, 0}},
        {"DOWN RETURN 3 RETURN 4 RETURN", {2, 3}, {2, 0}},
        {"DOWN DOWN RETURN 1995 RETURN RETURN RETURN RETURN RETURN 1995 12 31 23 59 59",
         positionsFrom(0, 39),
         {0, 0}},
        {"UP UP UP RETURN =S12 RETURN", {11}, {11, 0}},
        {"UP UP RETURN =s13 RETURN", {12}, {12, 0}},
        {"UP RETURN =MiD RETURN", positionsFrom(0, 39), {0, 0}},
        {"DOWN ESC", {}, {2, 3}},
        {"RETURN ESC", {}, {2, 3}},
    };
    // The bar starts on the first item and wraps, so UP reaches the extension search at the
    // bottom, UP UP the file name search and UP UP UP the text search. After RETURN has opened the
    // jump dialog, one ESC is enough to leave both it and the menu, with the cursor still at {2,
    // 3}.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        loadNumberedSongs(40);
        EXPECT_EQ(runWithKeys(searchMenu, c.keys, {2, 3}), c.cursor);
        EXPECT_EQ(markedPositions(), c.expected);
    }
}

class SearchWindowTest : public SearchTest {
  protected:
    void SetUp() override {
        SearchTest::SetUp();
        setHelpViewer(captureHelp);
        topicSeenByHelp = -1;
        loadNumberedSongs(3);
        // Gives the windows a drawn page to lie on, so that closing one can be checked against it.
        drawListPage(0);
    }
    void TearDown() override {
        setHelpViewer(nullptr);
        SearchTest::TearDown();
    }
};

// The menu as the help viewer finds it; the bar is drawn again when HELP
// returns.
TEST_F(SearchWindowTest, SearchMenuWindow) {
    // Taken before runWithKeys calls startHeadless again, so the comparison at the end also needs
    // that call to leave the screen as it is.
    const std::string before = pc98::dumpVram();
    runWithKeys(searchMenu, "HELP ESC");
    EXPECT_EQ(topicSeenByHelp, 6);
    // The bars at columns 7 and 70 belong to the list rows beneath; the window covers the list's
    // other two separators, at columns 22 and 57.
    EXPECT_EQ(test::dumpRows(screenSeenByHelp, 9, 16),
              R"(      │                       検索・選択・ジャンプ                   │          
      │              指定番号にジャンプする                          │          
      │              選択範囲を番号で指定する                        │          
      │              選択範囲をタイムスタンプで指定する              │          
      │              文字検索                                        │          
      │              ファイル名検索                                  │          
      │              拡張子名検索                                    │          
      │          ↑ ↓ ：カーソル移動   改行：決定   ＥＳＣ：中止      │          
)");
    EXPECT_EQ(pc98::dumpVram(), before) << "the menu is closed";
}

// Attributes of a list row with the bar frame of a dialog from left to right.
std::string frameRowAttrs(int left, int right) {
    // Six number cells, the list colour up to left - 1, the frame, then the list colour to column
    // 80: for 15 to 66 that is 6 + 8 + 52 + 14 = 80. left must be at least 7, the first column
    // after the number.
    return "818181818181" + repeated("e1", left - 7) + repeated("65", right - left + 1) +
           repeated("e1", 80 - right);
}

// Each dialog while its last field is edited: the magenta bar frame with the
// title and the key line, the yellow label and text, the number fields in red
// reverse. HELP there opens the dialog's topic; ESC closes the window.
TEST_F(SearchWindowTest, DialogWindows) {
    // In the date script RETURN keeps the To month at 1, so HELP comes in the seconds field with
    // 2001/ 1/31 23:59: 0 on show; a typed 03 appears as a right-aligned 3. That frame, 10 to 71,
    // also covers the list separator at column 70, which the dialogs ending at 66 leave visible.
    struct Case {
        Operation operation;
        const char* keys;
        int topic;
        int left, right;
        const char* chars;      // rows 10-12
        const char* fieldAttrs; // row 11
    } cases[] = {
        {jumpToNumber, "HELP ESC", 23, 15, 66,
         R"(      │               Ｊｕｍｐ先番号を入力してください               │          
      │         Input number :    1                                  │          
      │               番号入力：Ｊｕｍｐ先   ＥＳＣ：中止            │          
)",
         "818181818181e1e1e1e1e1e1e1e165c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c145454545c1c1c1c1c1c1c1c1c1c"
         "1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c165e1e1e1e1e1e1e1e1e1e1e1e1e1e1"},
        {selectNumberRange, "12 RETURN HELP ESC", 24, 15, 66,
         R"(      │                 範囲を番号で入力してください                 │          
      │         From :   12    To :    1                             │          
      │                番号入力：範囲指定   ＥＳＣ：中止             │          
)",
         "818181818181e1e1e1e1e1e1e1e165c1c1c1c1c1c1c1c145454545c1c1c1c1c1c1c1c1c145454545c1c1c1c1c"
         "1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c165e1e1e1e1e1e1e1e1e1e1e1e1e1e1"},
        {selectDateRange, "1995 03 01 12 00 00 2001 RETURN 31 23 59 HELP ESC", 25, 10, 71,
         R"(      │                 範囲を日時で入力してください                            
      │       From : 1995/ 3/ 1 12: 0: 0 To : 2001/ 1/31 23:59: 0               
      │                日時入力：範囲指定   ＥＳＣ：中止                        
)",
         "818181818181e1e1e165c1c1c1c1c1c1c1c1c1c1c145454545c14545c14545c14545c14545c14545c1c1c1c1c"
         "1c145454545c14545c14545c14545c14545c14545c1c1c1c1c165e1e1e1e1e1e1e1e1e1"},
        {searchText, "=Text HELP ESC", 26, 15, 66,
         R"(      │                   検索文字列を入力してください               │          
      │         Input string : Text                                  │          
      │              文字列入力：検索文字列   ＥＳＣ：中止           │          
)",
         "818181818181e1e1e1e1e1e1e1e165c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c"
         "1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c165e1e1e1e1e1e1e1e1e1e1e1e1e1e1"},
        {searchFileName, "=SONG.MID HELP ESC", 27, 15, 66,
         R"(      │                 検索ファイル名を入力してください             │          
      │         Input file name : SONG.MID                           │          
      │            ファイル名入力：検索文字列   ＥＳＣ：中止         │          
)",
         "818181818181e1e1e1e1e1e1e1e165c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c"
         "1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c165e1e1e1e1e1e1e1e1e1e1e1e1e1e1"},
        {searchExtension, "=mi HELP ESC", 28, 15, 66,
         R"(      │                  検索拡張子名を入力してください              │          
      │         Input ext.name :  mi                                 │          
      │             拡張子名入力：検索文字列   ＥＳＣ：中止          │          
)",
         "818181818181e1e1e1e1e1e1e1e165c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c"
         "1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c1c165e1e1e1e1e1e1e1e1e1e1e1e1e1e1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string before = pc98::dumpVram();
        runWithKeys(c.operation, c.keys);
        // The topic is not reset between cases, but the six expected numbers all differ, so one
        // left over from the case before would not pass.
        EXPECT_EQ(topicSeenByHelp, c.topic);
        EXPECT_EQ(test::dumpRows(screenSeenByHelp, 10, 12), c.chars);
        const std::string frame = frameRowAttrs(c.left, c.right) + "\n";
        EXPECT_EQ(test::dumpRows(screenSeenByHelp, 10, 12, true),
                  frame + c.fieldAttrs + "\n" + frame);
        EXPECT_EQ(pc98::dumpVram(), before) << "the window is closed";
    }
}

} // namespace
} // namespace orventa
