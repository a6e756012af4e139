// Where the list comes from: the question whether the cache of all drives
// is made again, and the two commands that choose the source and leave the
// reload to the main loop. Screen coordinates are absolute and 1-based.
#include "browse/cache_progress.h"
#include "browse/drive_selection.h"
#include "catalogue/cache_files.h"
#include "catalogue/song_table.h"
#include "help/help_viewer.h"
#include "platform/codepage/codepage.h"
#include "platform/dos/dos.h"
#include "screen/fields.h"
#include "screen/text_screen.h"
#include "settings/player_options.h"

namespace orventa {

namespace {

constexpr int HELP_TOPIC = 16;

void showListFileChoice(bool yes) {
    fillAttrRow(46, 50, 11, yes ? ATTR_RED_REV : ATTR_BLUE);
    fillAttrRow(52, 55, 11, yes ? ATTR_BLUE : ATTR_RED_REV);
}

// The chosen directory is made current, so that the next run and the
// player find the songs where the list says.
void makeListDirCurrent() {
    const std::string& listDir = songTable.listDir;
    const char letter = listDir[0] >= 'a' && listDir[0] <= 'z'
                            ? static_cast<char>(listDir[0] - 'a' + 'A')
                            : listDir[0];
    dos::setCurrentDrive(letter - 'A');
    dos::changeDirectory(listDir);
}

bool cacheFileOpens() {
    dos::DosFile* file = dos::openFile(cacheDirectory() + "ORVETMP1.DTA", "rb");
    if (file == nullptr) {
        return false;
    }
    dos::closeFile(file);
    return true;
}

void buildCacheOfAllDrives() {
    buildCacheWithProgress(dos::driveLetters());
}

} // namespace

int askCreateListFile() {
    if (openWindow(18, 10, 62, 12, FRAME_BAR, ATTR_GREEN_REV, ATTR_WHITE, ATTR_GREEN_REV,
                   ATTR_GREEN_REV, codepage::sjis(" リストファイルの作成 "), "") != 0) {
        return 1;
    }
    printAt(20, 11, codepage::sjis("リストファイルを作成する   Yes   No  "));
    bool yes = false;
    bool cancelled = false;
    for (bool finished = false; !finished;) {
        showListFileChoice(yes);
        const KeyCode key = readKey();
        if (isLetterKey(key, 'Y') || isLetterKey(key, 'N')) {
            yes = isLetterKey(key, 'Y');
            finished = true;
        } else if (key == KEYCODE_LEFT || key == KEYCODE_RIGHT) {
            yes = !yes;
        } else if (key == KEYCODE_RETURN) {
            finished = true;
        } else if (key == KEYCODE_HELP) {
            showHelp(HELP_TOPIC);
        } else if (key == KEYCODE_ESC) {
            cancelled = true;
            finished = true;
        }
    }
    closeWindow();
    return yes && !cancelled ? 0 : 1;
}

ListReactions changeListSource() {
    if (settingsState.allDriveMode == 1) {
        if (askCreateListFile() != 0) {
            return {};
        }
        buildCacheOfAllDrives();
    } else {
        if (chooseDrive(0) != 1) {
            return {};
        }
        makeListDirCurrent();
    }
    return {REACT_RELOAD_LIST};
}

ListReactions applyDriveMode() {
    if (!dos::getEnv("RUVEZEV")) {
        settingsState.allDriveMode = 0;
    }
    if (settingsState.allDriveMode == 1) {
        if (askCreateListFile() == 0 || !cacheFileOpens()) {
            buildCacheOfAllDrives();
        }
    } else if (chooseDrive(0) == 1) {
        makeListDirCurrent();
    }
    return {REACT_RELOAD_LIST};
}

} // namespace orventa
