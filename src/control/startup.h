// Program start-up and the orderly end: the drive tables, the hooks, the first
// argument, the environment (P_VER, RUVEZEV), the main screen's frame and the
// exits. Everything here runs once per program run; the values it gathers are
// one global instance that tests can set up and reset.
#pragma once

#include "contract/exit_codes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orventa {

constexpr int DRIVE_LETTERS = 26;
constexpr int START_ARGUMENT_CHARS = 15;
// Device code of a drive that the device-code table does not list.
constexpr uint16_t UNLISTED_DEVICE_CODE = 0x00D0;

struct StartupState {
    // The first argument when it was the only one, cut to 15 characters.
    std::string startArgument;
    uint16_t cacheFound = 0;
    // Drive letters in DOS's order, ended by 0; device codes by position.
    uint16_t driveList[DRIVE_LETTERS + 1] = {};
    uint16_t driveDeviceCodes[DRIVE_LETTERS] = {};
};
extern StartupState startupState;

// What the first argument asks for.
enum class StartMode {
    Fresh,      // no argument or two and more: no session state, mode by cache
    Restore,    // any other text: session state, mode by cache
    AllDrives,  // "ALL" in any case: session state, all-drive mode
    CurrentDir, // "CUR" in any case: session state, single-directory mode
    Shuffle,    // text beginning with "3": the shuffle pass
};

// The startArgument of an argument vector (argv[0] is the program).
std::string startArgumentOf(int argc, const char* const* argv);
StartMode startModeOf(std::string_view startArgument);

// 1 when P_VER holds "V4" in any case, else 0 (unset is nullopt).
uint16_t playerVersionOf(const std::optional<std::string>& pVer);

// The path of ORVETMP1.DTA under the RUVEZEV directory (a DOS path), as the
// cache test of start-up forms it: a backslash added unless the value is
// empty or already ends in one.
std::string cacheTestPath(std::string_view ruvezevDir);

// allDriveMode after the session state is read: the cache decides, then
// "ALL" or "CUR" override it.
uint16_t allDriveModeFor(StartMode mode, uint16_t cacheFound);

// startDir and listDir from the working directory as DOS reports it: listDir
// is the directory itself, startDir gets a backslash unless it has one.
struct StartDirs {
    std::string startDir;
    std::string listDir;
};
StartDirs startDirsOf(std::string_view dosWorkingDir);

// The program entry: runs the whole program and returns its exit code. Error
// messages of the platform (a bad drive table, no terminal) go to stderr and
// give StartFailed before anything is drawn.
int runOrventa(int argc, const char* const* argv);

// The screen as every exit leaves it (the quit and the play exits): cursor
// shown, a white cleared screen, the function-key row back, the cursor at
// the top-left corner.
void restoreExitScreen();

// The orderly end of a normal run (also of a play exit): frees the catalogue,
// gives the screen, the function-key row and the signal dispositions back and
// ends the process with the code.
[[noreturn]] void endProgram(ExitCode code);

} // namespace orventa
