// The launcher: the calling batch file's part. It runs orventa-core (beside
// its own executable) with the user's arguments and acts on each exit code:
// it plays the play list file or runs the looping batch file through the
// batch interpreter, offers a shuffled list to the shuffle pass, and starts
// the core again with "CUR" or "ALL" until the user quits.
#pragma once

#include <string>
#include <vector>

namespace orventa::launcher {

// The launcher's code for a command line it cannot take.
constexpr int USAGE_ERROR = 2;
// Another launcher uses the same play directory (TMP): try again later, as
// sysexits.h has it; outside the system's own codes like the core's others.
constexpr int PLAY_DIR_IN_USE = 75;

// Runs the whole session and returns the launcher's exit code: 0 after the
// quit, the core's code when it is not one of the system's (with a message on
// stderr), ScriptsUsedUp when the headless key scripts are used up,
// StartFailed when the session cannot start, USAGE_ERROR when startDir (an
// absolute host directory, or empty for the working directory) lies on no
// drive of the configured table, PLAY_DIR_IN_USE when another launcher uses
// the play directory. Without a table, drive A: is startDir.
int runLauncher(const std::string& startDir, const std::vector<std::string>& coreArgs);

} // namespace orventa::launcher
