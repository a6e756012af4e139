// Finding songs in the display order: the jump to a list number, the ranges
// of list numbers and of date-times, and the searches by text, file name and
// extension, each in its one-line dialog, and the search menu that offers
// them all. Positions are display positions (0-based) in the current order;
// the numbers typed are list numbers (1-based). The ranges and searches only
// add marks; the jump only moves the cursor. ESC in any field of a dialog
// changes nothing. The caller redraws the page afterwards, also after ESC,
// and calls these only while the list has songs.
#pragma once

namespace orventa {

// listTop := target, listRow := 0, unless the target lies on the last full
// page of a list of 20 or more: then that page shows and the cursor is on
// the target. target must be below the visible count.
void placeCursorAt(int target, int& listTop, int& listRow);

// The six operations on one menu; ESC returns.
void searchMenu(int& listTop, int& listRow);

// The cursor to the typed list number. A number on the last page of a list
// of 20 or more, or beyond its end, puts the cursor on the last entry.
void jumpToNumber(int& listTop, int& listRow);
// Marks the typed range of list numbers, both ends included, in either
// order, cut to the list; the cursor on its first entry.
void selectNumberRange(int& listTop, int& listRow);
// Marks every entry whose date-time lies in the typed range, both ends
// included; a From after To marks nothing. The cursor goes to the entry
// before the first marked one.
void selectDateRange(int& listTop, int& listRow);
// Marks every entry whose file name or title contains the typed text, byte
// for byte with case significant; the cursor on the first match.
void searchText(int& listTop, int& listRow);
// Marks every entry whose file name (base and extension, from its path)
// begins with the typed text, letters in either case; the cursor on the
// first match.
void searchFileName(int& listTop, int& listRow);
// Marks every entry whose extension is the typed text (no dot), letters in
// either case; the cursor on the first match.
void searchExtension(int& listTop, int& listRow);

} // namespace orventa
