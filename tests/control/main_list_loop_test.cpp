// The main list loop's dispatch (both letter cases, function keys, keys that
// need songs, unbound keys), its check of a restored cursor, and the quit
// question.
#include "control/main_list_loop.h"
#include "control/main_screen.h"
#include "control/startup.h"
#include "list_fixture.h"
#include "listview/sort_list.h"

#include <gtest/gtest.h>

namespace orventa {
namespace {

using MainListLoop = ListFixture;

// Plays scripted keys into the real main loop and checks the state it leaves behind. Each case
// fills the song table in memory, loads the keys into the headless machine, sets the cursor in
// listView and calls mainListLoop, which returns once the quit question is answered yes. The
// results are then read from the shared listView, songTable and settingsState. Because these are
// global, a case has to set what it depends on before the loop starts. The later tests cover the
// quit question alone and the screen left at exit.
TEST_F(MainListLoop, KeysActOnTheListUntilTheQuitIsConfirmed) {
    struct Case {
        const char* name;
        int songs;
        int top, row; // restored cursor
        const char* keys;
        int wantTop, wantRow;
        // Positions in the view, not song numbers: after V narrows five songs to the two marked
        // ones, they are 0 and 1.
        std::vector<int> wantMarked;
        int wantViewCount;
    };
    // Numbers typed by the user count from 1 and the expected ones from 0, so "j 3" ends at top 2
    // and "H 2 RETURN 3 RETURN" marks 1 and 2. The date case marks 1, 11 and 21 because the
    // fixture gives song i the year 1990 + i % 10. In the invert case, x marks all three songs,
    // SPACE unmarks the first, and X leaves only that one marked.
    const Case cases[] = {
        {"cursor and mark", 5, 0, 0, "DOWN DOWN SPACE ESC y", 0, 2, {2}, 5},
        {"restored cursor beyond the list", 5, 50, 6, "ESC y", 0, 0, {}, 5},
        {"restored cursor that fits", 30, 1, 2, "ESC y", 1, 2, {}, 30},
        {"restored row beyond the page", 60, 0, 25, "ESC y", 0, 0, {}, 60},
        {"unbound keys do nothing", 5, 0, 0, "DOWN G 1 LEFT RIGHT ESC y", 0, 1, {}, 5},
        {"quit question answered no stays",
         5,
         0,
         0,
         "ESC RETURN DOWN ESC ESC DOWN ESC n DOWN ESC Y",
         0,
         3,
         {},
         5},
        {"small and capital X invert", 3, 0, 0, "x SPACE X ESC y", 0, 0, {0}, 3},
        {"plus, star and minus", 4, 0, 0, "+ - * ESC y", 0, 0, {0, 1, 2, 3}, 4},
        {"V narrows and puts the cursor first",
         5,
         0,
         0,
         "DOWN SPACE DOWN DOWN SPACE v ESC y",
         0,
         0,
         {0, 1},
         2},
        {"Y restores the load order", 5, 0, 0, "DOWN SPACE V DOWN y ESC y", 0, 0, {1}, 5},
        {"page keys", 45, 20, 7, "ROLLDOWN ESC y", 25, 0, {}, 45},
        {"empty list: keys that need songs do nothing",
         0,
         0,
         0,
         "DOWN SPACE + x v ESC y",
         0,
         0,
         {},
         0},
        {"empty list: Y still works", 0, 0, 0, "Y ESC y", 0, 0, {}, 0},
        {"J and j jump", 30, 0, 0, "J 15 RETURN j 3 RETURN ESC y", 2, 0, {}, 30},
        {"H and q mark",
         30,
         0,
         0,
         "H 2 RETURN 3 RETURN q =SONG7 RETURN ESC y",
         7,
         0,
         {1, 2, 7},
         30},
        {"K, f.4 and k open the search menu",
         30,
         0,
         0,
         "K RETURN 5 RETURN F4 ESC k DOWN RETURN 9 RETURN 9 RETURN ESC y",
         8,
         0,
         {8},
         30},
        {"i marks by date",
         30,
         0,
         0,
         "i 19910101000000 19910101000000 ESC y",
         0,
         0,
         {1, 11, 21},
         30},
        {"empty list: the search keys do nothing", 0, 0, 0, "K J H I Q F4 ESC y", 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New records for each case, so no marks or narrowed view carry over from the one before.
        fillSongTable(c.songs);
        pc98::startHeadless(c.keys);
        // Stands in for a cursor restored from an earlier run. The loop has to check it against
        // the list: top 50 with five songs goes back to 0, 0.
        listView.listTop = c.top;
        listView.listRow = c.row;
        EXPECT_EQ(mainListLoop(), ExitCode::Quit);
        EXPECT_EQ(listView.listTop, c.wantTop);
        EXPECT_EQ(listView.listRow, c.wantRow);
        EXPECT_EQ(markedPositions(), c.wantMarked);
        EXPECT_EQ(songTable.viewCount, c.wantViewCount);
    }
}

TEST_F(MainListLoop, DirectSortsSetTheOrderAndKeepTheCursor) {
    struct Case {
        const char* keys;
        int wantOrder;
        const char* wantFirst; // file name on display position 0; all share .MID
    };
    // Song 4 has the title "Title v" and the year 1994, the lowest title and the newest date of
    // the five, so it comes first in both sorts. For "w" only the order mode is checked.
    const Case cases[] = {
        {"l", ORDER_TITLE, "SONG4   .MID"}, // titles run backwards
        {"L a", ORDER_FILE_NAME, "SONG0   .MID"},
        {"t", ORDER_DATE_TIME, "SONG4   .MID"}, // newest first
        {"T z", ORDER_DATE_TIME, "SONG0   .MID"},
        {"w", ORDER_FILE_NAME, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        fillSongTable(5);
        // The order mode outlives a case, so it is reset here; otherwise a key that did nothing
        // could pass on the previous case's value.
        settingsState.liveOptions.slots[slot::orderMode] = ORDER_LOAD;
        pc98::startHeadless(std::string(c.keys) + " DOWN ESC y");
        listView = ListViewState{};
        mainListLoop();
        EXPECT_EQ(settingsState.liveOptions.slots[slot::orderMode], c.wantOrder);
        if (c.wantFirst != nullptr) {
            EXPECT_STREQ(songTable.viewTable[0]->fileName, c.wantFirst);
        }
        // The cursor starts on row 0 and the DOWN after the sort moves it to 1, so the sort itself
        // left it in place.
        EXPECT_EQ(listView.listRow, 1);
    }
}

// These keys change modes, not songs, so they must work with a view count of 0. SetUp has put the
// options and listView back to their defaults.
TEST_F(MainListLoop, ModeKeysWorkOnAnEmptyList) {
    fillSongTable(0);
    pc98::startHeadless("E BS F8 TAB ESC y");
    mainListLoop();
    EXPECT_EQ(settingsState.liveOptions.slots[slot::batchPlayMode], 0); // E then f.8
    EXPECT_EQ(settingsState.liveOptions.slots[slot::repeatMode], 1);
    EXPECT_EQ(listView.pathMode, 1);
}

using ConfirmQuit = ListFixture;

TEST_F(ConfirmQuit, AnswersAndRestoresTheScreen) {
    // 27 means quit and 0 means stay. RETURN takes the selected answer, which is no at first; LEFT
    // and RIGHT each switch to the other one, so LEFT twice is no again. ESC stays whatever is
    // selected, and unbound keys are passed over.
    const std::pair<const char*, int> cases[] = {
        {"y", 27},
        {"Y", 27},
        {"n", 0},
        {"N", 0},
        {"RETURN", 0},
        {"ESC", 0},
        {"LEFT RETURN", 27},
        {"RIGHT RETURN", 27},
        {"LEFT LEFT RETURN", 0},
        {"LEFT ESC", 0},
        {"G 5 SPACE y", 27},
    };
    for (const auto& [keys, result] : cases) {
        SCOPED_TRACE(keys);
        // Taken before the question appears and compared after the answer, so confirmQuit has to
        // put back whatever it drew over.
        std::string before = pc98::dumpVram();
        pc98::startHeadless(keys);
        EXPECT_EQ(confirmQuit(), result);
        EXPECT_EQ(pc98::dumpVram(), before);
    }
}

using ExitScreen = ListFixture;

TEST_F(ExitScreen, WhiteClearedWithTheFunctionKeyRowAndTheCursorTopLeft) {
    // Hides the row and draws the main screen first, so that restoreExitScreen has something to
    // undo.
    hideFunctionKeyRow();
    initScreen();
    drawMainScreen();
    restoreExitScreen();
    EXPECT_EQ(functionKeyRowShown(), 1);
    // Text cursor coordinates count from 1, so 1, 1 is the top left corner.
    EXPECT_EQ(textScreen.cursorX, 1);
    EXPECT_EQ(textScreen.cursorY, 1);
    const pc98::TextVram& vram = pc98::textVram();
    for (int cell = 0; cell < pc98::VRAM_CELLS; ++cell) {
        ASSERT_EQ(vram.chars[cell], CHAR_BLANK) << cell;
        // Only the low byte of the attribute is compared. ASSERT stops at the first wrong cell
        // instead of reporting the whole screen.
        ASSERT_EQ(vram.attrs[cell] & 0xFF, ATTR_WHITE) << cell;
    }
}

} // namespace
} // namespace orventa
