// The play command of the list (P, RETURN, f·5): the marked songs, or the
// song under the cursor when none is marked, handed to the player through
// the play file and the session state file, and the exit code that tells
// the calling batch file which form to run.
#pragma once

#include "contract/exit_codes.h"
#include "listview/list_reactions.h"

namespace orventa {

// The play exit code of the play file form and the drive mode: 1 or 2, plus 8
// in all-drive mode.
ExitCode playExitCode(int batchPlayMode, int allDriveMode);

// Works on the cursor of listView. Both files written: the program ends
// with the play exit code. Otherwise a message says which file could not be
// written, a mark the command set itself is taken back and the list stays.
ListReactions playCommand();

} // namespace orventa
