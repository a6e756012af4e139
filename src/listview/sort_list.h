// Orders of the display order: the load order, the eight sorts and the
// shuffle, and orderMode, which tells the status line and the play file
// which order is shown.
#pragma once

#include "catalogue/song_table.h"

namespace orventa {

// Negative, 0 or positive; bytes compare as unsigned values.
using SongCompare = int (*)(const SongEntry* a, const SongEntry* b);

int compareFileName(const SongEntry* a, const SongEntry* b);         // A to Z
int compareFileNameReversed(const SongEntry* a, const SongEntry* b); // Z to A
int compareTitle(const SongEntry* a, const SongEntry* b);
int compareTitleReversed(const SongEntry* a, const SongEntry* b);
int compareDateTime(const SongEntry* a, const SongEntry* b);         // newest first
int compareDateTimeReversed(const SongEntry* a, const SongEntry* b); // oldest first
// The extension of path, dot included: .MFF before .MID.
int compareExtension(const SongEntry* a, const SongEntry* b);
int compareExtensionReversed(const SongEntry* a, const SongEntry* b);

// Sorts order[0 ... n - 1] with the non-recursive quicksort whose placing of
// equal keys the saved play orders of users depend on. Not stable.
void sortList(SongEntry** order, int n, SongCompare compare);

// One sort as the list keys and the sort menu run it: the busy message,
// sortList over the visible entries, orderMode := newOrderMode, the status
// line, the page from listTop. The cursor stays where it was.
void runSort(SongCompare compare, int newOrderMode, int listTop);

// The sort menu: the load order (narrowed again to the marked entries when
// songTable.narrowed is 1) or one of the eight sorts. ESC changes nothing.
// The cursor stays, unless the load order is now too short to hold it: then
// it goes to the first entry.
void sortMenu(int& listTop, int& listRow);

// Three passes of random exchanges over the visible entries, orderMode
// shuffled; fewer than 2 entries: nothing at all, not even the message.
void shuffleList(int listTop);

} // namespace orventa
