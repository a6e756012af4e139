// The table of the main list's keys and the small actions that bind the list
// view's operations to them (each redraws as its command requires).
#include "control/list_keys.h"

#include "catalogue/song_table.h"
#include "control/main_list_loop.h"
#include "help/help_viewer.h"
#include "listview/list_view.h"
#include "listview/marks.h"
#include "listview/sort_list.h"
#include "listview/status_line.h"

namespace orventa {

namespace {

using Cursor = int&;

int cursorUp(Cursor top, Cursor row) {
    listCursorUp(top, row);
    return LOOP_GO_ON;
}
int cursorDown(Cursor top, Cursor row) {
    listCursorDown(top, row);
    return LOOP_GO_ON;
}
int pageBack(Cursor top, Cursor row) {
    listPageBack(top, row);
    return LOOP_GO_ON;
}
int pageForward(Cursor top, Cursor row) {
    listPageForward(top, row);
    return LOOP_GO_ON;
}
int displayMode(Cursor, Cursor) {
    toggleDisplayMode();
    return LOOP_GO_ON;
}
int mark(Cursor top, Cursor row) {
    toggleMark(top, row);
    return LOOP_GO_ON;
}
int markEvery(Cursor top, Cursor) {
    markAll(songTable.viewCount);
    drawListPage(top);
    return LOOP_GO_ON;
}
int unmarkEvery(Cursor top, Cursor) {
    unmarkAll(songTable.viewCount);
    drawListPage(top);
    return LOOP_GO_ON;
}
int invert(Cursor top, Cursor) {
    invertMarks();
    drawListPage(top);
    return LOOP_GO_ON;
}

// The commands that replace the list put the cursor on its first song.
int toFirstSong(Cursor top, Cursor row) {
    top = 0;
    row = 0;
    drawListPage(top);
    return LOOP_GO_ON;
}
int narrow(Cursor top, Cursor row) {
    narrowToMarked();
    return toFirstSong(top, row);
}
int restore(Cursor top, Cursor row) {
    restoreAll();
    return toFirstSong(top, row);
}
int narrowingMenu(Cursor top, Cursor row) {
    narrowMenu();
    return toFirstSong(top, row);
}
int bulkMenu(Cursor top, Cursor) {
    bulkSelectMenu(top);
    return LOOP_GO_ON;
}

template <SongCompare compare, int orderMode> int directSort(Cursor top, Cursor) {
    runSort(compare, orderMode, top);
    return LOOP_GO_ON;
}
int sortingMenu(Cursor top, Cursor row) {
    sortMenu(top, row);
    return LOOP_GO_ON;
}
int shuffle(Cursor top, Cursor) {
    shuffleList(top);
    return LOOP_GO_ON;
}

int batchMode(Cursor, Cursor) {
    toggleBatchMode();
    return LOOP_GO_ON;
}
int repeatMode(Cursor, Cursor) {
    toggleRepeatMode();
    return LOOP_GO_ON;
}
int help(Cursor, Cursor) {
    showHelp(0);
    return LOOP_GO_ON;
}
int quit(Cursor, Cursor) {
    return confirmQuit() == 27 ? LOOP_QUIT : LOOP_GO_ON;
}

constexpr ListKeyBinding LIST_KEYS[] = {
    // The cursor and the display mode.
    {{KEY_UP}, true, cursorUp},
    {{KEY_DOWN}, true, cursorDown},
    {{KEY_ROLL_UP}, true, pageBack},
    {{KEY_ROLL_DOWN}, true, pageForward},
    {{KEY_TAB, KEY_XFER}, false, displayMode},
    // Marks and narrowing.
    {{KEY_SPACE}, true, mark},
    {{0x262B, 0x272A, 0x452A, 0x492B}, true, markEvery}, // + * and keypad * +
    {{0x0B2D, 0x402D}, true, unmarkEvery},               // - and keypad -
    {{0x2A58, 0x2A78}, true, invert},                    // X
    {{0x2C56, 0x2C76}, true, narrow},                    // V
    {{0x1559, 0x1579}, false, restore},                  // Y
    {{0x2B43, 0x2B63, KEY_F2}, false, narrowingMenu},    // C
    {{0x1655, 0x1675, KEY_F3}, true, bulkMenu},          // U
    // Orders.
    {{0x1D41, 0x1D61}, true, directSort<compareFileName, ORDER_FILE_NAME>},         // A
    {{0x1157, 0x1177}, true, directSort<compareExtension, ORDER_FILE_NAME>},        // W
    {{0x254C, 0x256C}, true, directSort<compareTitle, ORDER_TITLE>},                // L
    {{0x295A, 0x297A}, true, directSort<compareDateTimeReversed, ORDER_DATE_TIME>}, // Z
    {{0x1454, 0x1474}, true, directSort<compareDateTime, ORDER_DATE_TIME>},         // T
    {{0x1E53, 0x1E73, KEY_F7}, true, sortingMenu},                                  // S
    {{0x1352, 0x1372, KEY_F6}, true, shuffle},                                      // R
    // Play modes, help and quit.
    {{0x1245, 0x1265, KEY_F8}, false, batchMode}, // E
    {{KEY_BS}, false, repeatMode},
    {{KEY_HELP}, false, help},
    {{KEY_ESC}, false, quit},
};

} // namespace

const ListKeyBinding* findListKeyBinding(KeyCode key) {
    if (key == 0) {
        return nullptr;
    }
    for (const ListKeyBinding& binding : LIST_KEYS) {
        for (KeyCode bound : binding.keys) {
            if (bound == key) {
                return &binding;
            }
        }
    }
    return nullptr;
}

} // namespace orventa
