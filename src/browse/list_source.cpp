// Where the list comes from: the question whether the cache of all drives
// is made again, and the two commands that choose the source and leave the
// reload to the main loop. Screen coordinates are absolute and 1-based.
#include "browse/cache_progress.h"
#include "browse/drive_selection.h"
#include "catalogue/cache_files.h"
#include "catalogue/song_table.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"
#include "screen/fields.h"
#include "screen/help_topics.h"
#include "screen/text_screen.h"
#include "settings/player_options.h"

namespace orventa {

namespace {

constexpr int HELP_TOPIC = help_topic::listFileQuestion;

// The chosen directory is made current, so that the next run and the
// player find the songs where the list says.
void makeListDirCurrent() {
    const std::string& listDir = songTable.listDir;
    const char letter = codepage::upperAscii(listDir[0]);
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
    static const std::string title = codepage::sjis(" リストファイルの作成 ");
    static const std::string question = codepage::sjis("リストファイルを作成する   Yes   No  ");
    return askYesNo({ATTR_GREEN_REV, title, question, ATTR_RED_REV, HELP_TOPIC}) ? 0 : 1;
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
