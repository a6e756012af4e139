// The list rows and the cursor. Works on list rows 0-19 and display
// positions; the list area (rows 4-23) is the current window while the list
// is shown, so scrolling it moves nothing else.
#include "listview/list_view.h"

#include "catalogue/song_table.h"
#include "listview/marks.h"
#include "platform/codepage/sjis_text.h"
#include "screen/text_screen.h"

#include <algorithm>
#include <cstdio>

namespace orventa {

// Turns songs into fixed-width rows of text and draws them, with the mark and the cursor shown by
// colour alone. A row's text is printed first and coloured after, so the bar can come and go
// without printing the text again. The cursor moves change the caller's listTop and listRow and
// draw what the move uncovers, but not the bar: the caller hides it before a move and shows it
// after.
ListViewState listView;

namespace {

// The one-cell NEC line between the columns; two bytes in a row string.
#define SEPARATOR "\x86\x45"

constexpr std::size_t ROW_TEXT_BYTES = 160;

int screenRowOf(int row) {
    return row + LIST_FIRST_SCREEN_ROW;
}

int visibleCount() {
    return songTable.viewCount;
}

std::string entryRowText(int index) {
    const SongEntry& entry = *songTable.viewTable[index];
    char text[ROW_TEXT_BYTES];
    // The number is the display position plus one, not a fixed number of the song, so it changes
    // with sorting and narrowing.
    const unsigned number = static_cast<unsigned>(index + 1);
    if (listView.pathMode != 0) {
        std::snprintf(text, sizeof text, "%04u " SEPARATOR " %-71s", number,
                      shortenPath(entry.path).c_str());
    } else {
        std::snprintf(text, sizeof text,
                      "%04u " SEPARATOR " %-12s " SEPARATOR " %-32s " SEPARATOR " %21s ", number,
                      entry.fileName, entry.title, entry.dateTime);
    }
    return text;
}

// An empty row keeps the separators, the date-time's own one included.
std::string emptyRowText() {
    char text[ROW_TEXT_BYTES];
    if (listView.pathMode != 0) {
        std::snprintf(text, sizeof text, "     " SEPARATOR " %-71s", "");
    } else {
        std::snprintf(text, sizeof text,
                      "     " SEPARATOR " %-8s%-4s " SEPARATOR " %-32s " SEPARATOR
                      " %10s " SEPARATOR " %8s",
                      "", "", "", "", "");
    }
    return text;
}

#undef SEPARATOR

void colourRow(int row, bool marked) {
    // Text starts in column 2, so the four digits and their blank end in column 6 and the first
    // separator stands in column 7, where the second colour begins.
    fillAttrRow(1, 6, screenRowOf(row), marked ? ATTR_GREEN_REV : ATTR_GREEN);
    fillAttrRow(7, 80, screenRowOf(row), marked ? ATTR_CYAN_REV : ATTR_WHITE);
}

void drawEmptyRow(int row) {
    setCursor(2, screenRowOf(row));
    printKeepAttr(emptyRowText());
    colourRow(row, false);
}

} // namespace

void drawListRow(int index, int row) {
    setCursor(2, screenRowOf(row));
    printKeepAttr(entryRowText(index));
    colourRow(row, isMarked(index) != 0);
}

void drawListPage(int top) {
    // With 45 songs a top of 50 becomes 25; with 7 songs, or none, it becomes 0. A top of 30 among
    // 45 stays, and rows 15-19 are drawn empty.
    if (top >= visibleCount()) {
        top = std::max(visibleCount() - LIST_PAGE_ROWS, 0);
    }
    const int limit = std::min(top + LIST_PAGE_ROWS, visibleCount());
    for (int i = top; i < top + LIST_PAGE_ROWS; ++i) {
        if (i < limit) {
            drawListRow(i, i - top);
        } else {
            drawEmptyRow(i - top);
        }
    }
}

void showCursorBar(int row, int top) {
    fillAttrRow(1, 80, screenRowOf(row),
                isMarked(top + row) != 0 ? ATTR_MAGENTA_REV : ATTR_RED_REV);
}

// The colours come from the mark as it is now, so a mark toggled under the bar shows once the bar
// leaves. Row and top must be those from before the move.
void hideCursorBar(int row, int top) {
    colourRow(row, isMarked(top + row) != 0);
}

std::string shortenPath(std::string_view path) {
    // Only the bytes before the first NUL count; without one, find gives npos and substr keeps the
    // whole path.
    return codepage::cutText(path.substr(0, path.find('\0')), SHOWN_PATH_MAX,
                             codepage::TITLE_CUT_LEAD_BYTES, codepage::SplitCharacter::blank);
}

void listCursorUp(int& listTop, int& listRow) {
    if (visibleCount() == 0) {
        return;
    }
    if (listRow > 0) {
        --listRow;
    } else if (listTop > 0) {
        --listTop;
        scrollWindowDown();
        drawListRow(listTop, 0);
    }
}

void listCursorDown(int& listTop, int& listRow) {
    const int last = visibleCount() - 1;
    if (last < 0) {
        return;
    }
    // The second test stops the cursor on the last song of a short page: with 7 songs listRow ends
    // at 6.
    if (listRow < LIST_PAGE_ROWS - 1 && listTop + listRow < last) {
        ++listRow;
    } else if (listTop + listRow < last) {
        // Reached only from row 19. With 30 songs, listTop 5 becomes 6 and position 25 is drawn on
        // the freed bottom row.
        ++listTop;
        scrollWindowUp();
        drawListRow(listTop + listRow, listRow);
    }
}

void listPageBack(int& listTop, int& listRow) {
    if (visibleCount() == 0) {
        return;
    }
    listTop -= LIST_PAGE_ROWS;
    // From 20 the page goes to 0 and the cursor keeps its row; from 12 it would be -8, so both go
    // to 0.
    if (listTop < 0) {
        listTop = 0;
        listRow = 0;
    }
    drawListPage(listTop);
}

void listPageForward(int& listTop, int& listRow) {
    if (visibleCount() == 0) {
        return;
    }
    listTop += LIST_PAGE_ROWS;
    // With 45 songs, 5 becomes 25 and the row stays; 10 would become 30, so the page stops at 25
    // with the cursor on row 0. On a short list this reset keeps the cursor on a song.
    if (listTop > visibleCount() - LIST_PAGE_ROWS) {
        listTop = std::max(visibleCount() - LIST_PAGE_ROWS, 0);
        listRow = 0;
    }
    drawListPage(listTop);
}

void toggleDisplayMode() {
    listView.pathMode = 1 - listView.pathMode;
    // All 20 rows get their plain colours again, so the bar has to be shown anew.
    drawListPage(listView.listTop);
}

} // namespace orventa
