// Choosing what the list shows: the drive test, the directory and drive
// choosers, the question whether the cache of all drives is made again, and
// the two commands that reload the list after a choice (the drive and
// directory command, and the reload after a change of the drive mode).
// Drives are numbered from 0 for A:; paths are DOS paths in Shift-JIS.
#pragma once

#include "listview/list_reactions.h"

#include <array>
#include <string>
#include <string_view>

namespace orventa {

// The directory chooser's grid: 19 rows of 5 places.
constexpr int CHOOSER_ITEM_LIMIT = 95;
// The drive chooser's window holds this many drives (its bottom on row 24).
constexpr int DRIVE_CHOOSER_LIMIT = 19;

// The items of the directory chooser: item 0 "< 決    定 >", item 1
// "< 前に戻る >" below a root, then subdirectory names (8.3, at most 12
// bytes) in the order DOS delivers them.
struct DirectoryChooserState {
    std::array<std::string, CHOOSER_ITEM_LIMIT> items;
    int itemCount = 0;
};
extern DirectoryChooserState directoryChooser;

// The drive of the path's first byte: 0 when it is ready or no floppy drive,
// 0x60 when it is not ready, 0x10 when its medium is write-protected.
int driveStatus(std::string_view dosPath);

// Fills directoryChooser from the directory (ending in a backslash); depth
// is the number of backslashes in it (1 for a root). Returns the item count.
int listSubdirectories(std::string_view directory, int depth);

// The directory chooser on a drive (0 = A:), starting in listDir when it
// lies on that drive, else in the drive's current directory. Returns 1 when
// a directory was chosen (listDir then holds it; a root as "A:\", any other
// without its trailing backslash), 0 after ESC. quiet 1 leaves screen row 3
// untouched while browsing (the option file chooser's form); every other
// caller passes 0. Works without the list keys: it opens its own window.
int chooseDirectory(int drive, int quiet);

// The drive chooser over the first 19 drives of DOS's drive list, the
// cursor passing over drives that are not ready. Returns 1 when a directory
// was chosen (through chooseDirectory, quiet handed on), 27 after ESC.
int chooseDrive(int quiet);

// " リストファイルの作成 ": 0 for Yes, 1 for No or ESC.
int askCreateListFile();

// The drive and directory command (D, f·10), also on an empty list. In
// all-drive mode, Yes to the question rebuilds the cache (with its progress
// window) and the list is reloaded; in single-directory mode a chosen
// directory becomes current and is listed. Nothing changes otherwise.
ListReactions changeListSource();

// The reload after allDriveMode was changed (the drive-mode dialog): the
// cache rebuilt on Yes or when it is missing, or a directory chosen; then
// the list is reloaded in the new mode with the cursor on the first song.
// All-drive mode needs RUVEZEV: without it the mode goes back to 0.
ListReactions applyDriveMode();

} // namespace orventa
