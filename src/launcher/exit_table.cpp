// The exit code table. Bit 3 of a play code says that the core ran in
// all-drive mode and is to come back with "ALL".
#include "launcher/exit_table.h"

#include <array>
#include <csignal>
#include <cstring>

namespace orventa::launcher {
namespace {

constexpr std::array<ExitRow, 7> EXIT_ROWS = {{
    {0, CoreAction::Quit, ""},
    {1, CoreAction::PlayList, "CUR"},
    {2, CoreAction::RunBatch, "CUR"},
    {3, CoreAction::ShuffleResult, ""},
    {4, CoreAction::ShuffleResult, ""},
    {9, CoreAction::PlayList, "ALL"},
    {10, CoreAction::RunBatch, "ALL"},
}};

struct OutsideCode {
    int code;
    const char* meaning;
};

constexpr std::array<OutsideCode, 3> OUTSIDE_CODES = {{
    {74, "the terminal went away"},
    {78, "it could not start"},
    {124, "its key script was used up"},
}};

} // namespace

ExitRow exitRowOf(int code) {
    for (const ExitRow& row : EXIT_ROWS) {
        if (row.code == code) {
            return row;
        }
    }
    return {code, CoreAction::Outside, ""};
}

std::string outsideCodeMessage(int code) {
    std::string message = "orventa: orventa-core ended with code " + std::to_string(code);
    for (const OutsideCode& outside : OUTSIDE_CODES) {
        if (outside.code == code) {
            return message + " (" + outside.meaning + ")";
        }
    }
    if (code > 128 && code < 128 + NSIG) {
        const char* name = sigabbrev_np(code - 128);
        return message + " (signal " + (name != nullptr ? std::string("SIG") + name : "?") + ")";
    }
    return message;
}

} // namespace orventa::launcher
