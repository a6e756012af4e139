// Selection marks of the songs in the display order, bulk selection, and
// narrowing the display order to the marked songs and back to the load order.
#pragma once

namespace orventa {

int isMarked(int index); // 0 or 1
void markEntry(int index);
void unmarkEntry(int index);
void markAll(int count);   // display positions 0 ... count - 1
void unmarkAll(int count); // display positions 0 ... count - 1
void invertMarks();        // every visible entry

// Toggles the mark of the cursor entry; nothing is redrawn.
void toggleMark(int listTop, int listRow);

// Keeps only the marked entries, in their order; no mark leaves the list
// empty. Does not touch songTable.narrowed.
void narrowToMarked();
// The display order becomes the load order with every entry; marks stay.
// Does not touch songTable.narrowed.
void restoreAll();

// The narrowing menu: release (restoreAll, narrowed 0) or narrow to the
// marked entries (narrowToMarked, narrowed 1). ESC changes nothing. The
// caller resets the cursor and redraws in every case.
void narrowMenu();
// Clear all, mark all or invert, then the page is redrawn from listTop;
// ESC changes and redraws nothing.
void bulkSelectMenu(int listTop);

} // namespace orventa
