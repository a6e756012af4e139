// Marks live in the song entries themselves, so they follow a song through
// sorting, shuffling and narrowing. Positions are display positions.
#include "listview/marks.h"

#include "catalogue/song_table.h"
#include "listview/list_view.h"
#include "listview/menu_message.h"
#include "platform/codepage/codepage.h"
#include "screen/fields.h"
#include "screen/help_topics.h"

#include <string>
#include <vector>

namespace orventa {

namespace {

// Display positions index songTable.viewTable, and viewCount bounds the part that is shown.
// Marking writes through those pointers into the entries; narrowing reads the marks to shorten
// viewTable in place, and restoring refills it from loadTable. Both menus are built from these
// functions, and narrowMenu also records the state in songTable.narrowed, which the sort menu
// reads when it rebuilds the load order.
constexpr int NARROW_MENU_HELP_TOPIC = help_topic::narrowMenu;
constexpr int BULK_SELECT_MENU_HELP_TOPIC = help_topic::bulkSelectMenu;

bool isVisible(int index) {
    return index >= 0 && index < songTable.viewCount;
}

} // namespace

// Positions past the visible count hold stale pointers or none: they are
// never marked.
int isMarked(int index) {
    return isVisible(index) && songTable.viewTable[index]->marked != 0 ? 1 : 0;
}

void markEntry(int index) {
    if (isVisible(index)) {
        songTable.viewTable[index]->marked = 1;
    }
}

void unmarkEntry(int index) {
    if (isVisible(index)) {
        songTable.viewTable[index]->marked = 0;
    }
}

namespace {

// Callers pass the visible count, or the total count right after a load;
// slots that hold no record yet are passed over.
void setMarks(int count, std::uint16_t mark) {
    // TABLE_SLOTS caps the loop, so a count larger than the table cannot run past its end.
    for (int i = 0; i < count && i < TABLE_SLOTS; ++i) {
        if (songTable.viewTable[i] != nullptr) {
            songTable.viewTable[i]->marked = mark;
        }
    }
}

} // namespace

void markAll(int count) {
    setMarks(count, 1);
}

void unmarkAll(int count) {
    setMarks(count, 0);
}

void invertMarks() {
    for (int i = 0; i < songTable.viewCount; ++i) {
        SongEntry& entry = *songTable.viewTable[i];
        entry.marked = entry.marked != 0 ? 0 : 1;
    }
}

void toggleMark(int listTop, int listRow) {
    // With listTop 40 and listRow 3 this is position 43. Outside the visible count isMarked gives
    // 0 and markEntry ignores the position, so nothing changes.
    const int index = listTop + listRow;
    if (isMarked(index) != 0) {
        unmarkEntry(index);
    } else {
        markEntry(index);
    }
}

void narrowToMarked() {
    int kept = 0;
    for (int i = 0; i < songTable.viewCount; ++i) {
        if (songTable.viewTable[i]->marked != 0) {
            // kept never exceeds i, so a write only reaches slots already read. Marks at positions
            // 1 and 3 of four move to 0 and 1, and viewCount becomes 2.
            songTable.viewTable[kept++] = songTable.viewTable[i];
        }
    }
    songTable.viewCount = static_cast<std::uint16_t>(kept);
}

void restoreAll() {
    songTable.viewCount = static_cast<std::uint16_t>(songTable.loadCount);
    for (int i = 0; i < songTable.loadCount; ++i) {
        // viewTable receives plain pointers; the entries stay held by loadTable.
        songTable.viewTable[i] = songTable.loadTable[i].get();
    }
}

void narrowMenu() {
    // The item order must match the case numbers of the switch below.
    static const std::vector<std::string> items = {
        codepage::sjis("絞り込みを解除する"),
        codepage::sjis("選択している項目に絞り込む"),
    };
    static const std::string title = codepage::sjis("選択絞り込みの設定");
    const DialogChoice chosen =
        runMenu(10, 13, title, menuMessage(), items, 27, NARROW_MENU_HELP_TOPIC);
    if (!chosen) {
        return;
    }
    switch (*chosen) {
    case 0:
        restoreAll();
        songTable.narrowed = 0;
        break;
    case 1:
        narrowToMarked();
        songTable.narrowed = 1;
        break;
    default:
        break;
    }
}

void bulkSelectMenu(int listTop) {
    static const std::vector<std::string> items = {
        codepage::sjis("全ての選択を解除する"),
        codepage::sjis("全ての項目を選択する"),
        codepage::sjis("選択を反転する"),
    };
    static const std::string title = codepage::sjis("全項目を対象とした選択処理");
    const DialogChoice chosen =
        runMenu(10, 14, title, menuMessage(), items, 22, BULK_SELECT_MENU_HELP_TOPIC);
    if (!chosen) {
        return;
    }
    switch (*chosen) {
    case 0:
        // Only visible entries are touched, so songs hidden by narrowing keep their marks as they
        // were.
        unmarkAll(songTable.viewCount);
        break;
    case 1:
        markAll(songTable.viewCount);
        break;
    case 2:
        invertMarks();
        break;
    default:
        return;
    }
    drawListPage(listTop);
}

} // namespace orventa
