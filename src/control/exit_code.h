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

} // namespace orventa
