// The main list loop: one key at a time, looked up in the list's key table
// and handed to the action bound to it, whose reactions the loop applies,
// until an action ends the program (the confirmed quit, play).
#pragma once

#include "contract/exit_codes.h"

namespace orventa {

// Works on the cursor of listView: a restored cursor that does not fit the
// list becomes 0 and 0. Returns the exit code the program ends with.
ExitCode mainListLoop();

// The quit question: 27 when the user chose to quit, 0 to stay.
int confirmQuit();

} // namespace orventa
