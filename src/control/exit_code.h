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
    // No DOS machine fails to start, but a bad drive table or a terminal that
    // cannot be opened does; the code lies outside the play codes so that the
    // caller never takes it for a play.
    StartFailed = 78,
};

// The code of a play exit: base 1 (play list) or 2 (looping batch file), plus
// 8 in all-drive mode.
constexpr ExitCode playExitCode(bool batchPlayMode, bool allDriveMode) {
    return static_cast<ExitCode>((batchPlayMode ? 2 : 1) + (allDriveMode ? 8 : 0));
}

} // namespace orventa
