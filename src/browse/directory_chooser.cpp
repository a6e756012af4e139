// The directory chooser: the subdirectories of one directory in a grid of
// 19 rows and 5 columns inside a window over the list, walked down and back
// until the user decides. Screen coordinates are absolute and 1-based; the
// directory being browsed always ends in a backslash.
#include "browse/drive_selection.h"
#include "catalogue/song_table.h"
#include "listview/status_line.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"
#include "screen/fields.h"
#include "screen/help_hook.h"
#include "screen/help_topics.h"
#include "screen/text_screen.h"

#include <cstdio>

namespace orventa {

DirectoryChooserState directoryChooser;

namespace {

constexpr int GRID_COLUMNS = 5;
constexpr int GRID_FIRST_ROW = 5;
constexpr int CELL_CELLS = 14;
constexpr int HELP_TOPIC = help_topic::directoryChooser;

const std::string& decideItem() {
    static const std::string item = codepage::sjis("< 決    定 >");
    return item;
}
const std::string& goBackItem() {
    static const std::string item = codepage::sjis("< 前に戻る >");
    return item;
}

int cellColumn(int item) {
    return 4 + (item % GRID_COLUMNS) * 15;
}
int cellRow(int item) {
    return GRID_FIRST_ROW + item / GRID_COLUMNS;
}

int backslashCount(std::string_view path) {
    int count = 0;
    for (std::size_t at = codepage::findByte(path, "\\"); at != std::string_view::npos;
         at = codepage::findByte(path, "\\", at + 1)) {
        ++count;
    }
    return count;
}

// Items 0 and, below a root, 1 are the commands.
bool isCommandItem(int item, int depth) {
    return item == 0 || (item == 1 && depth >= 2);
}

// "<%-8s%-4s>" of the name and its extension (with the dot).
std::string directoryCell(const std::string& name) {
    const std::size_t dot = codepage::findByte(name, ".");
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    char cell[32];
    std::snprintf(cell, sizeof cell, "<%-8s%-4s>", base.c_str(), extension.c_str());
    return cell;
}

void drawGrid(int count, int depth) {
    setAttribute(ATTR_WHITE);
    for (int item = 0; item < CHOOSER_ITEM_LIMIT; ++item) {
        std::string cell = std::string(CELL_CELLS, ' ');
        if (item < count) {
            const std::string& text = directoryChooser.items[item];
            cell = isCommandItem(item, depth) ? "<" + text + ">" : directoryCell(text);
        }
        printAt(cellColumn(item), cellRow(item), cell);
    }
}

void highlight(int item, int attr) {
    fillAttrRow(cellColumn(item), cellColumn(item) + CELL_CELLS - 1, cellRow(item), attr);
}

// The item under the cursor after a cursor key; other keys leave it.
int movedItem(KeyCode key, int item, int count) {
    if (key == KEYCODE_RIGHT && item < count - 1) {
        return item + 1;
    }
    if (key == KEYCODE_LEFT && item > 0) {
        return item - 1;
    }
    if (key == KEYCODE_DOWN && item + GRID_COLUMNS < count) {
        return item + GRID_COLUMNS;
    }
    if (key == KEYCODE_UP && item >= GRID_COLUMNS) {
        return item - GRID_COLUMNS;
    }
    return item;
}

// Where browsing starts: listDir when it lies on the drive, else the
// drive's current directory; with a trailing backslash.
std::string startDirectory(int drive) {
    const std::string& listDir = songTable.listDir;
    const char letter = static_cast<char>('A' + drive);
    if (!listDir.empty() && (listDir[0] == letter || listDir[0] == letter - 'A' + 'a')) {
        return codepage::withBackslash(listDir);
    }
    const std::optional<std::string> current = dos::getCurrentDirectory(drive + 1);
    return codepage::withBackslash(current.value_or(std::string(1, letter) + ":\\"));
}

// The directory without its last component: A:\MUSIC\OLD\ gives A:\MUSIC\.
std::string parentOf(const std::string& directory) {
    const std::string_view withoutLast(directory.data(), directory.size() - 1);
    return std::string(withoutLast.substr(0, codepage::findLastByte(withoutLast, "\\") + 1));
}

// A subdirectory whose directory part would pass DOS's limit is not entered:
// it could be neither listed nor made current.
bool fitsDirectoryLimit(const std::string& directory) {
    return directory.size() - 3 <= dos::DOS_DIR_MAX;
}

void showDirectory(const std::string& directory, int quiet) {
    if (quiet == 0) {
        drawDirectoryLine(directory);
    }
}

} // namespace

int listSubdirectories(std::string_view directory, int depth) {
    int count = 0;
    directoryChooser.items[count++] = decideItem();
    if (depth >= 2) {
        directoryChooser.items[count++] = goBackItem();
    }
    dos::FindData found;
    for (int more = dos::findFirst(std::string(directory) + "*.*", dos::ATTR_DIRECTORY, found);
         more == 0 && count < CHOOSER_ITEM_LIMIT; more = dos::findNext(found)) {
        if ((found.attrib & dos::ATTR_DIRECTORY) != 0 && !found.name.starts_with('.')) {
            directoryChooser.items[count++] = found.name;
        }
    }
    directoryChooser.itemCount = count;
    return count;
}

int chooseDirectory(int drive, int quiet) {
    std::string directory = startDirectory(drive);
    showDirectory(directory, quiet);
    if (openWindow(1, 4, 80, 24, FRAME_BAR, ATTR_MAGENTA_REV, ATTR_WHITE, ATTR_MAGENTA_REV,
                   ATTR_MAGENTA_REV, codepage::sjis(" ディレクトリー選択 "), "") != 0) {
        showDirectory(songTable.listDir, quiet);
        return 0;
    }
    int depth = backslashCount(directory);
    int count = listSubdirectories(directory, depth);
    drawGrid(count, depth);
    int item = 0;
    for (;;) {
        highlight(item, ATTR_RED_REV);
        const KeyCode key = readKey();
        highlight(item, ATTR_WHITE);
        if (key == KEYCODE_HELP) {
            openHelpTopic(HELP_TOPIC);
        } else if (key == KEYCODE_ESC) {
            showDirectory(songTable.listDir, quiet);
            closeWindow();
            return 0;
        } else if (key == KEYCODE_RETURN) {
            if (item == 0) {
                // A root stays "A:\": "A:" would name the drive's current
                // directory, not its root.
                songTable.listDir =
                    depth == 1 ? directory : directory.substr(0, directory.size() - 1);
                closeWindow();
                return 1;
            }
            std::string next = isCommandItem(item, depth)
                                   ? parentOf(directory)
                                   : directory + directoryChooser.items[item] + "\\";
            if (!fitsDirectoryLimit(next)) {
                continue;
            }
            directory = std::move(next);
            showDirectory(directory, quiet);
            depth = backslashCount(directory);
            count = listSubdirectories(directory, depth);
            drawGrid(count, depth);
            item = 0;
        } else {
            item = movedItem(key, item, count);
        }
    }
}

} // namespace orventa
