// Sorting and shuffling the display order. Entries and their marks never
// change here; only the pointers of viewTable move.
#include "listview/sort_list.h"

#include "catalogue/random_numbers.h"
#include "listview/list_view.h"
#include "listview/marks.h"
#include "listview/menu_message.h"
#include "listview/status_line.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "screen/fields.h"
#include "screen/help_topics.h"
#include "settings/player_options.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace orventa {

namespace {

// The comparisons are plain functions, passed as pointers from the menu table or a caller through
// runSort into sortList, which reorders the visible part of viewTable. The load order has no
// comparison: it is rebuilt with restoreAll and, if needed, narrowToMarked. Sorting, restoring and
// shuffling all end the same way: orderMode is set first, then the status line and the page are
// drawn.
constexpr int SORT_MENU_HELP_TOPIC = help_topic::sortMenu;
// Even the largest int n has a log2 of about 31, so the bound given at sortList stays near 33
// ranges, below this size.
constexpr int SORT_STACK_RANGES = 50;

// The path's extension, which runs to its end, as the text strcmp compares.
const char* extensionOf(const std::string& path) {
    // The pointer leads into path's own buffer, so no text is copied per comparison, and it holds
    // only while path is unchanged. With an empty ext it points at the terminating null, which
    // sorts before any other extension.
    return path.c_str() + path.size() - codepage::splitPath(path).ext.size();
}

void setOrderMode(int newOrderMode) {
    settingsState.liveOptions.slots[slot::orderMode] = static_cast<std::int16_t>(newOrderMode);
}

// Both ends are included; left >= right means at most one element, which needs no sorting.
struct Range {
    int left;
    int right;
};

// Moves the pivot (the last element) to its place and returns that place.
int partition(SongEntry** order, int left, int right, SongCompare compare) {
    // The pivot stays at order[right] until the final swap, since the loop only swaps positions
    // below right. Keys 3, 1, 2 have pivot 2: 3 and 1 are swapped, the scans cross at position 1,
    // and the last swap gives 1, 2, 3.
    const SongEntry* pivot = order[right];
    int i = left - 1;
    int j = right;
    for (;;) {
        do {
            ++i;
        } while (compare(order[i], pivot) < 0);
        do {
            // The test j > i comes first, so order[j] is not read once the scans have met, even
            // when j has dropped below left.
            --j;
        } while (j > i && compare(order[j], pivot) > 0);
        if (i >= j) {
            break;
        }
        std::swap(order[i], order[j]);
    }
    std::swap(order[i], order[right]);
    return i;
}

} // namespace

int compareFileName(const SongEntry* a, const SongEntry* b) {
    return std::strcmp(a->fileName, b->fileName);
}
int compareFileNameReversed(const SongEntry* a, const SongEntry* b) {
    // Exchanging the arguments flips the sign. Equal names still give 0, so a reversed sort need
    // not mirror the order of equal entries.
    return compareFileName(b, a);
}
int compareTitle(const SongEntry* a, const SongEntry* b) {
    return std::strcmp(a->title, b->title);
}
int compareTitleReversed(const SongEntry* a, const SongEntry* b) {
    return compareTitle(b, a);
}
int compareDateTime(const SongEntry* a, const SongEntry* b) {
    // The date-time text has fixed-width fields, year first, so byte order is time order. b comes
    // first in the call to put the newest on top: 1998 against 1995 gives a negative result.
    return std::strcmp(b->dateTime, a->dateTime);
}
int compareDateTimeReversed(const SongEntry* a, const SongEntry* b) {
    return compareDateTime(b, a);
}
int compareExtension(const SongEntry* a, const SongEntry* b) {
    return std::strcmp(extensionOf(a->path), extensionOf(b->path));
}
int compareExtensionReversed(const SongEntry* a, const SongEntry* b) {
    return compareExtension(b, a);
}

// Sorting the smaller part first keeps the stack below log2(n) + 2 ranges.
void sortList(SongEntry** order, int n, SongCompare compare) {
    std::array<Range, SORT_STACK_RANGES> stack;
    int depth = 0;
    stack[depth++] = {0, n - 1};
    while (depth > 0) {
        const Range range = stack[--depth];
        // An empty list starts as the range 0 to -1 and is dropped here.
        if (range.left >= range.right) {
            continue;
        }
        const int m = partition(order, range.left, range.right, compare);
        if (m - range.left < range.right - m) {
            stack[depth++] = {m + 1, range.right};
            stack[depth++] = {range.left, m - 1};
        } else {
            stack[depth++] = {range.left, m - 1};
            stack[depth++] = {m + 1, range.right};
        }
    }
}

void runSort(SongCompare compare, int newOrderMode, int listTop) {
    static const std::string busy = codepage::sjis("　ソート中！！　");
    const bool shown = showBusyMessage(busy) == 0;
    sortList(songTable.viewTable.data(), songTable.viewCount, compare);
    if (shown) {
        closeWindow();
    }
    setOrderMode(newOrderMode);
    drawStatusLine();
    drawListPage(listTop);
}

void sortMenu(int& listTop, int& listRow) {
    struct SortItem {
        const char* utf8Text;
        SongCompare compare; // none: the load order
        // The direction is not recorded: a sort and its reverse share one value, and the extension
        // sorts use that of the file name.
        int orderMode;
    };
    static const SortItem sortItems[] = {
        {"読み込んだ時の順番に戻す", nullptr, ORDER_LOAD},
        {"ファイル名アルファベット（辞書）順", compareFileName, ORDER_FILE_NAME},
        {"ファイル名アルファベット（辞書）逆順", compareFileNameReversed, ORDER_FILE_NAME},
        {"タイトル名アルファベット（辞書）順", compareTitle, ORDER_TITLE},
        {"タイトル名アルファベット（辞書）逆順", compareTitleReversed, ORDER_TITLE},
        {"タイムスタンプの新しい順", compareDateTime, ORDER_DATE_TIME},
        {"タイムスタンプの古い順", compareDateTimeReversed, ORDER_DATE_TIME},
        {"拡張子名アルファベット（辞書）順", compareExtension, ORDER_FILE_NAME},
        {"拡張子名アルファベット（辞書）逆順", compareExtensionReversed, ORDER_FILE_NAME},
    };
    static const std::string title = codepage::sjis("ファイルのソート");
    static const std::vector<std::string> items = menuItemTexts(sortItems);
    const DialogChoice chosen =
        runMenu(7, 17, title, menuMessage(), items, 22, SORT_MENU_HELP_TOPIC);
    if (!chosen) {
        return;
    }
    const SortItem& item = sortItems[*chosen];
    if (item.compare != nullptr) {
        runSort(item.compare, item.orderMode, listTop);
        return;
    }
    // The full load order must be back before narrowing, because narrowToMarked only drops entries
    // and keeps the order it finds.
    restoreAll();
    if (songTable.narrowed == 1) {
        narrowToMarked();
    }
    // Marks removed inside a narrowed list make the narrowing shorter.
    if (listTop + listRow >= songTable.viewCount) {
        // A cursor at 40 + 5 in a list that now has 30 entries goes to the first one.
        listTop = 0;
        listRow = 0;
    }
    setOrderMode(item.orderMode);
    drawStatusLine();
    drawListPage(listTop);
}

void shuffleList(int listTop) {
    const int count = songTable.viewCount;
    // A single entry has no partner to exchange with, and the search below for a k other than j
    // could not end.
    if (count < 2) {
        return;
    }
    static const std::string busy = codepage::sjis("　シャッフル中！！　");
    const bool shown = showBusyMessage(busy) == 0;
    setOrderMode(ORDER_SHUFFLED);
    // With two entries k can only be the other one, so two exchanges per pass would cancel out.
    // One per pass makes three in all, which always leaves the pair swapped.
    const int exchanges = count == 2 ? 1 : count;
    for (int pass = 0; pass < 3; ++pass) {
        for (int j = 0; j < exchanges; ++j) {
            int k;
            do {
                // Scales a random value below 32768 to a position below count: 16384 with 100
                // entries gives 50. A k equal to j is drawn again, so each step really moves two
                // entries.
                k = static_cast<int>(static_cast<std::uint32_t>(count) *
                                     static_cast<std::uint32_t>(nextRandom()) / 32768u);
            } while (k == j);
            std::swap(songTable.viewTable[j], songTable.viewTable[k]);
        }
    }
    if (shown) {
        closeWindow();
    }
    drawStatusLine();
    drawListPage(listTop);
}

} // namespace orventa
