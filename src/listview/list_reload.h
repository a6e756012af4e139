// Loading the catalogue into the song table: the first load at start-up and
// the one reload of every command that replaces the list.
#pragma once

namespace orventa {

// The catalogue of the current mode, with the live options' format filter:
// the cache files (loadCache) in all-drive mode, else the files of listDir
// (scanDirectory); then every loaded song unmarked. The cursor, the order
// and the screen are the caller's.
void loadCatalogue();

// What every command that replaces the list (a changed format filter, the
// drive chooser, the drive mode, a rewritten title) does: loadCatalogue, the
// load order (orderMode 0), the cursor of listView on the first song, then
// row 2, row 3 and the page drawn again. A command that returns
// REACT_RELOAD_LIST has the main loop run it.
void reloadList();

} // namespace orventa
