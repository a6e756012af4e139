// The main list loop and the quit question. The loop works on the list area
// (rows 4-23) as the base window; every pop-up of a command restores it.
#include "control/main_list_loop.h"

#include "catalogue/song_table.h"
#include "control/list_keys.h"
#include "listview/list_reload.h"
#include "listview/list_view.h"
#include "listview/status_line.h"
#include "platform/codepage/codepage.h"
#include "screen/fields.h"
#include "screen/help_topics.h"
#include "screen/text_screen.h"

namespace orventa {

namespace {

// An empty list never fits, whatever the cursor. With listTop 20 and listRow 5 the bar stands on
// entry 25, so viewCount must be at least 26.
bool cursorFitsList() {
    const int viewCount = songTable.viewCount;
    const int listTop = listView.listTop;
    const int listRow = listView.listRow;
    return viewCount != 0 && listRow >= 0 && listRow < LIST_PAGE_ROWS && listTop >= 0 &&
           listTop + listRow < viewCount;
}

// The one place where the reactions of the list's commands are carried out.
void applyReactions(ListReactions reactions) {
    ReactionFlags flags = reactions.flags;
    // A reload takes the place of the four reactions below: their flags are cleared, so none of
    // them runs after it.
    if ((flags & REACT_RELOAD_LIST) != 0) {
        reloadList();
        flags &= ~(REACT_STATUS_LINE | REACT_DIRECTORY_LINE | REACT_FIRST_SONG | REACT_PAGE);
    }
    if ((flags & REACT_STATUS_LINE) != 0) {
        drawStatusLine();
    }
    if ((flags & REACT_DIRECTORY_LINE) != 0) {
        drawDirectoryLine(songTable.listDir);
    }
    // Must come before the page is drawn, which then starts from the new listTop of 0. Without
    // REACT_PAGE the cursor moves but nothing is redrawn here.
    if ((flags & REACT_FIRST_SONG) != 0) {
        listView.listTop = 0;
        listView.listRow = 0;
    }
    if ((flags & REACT_PAGE) != 0) {
        drawListPage(listView.listTop);
    }
}

} // namespace

int confirmQuit() {
    // Converted on the first call and kept for the later ones.
    static const std::string question = codepage::sjis("終了してもよろしいですか   Yes   No  ");
    return askYesNo({ATTR_RED_REV, "", question, ATTR_YELLOW_REV, NO_HELP_TOPIC}) ? 27 : 0;
}

ExitCode mainListLoop() {
    setBaseWindow(1, 4, 80, 23, ATTR_WHITE);
    setCursor(1, 4);
    if (!cursorFitsList()) {
        listView.listTop = 0;
        listView.listRow = 0;
    }
    drawListPage(listView.listTop);
    for (;;) {
        showCursorBar(listView.listRow, listView.listTop);
        const KeyCode key = readKey();
        // The bar comes off before the action runs, while listRow and listTop still hold the
        // values it was shown with; the action or its reactions may change both.
        hideCursorBar(listView.listRow, listView.listTop);
        const ListKeyBinding* binding = findListKeyBinding(key);
        // The check on viewCount spares the actions marked needsSongs an empty list, where the
        // cursor stands on no song.
        if (binding == nullptr || (binding->needsSongs && songTable.viewCount == 0)) {
            continue;
        }
        const ListReactions reactions = binding->action();
        applyReactions(reactions);
        // Tested after applyReactions, so an action that ends the program still has its other
        // reactions carried out first.
        if ((reactions.flags & REACT_END_PROGRAM) != 0) {
            return static_cast<ExitCode>(reactions.exitCode);
        }
    }
}

} // namespace orventa
