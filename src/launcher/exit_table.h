// What the launcher does with each exit code of orventa-core: the calling
// batch file's part as a table.
#pragma once

#include <string>
#include <string_view>

namespace orventa::launcher {

enum class CoreAction {
    Quit,          // end with 0
    PlayList,      // play the play list file, then restart
    RunBatch,      // run the looping batch file, which restarts by itself
    ShuffleResult, // Shuffled or ShuffleFailed: ends a run started with "3"
    Outside,       // not one of the system's codes: end with it and a message
};

struct ExitRow {
    int code;
    CoreAction action;
    std::string_view restart; // the argument of the next run after a play
};

ExitRow exitRowOf(int code);

// The one-line message for a code outside the system's ("orventa: ...").
std::string outsideCodeMessage(int code);

} // namespace orventa::launcher
