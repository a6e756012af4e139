// The main list loop and the quit question. The loop works on the list area
// (rows 4-23) as the base window; every pop-up of a command restores it.
#include "control/main_list_loop.h"

#include "catalogue/song_table.h"
#include "control/list_keys.h"
#include "listview/list_view.h"
#include "platform/codepage/codepage.h"
#include "screen/fields.h"
#include "screen/text_screen.h"

namespace orventa {

namespace {

bool cursorFitsList(int listTop, int listRow) {
    int viewCount = songTable.viewCount;
    return viewCount != 0 && listRow >= 0 && listRow < LIST_PAGE_ROWS && listTop >= 0 &&
           listTop + listRow < viewCount;
}

void showQuitChoice(bool yes) {
    fillAttrRow(46, 50, 11, yes ? ATTR_YELLOW_REV : ATTR_BLUE);
    fillAttrRow(52, 55, 11, yes ? ATTR_BLUE : ATTR_YELLOW_REV);
}

} // namespace

int confirmQuit() {
    static const std::string question = codepage::sjis("終了してもよろしいですか   Yes   No  ");
    if (openWindow(18, 10, 62, 12, FRAME_BAR, ATTR_RED_REV, ATTR_WHITE, ATTR_RED_REV, ATTR_RED_REV,
                   "", "") != 0) {
        return 0;
    }
    printAt(20, 11, question);
    bool yes = false;
    bool cancelled = false;
    for (bool finished = false; !finished;) {
        showQuitChoice(yes);
        switch (readKey()) {
        case 0x1559:
        case 0x1579:
            yes = true;
            finished = true;
            break;
        case 0x2E4E:
        case 0x2E6E:
            yes = false;
            finished = true;
            break;
        case KEY_LEFT:
        case KEY_RIGHT:
            yes = !yes;
            break;
        case KEY_RETURN:
            finished = true;
            break;
        case KEY_ESC:
            cancelled = true;
            finished = true;
            break;
        default:
            break;
        }
    }
    closeWindow();
    return yes && !cancelled ? 27 : 0;
}

void mainListLoop(int& listTop, int& listRow) {
    setBaseWindow(1, 4, 80, 23, ATTR_WHITE);
    setCursor(1, 4);
    if (!cursorFitsList(listTop, listRow)) {
        listTop = 0;
        listRow = 0;
    }
    drawListPage(listTop);
    for (;;) {
        showCursorBar(listRow, listTop);
        KeyCode key = readKey();
        hideCursorBar(listRow, listTop);
        const ListKeyBinding* binding = findListKeyBinding(key);
        if (binding == nullptr || (binding->needsSongs && songTable.viewCount == 0)) {
            continue;
        }
        if (binding->action(listTop, listRow) == LOOP_QUIT) {
            return;
        }
    }
}

} // namespace orventa
