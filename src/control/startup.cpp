// The run of the program from its first step to its end: the platform, the
// drive tables, the hooks, the environment and the argument, then the
// session state, the screen, the catalogue and the main list loop.
#include "control/startup.h"

#include "browse/drive_selection.h"
#include "catalogue/random_numbers.h"
#include "catalogue/song_table.h"
#include "control/main_list_loop.h"
#include "control/main_screen.h"
#include "control/session_state.h"
#include "help/help_viewer.h"
#include "listview/list_reload.h"
#include "listview/list_view.h"
#include "listview/status_line.h"
#include "platform/dos/dos.h"
#include "platform/pc98/pc98.h"
#include "play/shuffle_pass.h"
#include "screen/fields.h"
#include "screen/text_screen.h"
#include "settings/option_file_chooser.h"
#include "settings/player_options.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace orventa {

StartupState startupState;

namespace {

void fillDriveDeviceCodes() {
    std::vector<uint8_t> table = dos::deviceCodeTable();
    int letters = 0;
    while (letters < DRIVE_LETTERS && startupState.driveList[letters] != 0) {
        ++letters;
    }
    int filled = 0;
    for (uint8_t code : table) {
        if (code == 0 || filled == DRIVE_LETTERS) {
            break;
        }
        startupState.driveDeviceCodes[filled++] = code;
    }
    for (; filled < letters; ++filled) {
        startupState.driveDeviceCodes[filled] = UNLISTED_DEVICE_CODE;
    }
}

// The start directories from DOS's working directory.
void takeStartDirectory() {
    StartDirs dirs = startDirsOf(dos::getCurrentDirectory(0).value_or(""));
    songTable.startDir = dirs.startDir;
    songTable.listDir = dirs.listDir;
}

uint16_t findCache() {
    std::optional<std::string> ruvezev = dos::getEnv("RUVEZEV");
    if (!ruvezev) {
        return 0;
    }
    dos::DosFile* file = dos::openFile(cacheTestPath(*ruvezev), "rb");
    if (file == nullptr) {
        return 0;
    }
    dos::closeFile(file);
    return 1;
}

// What every start needs before the first argument is acted on, the shuffle
// pass included: the platform, the drive tables, the hooks and the
// environment.
int prepareMachine(int argc, const char* const* argv) {
    std::string errorText;
    if (dos::startDos(errorText) != 0) {
        std::fprintf(stderr, "%s\n", errorText.c_str());
        return -1;
    }
    if (pc98::startPlatform() != 0) {
        return -1;
    }
    dos::gatherDriveList(startupState.driveList);
    // The HELP key's console byte 0x1F and the Ctrl-C and STOP hooks are the
    // PC-9801 layer's; disk errors come back from the DOS layer as failures.
    pc98::hookInterrupts();
    takeStartDirectory();
    fillDriveDeviceCodes();
    seedRandom(static_cast<uint32_t>(std::time(nullptr)) & 0xFFFF);
    startupState.startArgument = startArgumentOf(argc, argv);
    settingsState.playerVersion = playerVersionOf(dos::getEnv("P_VER"));
    startupState.cacheFound = findCache();
    songTable.songLimit = SONG_LIMIT;
    settingsState.filterChanged = 0;
    songTable.viewCount = 0;
    songTable.loadCount = 0;
    return 0;
}

// The shuffle pass leaves the cursor hidden and the function-key row as it
// found it.
[[noreturn]] void runShufflePass() {
    const ExitCode code = shufflePlayList() == 0 ? ExitCode::Shuffled : ExitCode::ShuffleFailed;
    pc98::unhookInterrupts();
    pc98::stopPlatform();
    std::exit(exitValue(code));
}

void startScreen() {
    // The flat and sharp signs are drawn by the platform's own glyph table,
    // so no characters are loaded here.
    hideFunctionKeyRow();
    initScreen();
    showCursor(0);
    clearWindow(ATTR_WHITE);
    drawMainScreen();
}

} // namespace

int runOrventa(int argc, const char* const* argv) {
    if (prepareMachine(argc, argv) != 0) {
        return exitValue(ExitCode::StartFailed);
    }
    StartMode mode = startModeOf(startupState.startArgument);
    if (mode == StartMode::Shuffle) {
        runShufflePass();
    }

    setHelpViewer(showHelp);
    setStatusLineDrawer(drawStatusLine);
    setOptionDirectoryChooser([] { return chooseDrive(1); });
    settingsState.settingsScreen = 1;
    listView.pathMode = 0;
    settingsState.allDriveMode = 0;
    buildDefaultOptions();
    resetOptionsToDefaults();

    // The cursor lives in listView, where the session state restores it.
    listView.listTop = 0;
    listView.listRow = 0;
    std::optional<ListPlace> listPlace;
    if (mode != StartMode::Fresh) {
        listPlace = readSessionState(listView.listTop, listView.listRow);
    }
    // After a play run the session's startDir, where the help file lies,
    // replaces the directory the player of a play list started us from.
    setHelpStartDir(songTable.startDir);
    settingsState.allDriveMode = allDriveModeFor(mode, startupState.cacheFound);

    startScreen();
    loadCatalogue();
    if (listPlace) {
        restoreListPlace(*listPlace, listView.listTop, listView.listRow);
        drawStatusLine();
    }
    endProgram(mainListLoop());
}

void restoreExitScreen() {
    showCursor(1);
    initScreen();
    clearWindow(ATTR_WHITE);
    showFunctionKeyRow();
    setCursor(1, 1);
}

void endProgram(ExitCode code) {
    freeSongTable();
    restoreExitScreen();
    pc98::unhookInterrupts();
    pc98::stopPlatform();
    std::exit(exitValue(code));
}

} // namespace orventa
