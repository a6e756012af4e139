// The catalogue cache files: building them by walking every drive, and
// reading them back into the song table.
#include "catalogue/cache_files.h"

#include "catalogue/classification.h"
#include "catalogue/read_line.h"
#include "catalogue/table_fill.h"
#include "help/help_viewer.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"
#include "platform/pc98/pc98.h"
#include "screen/text_screen.h"

#include <algorithm>
#include <cstring>

namespace orventa {

CacheBuildState cacheBuildState;

namespace {

constexpr const char* PATH_FILE = "ORVETMP1.DTA";
constexpr const char* RECORD_FILE = "ORVETMP2.DTA";
// Extensions the walk excludes, so a build never catalogues its own output.
constexpr const char* PATH_FILE_NEW = "ORVETMP1.TMP";
constexpr const char* RECORD_FILE_NEW = "ORVETMP2.TMP";

constexpr std::uint8_t WALK_ATTRIBUTES =
    dos::ATTR_READONLY | dos::ATTR_DIRECTORY | dos::ATTR_ARCHIVE;
constexpr std::uint32_t FREE_BYTES_NEEDED = 1024;

constexpr int PROGRESS_X = 12;
constexpr int PROGRESS_Y = 11;
constexpr int PROGRESS_CELLS = 57;

void showWalkedDirectory(std::string_view directory, std::string_view pattern) {
    setAttribute(ATTR_YELLOW);
    setCursor(PROGRESS_X, PROGRESS_Y);
    blankCells(PROGRESS_CELLS);
    setCursor(PROGRESS_X, PROGRESS_Y);
    printText(std::string(directory) + std::string(pattern));
    pc98::presentVram();
}

// 1 for A: when the directory names its drive, else 0 (the current drive).
int driveNumberOf(std::string_view directory) {
    if (directory.size() >= 2 && directory[1] == ':') {
        const char letter = directory[0];
        if (letter >= 'A' && letter <= 'Z') {
            return letter - 'A' + 1;
        }
        if (letter >= 'a' && letter <= 'z') {
            return letter - 'a' + 1;
        }
    }
    return 0;
}

bool writeSong(const std::string& path, dos::DosFile* pathFile, dos::DosFile* recordFile) {
    const SongRecordBytes record = encodeSongRecord(songTable.scanResult);
    return dos::printText(pathFile, "%s\n", path.c_str()) >= 0 &&
           dos::writeFile(record.data(), record.size(), recordFile) == record.size();
}

bool writeEndRecord(dos::DosFile* recordFile) {
    SongEntry end;
    makeEndRecord(end);
    const SongRecordBytes record = encodeSongRecord(end);
    return dos::writeFile(record.data(), record.size(), recordFile) == record.size();
}

int walkOwnFiles(std::string_view directory, std::string_view pattern, std::uint8_t attributes,
                 dos::DosFile* pathFile, dos::DosFile* recordFile, int driveNumber) {
    const std::string dir(directory);
    dos::FindData found;
    for (int more = dos::findFirst(dir + std::string(pattern), attributes, found); more == 0;
         more = dos::findNext(found)) {
        if (classifyFile(dir, found.name, found.wrDate, found.wrTime, found.attrib) != 0) {
            continue;
        }
        if (!writeSong(dir + found.name, pathFile, recordFile)) {
            return WALK_DISK_FULL;
        }
        ++cacheBuildState.songsWritten;
        if (freeBytesOnDrive(driveNumber) < FREE_BYTES_NEEDED) {
            return WALK_DISK_FULL;
        }
        if (cacheBuildState.songsWritten >= songTable.songLimit) {
            return WALK_SONG_LIMIT;
        }
    }
    return WALK_DONE;
}

int walkSubdirectories(std::string_view directory, std::string_view pattern,
                       std::uint8_t attributes, dos::DosFile* pathFile, dos::DosFile* recordFile,
                       int driveNumber) {
    const std::string dir(directory);
    dos::FindData found;
    for (int more = dos::findFirst(dir + "*.*", dos::ATTR_DIRECTORY, found); more == 0;
         more = dos::findNext(found)) {
        if ((found.attrib & dos::ATTR_DIRECTORY) == 0 || found.name.starts_with('.')) {
            continue;
        }
        const int result = walkDirectory(dir + found.name + "\\", pattern, attributes, pathFile,
                                         recordFile, driveNumber);
        if (result != WALK_DONE) {
            return result;
        }
    }
    return WALK_DONE;
}

// The shape formatDateTime gives: byte order is time order, and the list
// has room for exactly its 21 cells.
bool isDateTimeText(const char (&dateTime)[DATE_TIME_BYTES]) {
    constexpr std::string_view SHAPE = "0000/00/00 \x86"
                                       "E 00:00:00";
    for (std::size_t i = 0; i < SHAPE.size(); ++i) {
        const char c = dateTime[i];
        if (SHAPE[i] == '0' ? (c < '0' || c > '9') : c != SHAPE[i]) {
            return false;
        }
    }
    return dateTime[SHAPE.size()] == '\0';
}

// A cache file may have been edited or damaged: its texts are made as safe
// for the list as those of a freshly classified file. Records the build
// wrote pass unchanged.
void checkCachedTexts(SongEntry& entry) {
    cutTitle(entry.title);
    const std::size_t length = std::strlen(entry.title);
    std::fill(entry.title + length, entry.title + TITLE_TEXT_BYTES, ' ');
    std::fill(entry.title + TITLE_TEXT_BYTES, std::end(entry.title), '\0');
    // A lone lead byte at the name's end would pair with the list's next byte.
    codepage::cutField(entry.fileName, FILE_NAME_BYTES, codepage::PRINTER_LEAD_BYTES,
                       codepage::SplitCharacter::blank);
    if (!isDateTimeText(entry.dateTime)) {
        std::fill(std::begin(entry.dateTime), std::end(entry.dateTime), '\0');
    }
}

bool fileExists(const std::string& dosPath) {
    dos::FindData found;
    return dos::findFirst(dosPath, 0, found) == 0;
}

bool removeFile(const std::string& dosPath) {
    return dos::deleteFile(dosPath) == 0 || !fileExists(dosPath);
}

// Replaces the old pair by the new one. The path file goes first and comes
// back last: start-up takes its presence for a usable cache, so whatever
// fails, a path file never stands beside records that are not its own.
bool replaceCacheFiles(const std::string& cacheDir) {
    return removeFile(cacheDir + PATH_FILE) && removeFile(cacheDir + RECORD_FILE) &&
           dos::renameFile(cacheDir + RECORD_FILE_NEW, cacheDir + RECORD_FILE) == 0 &&
           dos::renameFile(cacheDir + PATH_FILE_NEW, cacheDir + PATH_FILE) == 0;
}

int walkDrives(std::string_view driveLetters, dos::DosFile* pathFile, dos::DosFile* recordFile,
               int driveNumber) {
    for (const char letter : driveLetters) {
        if (cacheBuildState.songsWritten >= songTable.songLimit) {
            break;
        }
        const std::string root = std::string(1, letter) + ":\\";
        const int result =
            walkDirectory(root, "*.*", WALK_ATTRIBUTES, pathFile, recordFile, driveNumber);
        if (result == WALK_SONG_LIMIT) {
            showMessageWait(codepage::sjis("処理が１２００曲に達したため中断しました"));
            return result;
        }
        if (result == WALK_DISK_FULL) {
            showMessageWait(codepage::sjis("ディスク容量不足で途中中断しました"));
            return result;
        }
    }
    return WALK_DONE;
}

int writeCacheFiles(std::string_view driveLetters, const std::string& cacheDir) {
    dos::DosFile* pathFile = dos::openFile(cacheDir + PATH_FILE_NEW, "w");
    if (pathFile == nullptr) {
        return -1;
    }
    dos::DosFile* recordFile = dos::openFile(cacheDir + RECORD_FILE_NEW, "wb");
    if (recordFile == nullptr) {
        dos::closeFile(pathFile);
        dos::deleteFile(cacheDir + PATH_FILE_NEW);
        return -1;
    }
    cacheBuildState.songsWritten = 0;
    const int result = walkDrives(driveLetters, pathFile, recordFile, driveNumberOf(cacheDir));
    const bool endWritten = writeEndRecord(recordFile);
    const bool pathsClosed = dos::closeFile(pathFile) == 0;
    const bool recordsClosed = dos::closeFile(recordFile) == 0;
    if (endWritten && pathsClosed && recordsClosed && replaceCacheFiles(cacheDir)) {
        return result;
    }
    dos::deleteFile(cacheDir + PATH_FILE_NEW);
    dos::deleteFile(cacheDir + RECORD_FILE_NEW);
    return -1;
}

} // namespace

std::string cacheDirectory() {
    const std::optional<std::string> ruvezev = dos::getEnv("RUVEZEV");
    return codepage::withBackslash(ruvezev ? *ruvezev : songTable.startDir);
}

std::uint32_t freeBytesOnDrive(int driveNumber) {
    return dos::diskFreeBytes(driveNumber);
}

int walkDirectory(std::string_view directory, std::string_view pattern, std::uint8_t attributes,
                  dos::DosFile* pathFile, dos::DosFile* recordFile, int driveNumber) {
    if (cacheBuildState.songsWritten >= songTable.songLimit) {
        return WALK_SONG_LIMIT;
    }
    showWalkedDirectory(directory, pattern);
    const int result =
        walkOwnFiles(directory, pattern, attributes, pathFile, recordFile, driveNumber);
    if (result != WALK_DONE) {
        return result;
    }
    return walkSubdirectories(directory, pattern, attributes, pathFile, recordFile, driveNumber);
}

int buildCache(std::string_view driveLetters) {
    const bool windowOpen =
        openWindow(10, 10, 70, 12, FRAME_ROUND, ATTR_GREEN, ATTR_YELLOW, ATTR_YELLOW_REV,
                   ATTR_WHITE, codepage::sjis(" タイトルリストの作成 "), "") == 0;
    const int result = writeCacheFiles(driveLetters, cacheDirectory());
    if (windowOpen) {
        closeWindow();
    }
    return result;
}

int loadCache(FormatKind formatFilter) {
    const std::string cacheDir = cacheDirectory();
    dos::DosFile* pathFile = dos::openFile(cacheDir + PATH_FILE, "r");
    dos::DosFile* recordFile = dos::openFile(cacheDir + RECORD_FILE, "rb");
    if (pathFile == nullptr || recordFile == nullptr) {
        if (pathFile != nullptr) {
            dos::closeFile(pathFile);
        }
        if (recordFile != nullptr) {
            dos::closeFile(recordFile);
        }
        return -1;
    }
    const int limit = loadLimit();
    int i = 0;
    SongRecordBytes record;
    char line[READ_LINE_BYTES];
    while (i < limit && dos::readFile(record.data(), record.size(), recordFile) == record.size() &&
           readLine(line, pathFile) == 0) {
        decodeSongRecord(record, songTable.scanResult);
        if (songTable.scanResult.kind == KIND_END) {
            break;
        }
        if (passesFormatFilter(songTable.scanResult.kind, formatFilter)) {
            checkCachedTexts(songTable.scanResult);
            if (!fillSlot(i, line)) {
                break;
            }
            ++i;
        }
    }
    dos::closeFile(pathFile);
    dos::closeFile(recordFile);
    allocateRemainingSlots(i);
    setCounts(i);
    return i;
}

} // namespace orventa
