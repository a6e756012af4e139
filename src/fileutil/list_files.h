// The title list ORVENTA.TTL and the directory list ORVENTA.DIR: every song
// of the list as shown, in its order, written whole to the current directory
// as DOS text (CR LF), replacing a file of that name.
#pragma once

#include <string>

namespace orventa {

// The files' text, LF line ends, from viewTable. A title's control bytes
// (0x00-0x1F, 0x7F) are written as blanks, so that every song stays on
// its own line and no reader stops early at a 0x1A.
std::string titleListText();
std::string dirListText();

// Each shows its busy message while it writes, and a message that waits
// for a key when the file could not be written whole (the old file, if any,
// is then left as it was). 0 when written, -1 when not.
int writeTitleList();
int writeDirList();

} // namespace orventa
