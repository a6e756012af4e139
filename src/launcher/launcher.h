// The launcher: the calling batch file's part. It runs orventa-core (beside
// its own executable) with the user's arguments and acts on each exit code:
// it plays the play list file or runs the looping batch file through the
// batch interpreter, offers a shuffled list to the shuffle pass, and starts
// the core again with "CUR" or "ALL" until the user quits.
#pragma once

#include <string>
#include <vector>

namespace orventa::launcher {

// Runs the whole session and returns the launcher's exit code: 0 after the
// quit, the core's code when it is not one of the system's (with a message on
// stderr), ScriptsUsedUp when the headless key scripts are used up,
// StartFailed when the session cannot start.
int runLauncher(const std::vector<std::string>& coreArgs);

} // namespace orventa::launcher
