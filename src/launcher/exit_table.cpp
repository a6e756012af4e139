// The exit code table. A play code with ALL_DRIVES_BIT says that the core
// ran in all-drive mode and is to come back with "ALL".
#include "launcher/exit_table.h"

#include "contract/exit_codes.h"

#include <array>
#include <csignal>
#include <cstring>

namespace orventa::launcher {
namespace {

// The size must match the rows: a spare element would be zero-filled and read as code 0 with the
// action Quit. The restart text matters for the play rows alone, as the session ends on the
// others.
constexpr std::array<ExitRow, 7> EXIT_ROWS = {{
    {exitValue(ExitCode::Quit), CoreAction::Quit, ""},
    {exitValue(ExitCode::PlayList), CoreAction::PlayList, "CUR"},
    {exitValue(ExitCode::BatchPlay), CoreAction::RunBatch, "CUR"},
    {exitValue(ExitCode::Shuffled), CoreAction::ShuffleResult, ""},
    {exitValue(ExitCode::ShuffleFailed), CoreAction::ShuffleResult, ""},
    {exitValue(ExitCode::PlayListAllDrives), CoreAction::PlayList, "ALL"},
    {exitValue(ExitCode::BatchPlayAllDrives), CoreAction::RunBatch, "ALL"},
}};

} // namespace

ExitRow exitRowOf(int code) {
    for (const ExitRow& row : EXIT_ROWS) {
        if (row.code == code) {
            return row;
        }
    }
    // An unlisted code still gets a row that carries it, so callers branch on the action without a
    // separate not-found case.
    return {code, CoreAction::Outside, ""};
}

std::string outsideCodeMessage(int code) {
    std::string message = "orventa: orventa-core ended with code " + std::to_string(code);
    if (std::string_view meaning = outsideCodeMeaning(code); !meaning.empty()) {
        return message + " (" + std::string(meaning) + ")";
    }
    // The base itself would be signal 0, so it is left out.
    if (code > SIGNAL_EXIT_BASE && code < exitValueOfSignal(NSIG)) {
        // The abbreviation comes without its prefix, "TERM" for signal 15, and is null for a
        // number without a name, which prints as "?".
        const char* name = sigabbrev_np(code - SIGNAL_EXIT_BASE);
        return message + " (signal " + (name != nullptr ? std::string("SIG") + name : "?") + ")";
    }
    return message;
}

} // namespace orventa::launcher
