/*
 * Checks how the song list is put in order: by the comparison functions, through runSort and the
 * sort menu, and by the seeded shuffle. Tests fill the global songTable with made-up songs, let
 * the code rearrange viewTable and read the result back with shownNames, or from the headless
 * screen. Where a menu needs keys, startHeadless is called with them just before the menu opens.
 * The fixture resets the screen and the settings for each test but not the random generator, so
 * tests that depend on the draw seed it themselves.
 */
#include "catalogue/random_numbers.h"
#include "list_fixture.h"
#include "listview/list_view.h"
#include "listview/marks.h"
#include "listview/sort_list.h"
#include "screen/fields.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace orventa {
namespace {

using namespace orventa::testing;
using Names = std::vector<std::string>;

// SetUp copies the default options into the live ones, so a test starts at ORDER_LOAD until
// something sorts or shuffles.
int orderMode() {
    return settingsState.liveOptions.slots[slot::orderMode];
}

using SortListTest = ListViewTest;

// The title case tells signed from unsigned bytes: 'Z' is 0x5A, 'a' 0x61 and the kana's lead byte
// 0x82, giving U, L, K. Read as a signed char, 0x82 would be -126 and K would come first. Time
// stamps have a fixed width with the year in front, so comparing their bytes also compares the
// times.
TEST_F(SortListTest, ComparisonsOrderTheirKeysAsUnsignedBytes) {
    struct Case {
        const char* label;
        std::vector<SongSpec> songs;
        SongCompare compare;
        Names expected; // file names
    } cases[] = {
        {"title: upper case, lower case, then Shift-JIS",
         {{"K", ".MID", "\x82\xa0 KANA"}, {"L", ".MID", "apple"}, {"U", ".MID", "Zebra"}},
         compareTitle,
         {"U", "L", "K"}},
        {"title reversed",
         {{"K", ".MID", "\x82\xa0 KANA"}, {"L", ".MID", "apple"}, {"U", ".MID", "Zebra"}},
         compareTitleReversed,
         {"K", "L", "U"}},
        {"file name", {{"B"}, {"A2"}, {"A"}}, compareFileName, {"A", "A2", "B"}},
        {"file name reversed", {{"B"}, {"A2"}, {"A"}}, compareFileNameReversed, {"B", "A2", "A"}},
        {"newest first",
         {{"OLD", ".MID", "", "1994/12/31 \x86\x45 23:59:59"},
          {"NEW", ".MID", "", "1995/03/01 \x86\x45 00:00:00"},
          {"SEC", ".MID", "", "1995/03/01 \x86\x45 00:00:01"}},
         compareDateTime,
         {"SEC", "NEW", "OLD"}},
        {"oldest first",
         {{"NEW", ".MID", "", "1995/03/01 \x86\x45 00:00:00"},
          {"OLD", ".MID", "", "1994/12/31 \x86\x45 23:59:59"}},
         compareDateTimeReversed,
         {"OLD", "NEW"}},
        {"extension, dot included",
         {{"A", ".MID"}, {"B", ".MFF"}, {"C", ""}, {"D", ".BAT"}},
         compareExtension,
         {"C", "D", "B", "A"}},
        {"extension reversed",
         {{"A", ".MID"}, {"B", ".MFF"}},
         compareExtensionReversed,
         {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        loadSongs(c.songs);
        // Only the pointers in viewTable move. The entries belong to loadTable, which keeps the
        // load order.
        sortList(songTable.viewTable.data(), songTable.viewCount, c.compare);
        EXPECT_EQ(shownNames(), c.expected);
    }
}

TEST_F(SortListTest, ExtensionIsThatOfTheFileNotOfADirectory) {
    loadSongs({{"A"}, {"B"}, {"C"}});
    // Only the paths change; the file names still end in .MID, so the expected order can come from
    // the paths alone. Taking the last dot anywhere in the path would give A the extension .ZZZ\A
    // and put it last, while taking the first dot would give B .AAA\B.MID and put it ahead of C.
    songTable.viewTable[0]->path = "A:\\DIR.ZZZ\\A";          // no extension
    songTable.viewTable[1]->path = "A:\\\x83\x5c.AAA\\B.MID"; // a trail byte 0x5C
    songTable.viewTable[2]->path = "A:\\X\\C.MFF";
    sortList(songTable.viewTable.data(), 3, compareExtension);
    EXPECT_EQ(shownNames(), (Names{"A", "C", "B"}));
}

// The quicksort is not stable; saved play orders depend on where it puts
// equal keys, so that place is pinned here.
TEST_F(SortListTest, EqualKeysLandWhereTheQuicksortPutsThem) {
    // A stable sort would give A1, A2, B1. Replacing the quicksort with one therefore fails here,
    // even though the list would still be in order.
    loadSongs({{"A1", ".MID", "A"}, {"B1", ".MID", "B"}, {"A2", ".MID", "A"}});
    sortList(songTable.viewTable.data(), 3, compareTitle);
    EXPECT_EQ(shownNames(), (Names{"A2", "A1", "B1"}));
}

TEST_F(SortListTest, SortsAnyListIntoOrder) {
    // The fixed seed gives the same titles on every run. With only 50 different titles, 1200 songs
    // hold long runs of equal keys, while 0 and 1 cover lists with nothing to compare.
    std::mt19937 generator(7);
    for (int n : {0, 1, 2, 3, 20, 1200}) {
        SCOPED_TRACE(n);
        std::vector<SongSpec> songs(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            songs[i].base = "S" + std::to_string(i);
            songs[i].title = std::to_string(generator() % 50); // many equal keys
        }
        loadSongs(songs);
        sortList(songTable.viewTable.data(), n, compareTitle);
        std::vector<const SongEntry*> shown(songTable.viewTable.begin(),
                                            songTable.viewTable.begin() + n);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(),
                                   [](auto* a, auto* b) { return compareTitle(a, b) < 0; }));
        // Being in order is not enough, since one entry copied into every slot would pass that
        // check. Sorted by address, a doubled pointer would sit next to its twin, and with no
        // doubles in n slots no entry was lost either.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end());
    }
}

TEST_F(SortListTest, RunSortSetsTheOrderAndKeepsTheCursor) {
    loadSongs({{"C", ".MID", "c"}, {"A", ".MID", "a"}, {"B", ".MID", "b"}});
    runSort(compareTitle, ORDER_TITLE, 0);
    EXPECT_EQ(shownNames(), (Names{"A", "B", "C"}));
    EXPECT_EQ(orderMode(), ORDER_TITLE);
    // Offset 74 is column 75, where the title row shows the current order in five characters.
    EXPECT_EQ(screenRow(2).substr(74, 5), "TITLE");
    EXPECT_TRUE(screenRow(4).starts_with(" 0001 \u2502 A   "));
    EXPECT_EQ(pc98::dumpVram().find("ソート中"), std::string::npos) << "the busy message is closed";
}

TEST_F(SortListTest, SortingANarrowedListSortsTheVisibleEntriesOnly) {
    loadNumberedSongs(5);
    // markEntry counts from 0, so entries 1 and 3 are S2 and S4.
    markEntry(1);
    markEntry(3);
    narrowToMarked();
    runSort(compareFileNameReversed, ORDER_FILE_NAME, 0);
    EXPECT_EQ(shownNames(), (Names{"S4", "S2"}));
}

TEST_F(SortListTest, SortMenuLoadOrderKeepsAMenuNarrowing) {
    struct Case {
        const char* label;
        bool menuNarrowed;
        Names expected;
    } cases[] = {
        {"narrowed by the menu: the marked, in load order", true, {"S2", "S4"}},
        {"narrowed with V: all entries", false, {"S1", "S2", "S3", "S4", "S5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        loadNumberedSongs(5);
        markEntry(1);
        markEntry(3);
        narrowToMarked();
        // Sets by hand the flag that tells the two ways of narrowing apart: 1 makes the load order
        // item keep to the marked songs, 0 makes it bring back the whole list.
        songTable.narrowed = c.menuNarrowed ? 1 : 0;
        // Reversing the order first leaves S4, S2 on view, so the menu has something to undo when
        // S2, S4 is expected.
        runSort(compareFileNameReversed, ORDER_FILE_NAME, 0);
        int top = 0;
        int row = 1;
        pc98::startHeadless("RETURN");
        sortMenu(top, row);
        EXPECT_EQ(shownNames(), c.expected);
        EXPECT_EQ(orderMode(), ORDER_LOAD);
        EXPECT_EQ(screenRow(2).substr(74, 5), "NORM ");
        EXPECT_EQ(row, 1);
    }
}

TEST_F(SortListTest, SortMenuLoadOrderAfterARestoreNarrowsAgain) {
    loadNumberedSongs(5);
    markEntry(2);
    pc98::startHeadless("DOWN RETURN");
    narrowMenu();
    restoreAll(); // Y leaves narrowed at 1
    // All five songs are on view again while the flag is still 1. That mix is the point of the
    // test: the load order item goes by the flag and narrows to the marked S3, so cursor row 3 no
    // longer exists.
    ASSERT_EQ(songTable.viewCount, 5);
    int top = 0;
    int row = 3;
    pc98::startHeadless("RETURN");
    sortMenu(top, row);
    EXPECT_EQ(shownNames(), (Names{"S3"}));
    EXPECT_EQ(row, 0) << "the cursor moves to the one entry left";
}

TEST_F(SortListTest, SortMenuItemsSortAndEscChangesNothing) {
    loadSongs({{"B", ".MID", "x", "1995/01/01 \x86\x45 00:00:00"},
               {"A", ".MFF", "y", "1996/01/01 \x86\x45 00:00:00"},
               {"C", ".BAT", "z", "1994/01/01 \x86\x45 00:00:00"}});
    // The menu opens on the first of nine items, and UP from there wraps to the ninth. Five UPs
    // pass 9, 8, 7 and 6 and stop on the fifth, titles reversed, which is item 4 when counted from
    // 0. The two extension sorts are expected to record ORDER_FILE_NAME, as they have no order
    // value of their own here.
    struct Case {
        const char* keys;
        Names expected;
        int orderMode;
    } cases[] = {
        {"DOWN RETURN", {"A", "B", "C"}, ORDER_FILE_NAME},
        {"DOWN DOWN RETURN", {"C", "B", "A"}, ORDER_FILE_NAME},
        {"DOWN DOWN DOWN RETURN", {"B", "A", "C"}, ORDER_TITLE},
        {"UP UP UP UP UP RETURN", {"C", "A", "B"}, ORDER_TITLE}, // item 4, wrapping up
        {"UP UP UP UP RETURN", {"A", "B", "C"}, ORDER_DATE_TIME},
        {"UP UP UP RETURN", {"C", "B", "A"}, ORDER_DATE_TIME},
        {"UP UP RETURN", {"C", "A", "B"}, ORDER_FILE_NAME},
        {"UP RETURN", {"B", "A", "C"}, ORDER_FILE_NAME},
        {"ESC", {"B", "A", "C"}, ORDER_FILE_NAME},
    };
    // The songs are not reloaded between cases, so each starts from the order the one before left.
    // ESC must therefore show the result of the UP RETURN case, and moving a case can change what
    // ESC should expect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        int top = 0;
        int row = 0;
        pc98::startHeadless(c.keys);
        sortMenu(top, row);
        EXPECT_EQ(shownNames(), c.expected);
        EXPECT_EQ(orderMode(), c.orderMode);
    }
}

TEST_F(SortListTest, SortMenuWindowAndItsHelpTopic) {
    setHelpViewer(captureHelp);
    // Three songs fill screen rows 4 to 6, so the rows compared below hold nothing but the menu
    // window.
    loadNumberedSongs(3);
    drawListPage(0);
    int top = 0;
    int row = 0;
    pc98::startHeadless("HELP ESC");
    sortMenu(top, row);
    // The fixture does not reset the viewer, so it is taken out here, ahead of the checks.
    setHelpViewer(nullptr);
    EXPECT_EQ(topicSeenByHelp, 7);
    std::istringstream in(screenSeenByHelp);
    std::string rows;
    std::string line;
    // Keeps screen rows 7 to 17, eleven in all: the heading, nine items and the key line. The
    // blanks at the ends of the expected rows count, because the dump has the full width of the
    // screen.
    for (int y = 1; y <= 17 && std::getline(in, line); ++y) {
        if (y >= 7) {
            rows += line + "\n";
        }
    }
    EXPECT_EQ(rows,
              R"(      │                         ファイルのソート                     │          
      │              読み込んだ時の順番に戻す                        │          
      │              ファイル名アルファベット（辞書）順              │          
      │              ファイル名アルファベット（辞書）逆順            │          
      │              タイトル名アルファベット（辞書）順              │          
      │              タイトル名アルファベット（辞書）逆順            │          
      │              タイムスタンプの新しい順                        │          
      │              タイムスタンプの古い順                          │          
      │              拡張子名アルファベット（辞書）順                │          
      │              拡張子名アルファベット（辞書）逆順              │          
      │          ↑ ↓ ：カーソル移動   改行：決定   ＥＳＣ：中止      │          
)");
}

TEST(RandomNumbers, FollowTheGenerator) {
    seedRandom(0);
    EXPECT_EQ(nextRandom(), 0);   // state 1
    EXPECT_EQ(nextRandom(), 346); // state 22695478
    seedRandom(0xFFFFFFFF);
    // The state is 32 bits wide and the product wraps: it becomes 4272271820, whose upper half is
    // 65189, and the mask to 15 bits leaves 32421.
    EXPECT_EQ(nextRandom(), 0x7FFF & ((0xFFFFFFFFu * 22695477u + 1u) >> 16));
}

TEST_F(SortListTest, ShufflingTwoEntriesAlwaysExchangesThem) {
    for (std::uint32_t seed : {0u, 1u, 12345u, 0xFFFFu}) {
        SCOPED_TRACE(seed);
        seedRandom(seed);
        loadNumberedSongs(2);
        shuffleList(0);
        // A shuffle that may leave an entry in place would keep S1, S2 for some seeds; here the
        // two must change places whatever the seed.
        EXPECT_EQ(shownNames(), (Names{"S2", "S1"}));
        EXPECT_EQ(orderMode(), ORDER_SHUFFLED);
        EXPECT_EQ(screenRow(2).substr(74, 5), "RAND ");
        EXPECT_EQ(attrsOf(2, 75, 79), repeated("45", 5));
    }
}

TEST_F(SortListTest, ShufflingOneEntryDoesNothingAtAll) {
    loadNumberedSongs(1);
    shuffleList(0);
    EXPECT_EQ(orderMode(), ORDER_LOAD);
    EXPECT_EQ(screenRow(2), std::string(80, ' ')) << "no status line, no list drawn";
}

TEST_F(SortListTest, ShuffleIsAPermutationDrawnFromTheSeed) {
    seedRandom(42);
    loadNumberedSongs(30);
    shuffleList(0);
    const Names first = shownNames();
    Names sorted = first;
    std::sort(sorted.begin(), sorted.end());
    // Reloading serves twice: it gives the full set of names to compare with, and it puts the list
    // back in load order. The second shuffle needs that same start, as the seed fixes only the
    // moves, not the resulting order.
    loadNumberedSongs(30);
    Names all = shownNames();
    std::sort(all.begin(), all.end());
    EXPECT_EQ(sorted, all);
    EXPECT_NE(first, shownNames());

    seedRandom(42);
    shuffleList(0);
    EXPECT_EQ(shownNames(), first) << "the same seed gives the same order";
}

} // namespace
} // namespace orventa
