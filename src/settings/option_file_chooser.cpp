// The option file chooser's grid: 5 columns by 18 rows of 12-cell entries at
// columns 3, 19, 35, 51, 67 of rows 5-22, scrolled a row at a time.
#include "settings/option_file_chooser.h"

#include "catalogue/song_table.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"
#include "screen/bar_loop.h"
#include "screen/fields.h"
#include "screen/help_topics.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace orventa {

// Lists the option files of one directory and lets the user pick one from a scrolling grid. A
// choose function calls chooseOptionFile, which has collectOptionFiles fill optionFileList and
// hands the entry count to optionFileChooser. The grid lives on two numbers: first, the list index
// of its top left cell, and p, the bar's cell, so the entry under the bar is first + p. movedCell
// changes them on a cursor key, and storeChoice writes the chosen name into the option field. The
// list is shared and refilled by the next collection, so a count belongs to the latest one.
std::vector<OptionFileName> optionFileList;

namespace {

OptionDirectoryChooser directoryChooser = nullptr;

constexpr int GRID_COLUMNS = 5;
constexpr int GRID_ROWS = 18;
constexpr int GRID_CELLS = GRID_COLUMNS * GRID_ROWS;
constexpr int GRID_TOP = 5;
constexpr int CELL_WIDTH = 12;

// Cuts the name to 12 bytes. The entry starts out zeroed and its last byte is never copied to, so
// entryText can read it as a NUL-terminated string.
OptionFileName fileNameEntry(std::string_view name) {
    OptionFileName entry{};
    std::memcpy(entry.data(), name.data(), std::min(name.size(), entry.size() - 1));
    return entry;
}

std::string_view entryText(int index) {
    return optionFileList[static_cast<std::size_t>(index)].data();
}

// The directory to look in, or nothing when the user cancelled the pick.
std::optional<std::string> optionFileDirectory() {
    if (settingsState.allDriveMode != 1) {
        return songTable.listDir;
    }
    const std::string remembered = songTable.listDir;
    std::optional<std::string> chosen;
    if (directoryChooser != nullptr && directoryChooser() == 1) {
        chosen = songTable.listDir;
    }
    // Put back after a pick as well as after a cancel: the directory chooser leaves its choice in
    // listDir, and picking an option file must not change the song table's directory.
    songTable.listDir = remembered;
    return chosen;
}

// Cells count along the rows from 0, and entries start 16 columns apart: cell 7 is at column 16 *
// 2 + 3 = 35, and cellRow puts it on row 7 / 5 + 5 = 6.
constexpr int cellColumn(int cell) {
    return 16 * (cell % GRID_COLUMNS) + 3;
}
constexpr int cellRow(int cell) {
    return cell / GRID_COLUMNS + GRID_TOP;
}

// An entry as its cell shows it: the fixed ones as they are, a file as its
// base name in 8 bytes and its extension with the dot; blanks past the end.
std::string cellText(int index, int count) {
    if (index >= count) {
        return std::string(CELL_WIDTH, ' ');
    }
    if (index < 2) {
        return std::string(entryText(index));
    }
    const codepage::PathParts parts = codepage::splitPath(entryText(index));
    std::string text(parts.name);
    // Lines the extensions up: "AB.DRM" becomes "AB", six blanks and ".DRM", 12 bytes in all.
    if (text.size() < 8) {
        text.resize(8, ' ');
    }
    text += parts.ext;
    return text;
}

void drawGridRow(int gridRow, int first, int count) {
    setAttribute(ATTR_WHITE);
    for (int c = 0; c < GRID_COLUMNS; ++c) {
        const int cell = gridRow * GRID_COLUMNS + c;
        printAt(cellColumn(cell), cellRow(cell), cellText(first + cell, count));
    }
}

void paintCell(int p, int attr) {
    // The end column is included: cell 0 covers columns 3-14, and the gap before column 19 keeps
    // its colour.
    fillAttrRow(cellColumn(p), cellColumn(p) + CELL_WIDTH - 1, cellRow(p), attr);
}

// The caller has already lowered first by one row, so the row drawn at the top is the one that
// scrolled in.
void scrollGridDown(int first, int count) {
    setAttribute(ATTR_WHITE);
    scrollWindowDown();
    drawGridRow(0, first, count);
}

void scrollGridUp(int first, int count) {
    setAttribute(ATTR_WHITE);
    scrollWindowUp();
    drawGridRow(GRID_ROWS - 1, first, count);
}

// The cursor keys on the grid: the cell p the bar goes to, first scrolled
// a row at a time while more entries lie beyond the shown rows.
int movedCell(KeyCode key, int p, int& first, int count, int visible) {
    if (key == KEYCODE_UP) {
        if (p >= GRID_COLUMNS) {
            p -= GRID_COLUMNS;
        } else if (first > 0) {
            first -= GRID_COLUMNS;
            scrollGridDown(first, count);
        }
    } else if (key == KEYCODE_LEFT) {
        if (p > 0) {
            --p;
        } else if (first > 0) {
            // The bar goes to the end of the new top row, which is the entry just before: with
            // first 10, entry 10 gives way to 5 + 4 = 9.
            p = GRID_COLUMNS - 1;
            first -= GRID_COLUMNS;
            scrollGridDown(first, count);
        }
    } else if (key == KEYCODE_RIGHT) {
        if (p < visible - 1 && first + p < count - 1) {
            ++p;
        } else if (first + p < count - 1) {
            // On the last cell with more to come: the entry after it, first
            // on the new bottom row.
            p -= GRID_COLUMNS - 1;
            // From cell 89 with first 0, cell 85 and first 5 give entry 90.
            first += GRID_COLUMNS;
            scrollGridUp(first, count);
        }
    } else if (key == KEYCODE_DOWN) {
        // A step down needs an entry five further on, so the bar does not land on a blank cell.
        if (p < visible - GRID_COLUMNS && first + p < count - GRID_COLUMNS) {
            p += GRID_COLUMNS;
        } else if (count > visible && first + GRID_CELLS < count) {
            first += GRID_COLUMNS;
            scrollGridUp(first, count);
            // The new bottom row may be short. With 92 entries, cell 87 at first 5 would be entry
            // 92, past the end; moving up to cell 82 keeps the bar on entry 87.
            if (first + p >= count) {
                p -= GRID_COLUMNS;
            }
        }
    }
    return p;
}

void storeChoice(char* destination, int entry) {
    std::string stored;
    if (entry == 0) {
        stored = DEFAULT_OPTION_FILE;
    } else if (entry == 1) {
        stored = notUsedOptionFile();
    } else {
        // Padded from the list entry, not from the cell's text: "GM.DRM" is stored with six blanks
        // behind it and none before the dot.
        char padded[OPTION_FILE_NAME_BYTES + 8];
        std::snprintf(padded, sizeof padded, "%-12s",
                      optionFileList[static_cast<std::size_t>(entry)].data());
        stored = padded;
    }
    // Clearing the whole field and copying at most 12 bytes leaves a NUL in the last byte. The
    // destination must have room for OPTION_FILE_NAME_BYTES.
    std::memset(destination, 0, OPTION_FILE_NAME_BYTES);
    std::memcpy(destination, stored.data(), std::min(stored.size(), OPTION_FILE_NAME_BYTES - 1));
}

void setFixedEntries() {
    // Grows a shorter list to two entries but keeps files already in it, so optionFileChooser can
    // call this on a filled list.
    optionFileList.resize(std::max<std::size_t>(optionFileList.size(), 2));
    optionFileList[0] = fileNameEntry(DEFAULT_OPTION_FILE);
    optionFileList[1] = fileNameEntry(notUsedOptionFile());
}

void chooseOptionFile(char* destination, const char* pattern, const char* title, int helpTopic) {
    static const std::string message =
        codepage::sjis("↑↓←→：カーソル移動   改行：決定   ＥＳＣ：中止");
    // The files are collected before the chooser opens its window, so in all-drive mode the
    // directory pick comes first. After a cancelled pick the grid still opens, with the two fixed
    // entries.
    optionFileChooser(destination, collectOptionFiles(pattern), codepage::sjis(title), message,
                      helpTopic);
}

} // namespace

void setOptionDirectoryChooser(OptionDirectoryChooser chooser) {
    directoryChooser = chooser;
}

int collectOptionFiles(std::string_view pattern) {
    optionFileList.clear();
    setFixedEntries();
    const std::optional<std::string> dir = optionFileDirectory();
    if (!dir.has_value()) {
        return 2;
    }
    dos::FindData found;
    const std::string search = codepage::joinPath(*dir, pattern);
    constexpr uint8_t mask = dos::ATTR_READONLY | dos::ATTR_DIRECTORY | dos::ATTR_ARCHIVE;
    for (int more = dos::findFirst(search, mask, found);
         more == 0 && static_cast<int>(optionFileList.size()) < songTable.songLimit;
         more = dos::findNext(found)) {
        // A directory named like an option file is no option file.
        if ((found.attrib & dos::ATTR_DIRECTORY) == 0) {
            optionFileList.push_back(fileNameEntry(found.name));
        }
    }
    return static_cast<int>(optionFileList.size());
}

void optionFileChooser(char* destination, int count, std::string_view sjisTitle,
                       std::string_view sjisMessage, int helpTopic) {
    setFixedEntries();
    // setFixedEntries has made the size at least 2, as clamp needs its upper bound no lower than
    // its lower one.
    count = std::clamp(count, 2, static_cast<int>(optionFileList.size()));
    if (openWindow(1, 4, 80, 23, FRAME_BAR, ATTR_MAGENTA_REV, ATTR_WHITE, ATTR_MAGENTA_REV,
                   ATTR_MAGENTA_REV, sjisTitle, sjisMessage) != 0) {
        return;
    }
    // Stays the same while the grid scrolls: 7 for 7 entries, 90 for 200.
    const int visible = std::min(count, GRID_CELLS);
    int first = 0;
    for (int row = 0; row < GRID_ROWS; ++row) {
        drawGridRow(row, first, count);
    }
    // The loop is given all 90 cells even when fewer hold an entry; movedCell keeps the cursor
    // keys to the filled ones. It changes first through the reference, so first + cell is still
    // the right entry when the loop ends.
    const DialogChoice cell = runBarLoop(
        {.count = GRID_CELLS,
         .moves = BarMoves::byCallerKeys,
         .helpTopic = helpTopic,
         .paint = [](int p, bool on) { paintCell(p, on ? ATTR_RED_REV : ATTR_WHITE); },
         .otherKey = [&first, count, visible](
                         KeyCode key, int p) { return movedCell(key, p, first, count, visible); }});
    closeWindow();
    if (cell) {
        storeChoice(destination, first + *cell);
    }
}

void chooseDrumAssignFile() {
    chooseOptionFile(settingsState.liveOptions.drumAssignFile, "*.DRM",
                     "ドラムアサインファイルの設定", help_topic::drumAssignFile);
}
void choosePhoFile() {
    chooseOptionFile(settingsState.liveOptions.phoFile, "*.PHO", "ＰＨＯファイルの設定",
                     help_topic::phoFile);
}
void choosePcmToneFile() {
    chooseOptionFile(settingsState.liveOptions.pcmToneFile, "*.TON",
                     "ＰＣＭユーザー音色ファイルの設定", help_topic::pcmToneFile);
}
void chooseDefFile() {
    chooseOptionFile(settingsState.liveOptions.defFile, "*.DEF", "ＤＥＦファイルの設定",
                     help_topic::defFile);
}
void chooseWrdFile() {
    chooseOptionFile(settingsState.liveOptions.wrdFile, "*.WRD", "ＷＲＤファイルの設定",
                     help_topic::wrdFile);
}

} // namespace orventa
