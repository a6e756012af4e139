// The exit codes of orventa-core, as the launcher and the calling batch file
// read them. The system's own codes are 0-4, 9 and 10; bit 3 of a play code
// tells the caller to come back with "ALL" (all-drive mode) instead of "CUR".
// The codes outside them are chosen so that a caller never takes a failure
// for a play.
#pragma once

#include <array>
#include <string_view>

namespace orventa {

enum class ExitCode : int {
    Quit = 0,
    PlayList = 1,
    BatchPlay = 2,
    Shuffled = 3,      // the shuffle pass rewrote the play list
    ShuffleFailed = 4, // the shuffle pass left the written order
    PlayListAllDrives = 9,
    BatchPlayAllDrives = 10,
    // No DOS machine fails in these ways; the Linux program does.
    DumpNotWritten = 73, // headless: the screen dump could not be written
    TerminalGone = 74,
    StartFailed = 78,    // a bad drive table, a terminal that cannot be opened
    ScriptsUsedUp = 124, // headless: the key scripts ran out
};

constexpr int ALL_DRIVES_BIT = 8;

// A program ended by a signal reports 128 + its number, as a shell does.
constexpr int SIGNAL_EXIT_BASE = 128;

constexpr int exitValue(ExitCode code) {
    return static_cast<int>(code);
}

constexpr int exitValueOfSignal(int signal) {
    return SIGNAL_EXIT_BASE + signal;
}

struct OutsideCode {
    ExitCode code;
    std::string_view meaning;
};

inline constexpr std::array<OutsideCode, 4> OUTSIDE_CODES = {{
    {ExitCode::DumpNotWritten, "its screen dump was not written"},
    {ExitCode::TerminalGone, "the terminal went away"},
    {ExitCode::StartFailed, "it could not start"},
    {ExitCode::ScriptsUsedUp, "its key script was used up"},
}};

// What a code outside the system's own means; empty when it is none of them.
constexpr std::string_view outsideCodeMeaning(int code) {
    for (const OutsideCode& outside : OUTSIDE_CODES) {
        if (exitValue(outside.code) == code) {
            return outside.meaning;
        }
    }
    return {};
}

} // namespace orventa
