// The values the program ends with. The calling batch file tests them; bit 3
// of a play code tells it whether to come back with "ALL" (all-drive mode) or
// "CUR" (single-directory mode).
#pragma once

namespace orventa {

enum class ExitCode : int {
    Quit = 0,
    PlayList = 1,
    BatchPlay = 2,
    Shuffled = 3,
    ShuffleFailed = 4,
    PlayListAllDrives = 9,
    BatchPlayAllDrives = 10,
};

// The code of a play exit: base 1 (play list) or 2 (looping batch file), plus
// 8 in all-drive mode.
constexpr ExitCode playExitCode(bool batchPlayMode, bool allDriveMode) {
    return static_cast<ExitCode>((batchPlayMode ? 2 : 1) + (allDriveMode ? 8 : 0));
}

} // namespace orventa
