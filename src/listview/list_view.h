// The song list on screen rows 4-23: its rows in the two display modes, the
// cursor bar and the cursor moves. Rows here are list rows 0-19 (screen row
// r + 4); indexes are positions in songTable's display order.
#pragma once

#include <string>
#include <string_view>

namespace orventa {

constexpr int LIST_PAGE_ROWS = 20;
constexpr int LIST_FIRST_SCREEN_ROW = 4;
constexpr int SHOWN_PATH_MAX = 71; // bytes of a path shown in path mode

// The cursor and the display mode. The list's cursor lives only here: the
// list's actions pass listView.listTop and listView.listRow by reference to
// the operations that move it; the session file carries all three across a
// play run. Invariant: with songs, listTop + listRow < viewCount and
// 0 <= listRow <= 19; without, both are 0.
struct ListViewState {
    int listTop = 0;  // display position on list row 0
    int listRow = 0;  // cursor row, 0-19
    int pathMode = 0; // 0 file name, title and date; 1 the full path
};
extern ListViewState listView;

// Draws display position index on list row row in the current mode, with
// the colours of its mark.
void drawListRow(int index, int row);
// Draws the 20 rows of the page from top (cut back to the last full page
// when top is past the end); empty rows keep their separators. Does not
// change listTop.
void drawListPage(int top);

// The bar on a row: magenta over a marked entry, red over an unmarked one.
// Only attributes change.
void showCursorBar(int row, int top);
void hideCursorBar(int row, int top);

// The path cut to at most 71 bytes; a two-byte character that would be split
// becomes a blank.
std::string shortenPath(std::string_view path);

// Each does nothing on an empty list. Moving past an edge of the page
// scrolls the list area one row and draws only the new row.
void listCursorUp(int& listTop, int& listRow);
void listCursorDown(int& listTop, int& listRow);
void listPageBack(int& listTop, int& listRow);    // ROLL UP
void listPageForward(int& listTop, int& listRow); // ROLL DOWN

// Flips pathMode and redraws the page from listView.listTop; the cursor
// stays.
void toggleDisplayMode();

} // namespace orventa
