// The option file chooser: the files of one directory that match an option
// file's pattern, in a scrolling grid of five columns after the two fixed
// choices "<<Default>> " and "<使用しない>". The chosen name is stored
// without its directory, padded with blanks to 12 bytes.
#pragma once

#include "settings/player_options.h"

#include <array>
#include <string_view>
#include <vector>

namespace orventa {

// Entry 0 "<<Default>> ", entry 1 "<使用しない>", then the files found, each a
// DOS name of at most 8 + 1 + 3 bytes and its NUL. A scratch list, filled
// anew for every chooser; at most as many entries as the song table's
// songLimit, the fixed ones included.
using OptionFileName = std::array<char, OPTION_FILE_NAME_BYTES>;
extern std::vector<OptionFileName> optionFileList;

// In all-drive mode the user picks the directory to look in with the drive
// and directory chooser, which builds above the settings, so start-up
// registers it: its quiet form, that leaves the directory line alone, puts
// the choice in listDir and returns 1, or anything else when cancelled.
// None registered: the chooser is taken as cancelled.
using OptionDirectoryChooser = int (*)();
void setOptionDirectoryChooser(OptionDirectoryChooser chooser);

// Fills optionFileList with the fixed entries and the files (directories
// excluded) matching the pattern ("*.DRM") in listDir, or in all-drive mode
// in the directory the user picks; listDir is the same afterwards. Returns
// the number of entries, 2 when nothing matches or the pick is cancelled.
int collectOptionFiles(std::string_view pattern);

// The grid over the first count entries of optionFileList; destination (an
// option file name field) changes only on RETURN.
void optionFileChooser(char* destination, int count, std::string_view sjisTitle,
                       std::string_view sjisMessage, int helpTopic);

// The five choosers, each over its field's pattern.
void chooseDrumAssignFile();
void choosePhoFile();
void choosePcmToneFile();
void chooseDefFile();
void chooseWrdFile();

} // namespace orventa
