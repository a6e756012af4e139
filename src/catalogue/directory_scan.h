// Single-directory mode: the files of one directory, classified one by one
// into the song table. Subdirectories, hidden and system files are not
// listed.
#pragma once

#include "catalogue/song_table.h"

#include <string_view>

namespace orventa {

// Classifies the files of the DOS directory (a backslash is added when it
// has none) into loadTable and viewTable, in directory order, keeping those
// whose kind passes formatFilter (the option record's filter, handed in by
// the caller). Each path is the scanned directory joined with the file name.
// The first load allocates all 1201 records, later loads reuse them. Slot
// loadCount gets an end record; loadCount = viewCount = the result. Marks,
// orderMode and the status line are the caller's (it clears the marks and,
// on a reload while the program runs, sets load order and redraws).
int scanDirectory(std::string_view directory, FormatKind formatFilter);

} // namespace orventa
