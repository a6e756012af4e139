// The drive test and the drive chooser: the drives of DOS's drive list, one
// a row in a window over the list, a drive without its medium passed over.
// Screen coordinates are absolute and 1-based; a drive's row is its place in
// the list.
#include "browse/drive_selection.h"
#include "catalogue/song_table.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"
#include "screen/fields.h"
#include "screen/help_hook.h"
#include "screen/help_topics.h"
#include "screen/text_screen.h"

#include <cstdio>

namespace orventa {

namespace {

constexpr int HELP_TOPIC = help_topic::driveChooser;

// The drive list is gathered once at start-up from the same table, which
// does not change while the program runs.
std::string offeredDrives() {
    const std::string letters = dos::driveLetters();
    return letters.substr(0, DRIVE_CHOOSER_LIMIT);
}

bool driveReady(char letter) {
    return driveStatus(std::string(1, letter) + ":\\") != dos::DRIVE_NOT_READY;
}

int rowOf(int place) {
    return place + 5;
}

// The drive of listDir, else the first.
int startPlace(const std::string& drives) {
    const std::string& listDir = songTable.listDir;
    if (!listDir.empty()) {
        const char letter = codepage::upperAscii(listDir[0]);
        const std::size_t place = drives.find(letter);
        if (place != std::string::npos) {
            return static_cast<int>(place);
        }
    }
    return 0;
}

// The next ready drive in the direction (1 down, -1 up), going round; the
// place itself when no other drive is ready.
int nextReadyPlace(const std::string& drives, int place, int direction) {
    const int count = static_cast<int>(drives.size());
    for (int step = 1; step < count; ++step) {
        const int candidate = ((place + direction * step) % count + count) % count;
        if (driveReady(drives[candidate])) {
            return candidate;
        }
    }
    return place;
}

} // namespace

int driveStatus(std::string_view dosPath) {
    // The DOS layer answers the disk BIOS's sense for its removable drives.
    return dos::driveStatus(dosPath);
}

int chooseDrive(int quiet) {
    const std::string drives = offeredDrives();
    const int count = static_cast<int>(drives.size());
    if (openWindow(21, 4, 40, count + 5, FRAME_BAR, ATTR_MAGENTA_REV, ATTR_WHITE, ATTR_MAGENTA_REV,
                   ATTR_MAGENTA_REV, codepage::sjis(" ドライブ選択 "), "") != 0) {
        return 27;
    }
    for (int place = 0; place < count; ++place) {
        char text[16];
        std::snprintf(text, sizeof text, " Drive %c: ", drives[place]);
        printAt(22, rowOf(place), text);
    }
    int place = startPlace(drives);
    int result = 0;
    while (result == 0) {
        fillAttrRow(22, 39, rowOf(place), ATTR_RED_REV);
        const KeyCode key = readKey();
        fillAttrRow(22, 39, rowOf(place), ATTR_WHITE);
        if (key == KEYCODE_UP || key == KEYCODE_DOWN) {
            place = nextReadyPlace(drives, place, key == KEYCODE_UP ? -1 : 1);
        } else if (key == KEYCODE_RETURN && driveReady(drives[place])) {
            result = chooseDirectory(drives[place] - 'A', quiet) == 1 ? 1 : 0;
        } else if (key == KEYCODE_HELP) {
            openHelpTopic(HELP_TOPIC);
        } else if (key == KEYCODE_ESC) {
            result = 27;
        }
    }
    closeWindow();
    return result;
}

} // namespace orventa
