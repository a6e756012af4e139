// The catalogue cache files: building them by walking every drive, and
// reading them back into the song table.
#include "catalogue/cache_files.h"

#include "catalogue/classification.h"
#include "catalogue/read_line.h"
#include "catalogue/table_fill.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"

#include <algorithm>
#include <cstring>

namespace orventa {

CacheBuildState cacheBuildState;

namespace {

constexpr const char* PATH_FILE = "ORVETMP1.DTA";
constexpr const char* RECORD_FILE = "ORVETMP2.DTA";

constexpr std::uint8_t WALK_ATTRIBUTES =
    dos::ATTR_READONLY | dos::ATTR_DIRECTORY | dos::ATTR_ARCHIVE;
constexpr std::uint32_t FREE_BYTES_NEEDED = 1024;

struct WalkFiles {
    dos::DosFile* pathFile;
    dos::DosFile* recordFile;
    int driveNumber;
    CacheBuildObserver& observer;
};

// 1 for A: when the directory names its drive, else 0 (the current drive).
int driveNumberOf(std::string_view directory) {
    if (directory.size() >= 2 && directory[1] == ':') {
        const char letter = codepage::upperAscii(directory[0]);
        if (letter >= 'A' && letter <= 'Z') {
            return letter - 'A' + 1;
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

// After a song the cache drive must still take what the streams hold and
// keep a reserve: 1024 bytes, and for each file the cluster its last bytes
// may begin. The end record and the close of a stopped build then always
// fit, and the files written so far become the new cache.
bool diskKeepsReserve(const WalkFiles& files) {
    const std::uint64_t unwritten =
        dos::unwrittenBytes(files.pathFile) + dos::unwrittenBytes(files.recordFile);
    const std::uint64_t reserve =
        FREE_BYTES_NEEDED + 2 * std::uint64_t{dos::diskClusterBytes(files.driveNumber)};
    return freeBytesOnDrive(files.driveNumber) >= unwritten + reserve;
}

int walkOwnFiles(std::string_view directory, std::string_view pattern, std::uint8_t attributes,
                 const WalkFiles& files) {
    const std::string dir(directory);
    dos::FindData found;
    for (int more = dos::findFirst(dir + std::string(pattern), attributes, found); more == 0;
         more = dos::findNext(found)) {
        if (classifyFile(dir, found.name, found.wrDate, found.wrTime, found.attrib) != 0) {
            continue;
        }
        if (!writeSong(dir + found.name, files.pathFile, files.recordFile)) {
            return WALK_DISK_FULL;
        }
        ++cacheBuildState.songsWritten;
        if (!diskKeepsReserve(files)) {
            return WALK_DISK_FULL;
        }
        if (cacheBuildState.songsWritten >= songTable.songLimit) {
            return WALK_SONG_LIMIT;
        }
    }
    return WALK_DONE;
}

int walkSubdirectories(std::string_view directory, std::string_view pattern,
                       std::uint8_t attributes, const WalkFiles& files) {
    const std::string dir(directory);
    dos::FindData found;
    for (int more = dos::findFirst(dir + "*.*", dos::ATTR_DIRECTORY, found); more == 0;
         more = dos::findNext(found)) {
        if ((found.attrib & dos::ATTR_DIRECTORY) == 0 || found.name.starts_with('.')) {
            continue;
        }
        const int result =
            walkDirectory(dir + found.name + "\\", pattern, attributes, files.pathFile,
                          files.recordFile, files.driveNumber, files.observer);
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

int walkDrives(std::string_view driveLetters, const WalkFiles& files) {
    for (const char letter : driveLetters) {
        if (cacheBuildState.songsWritten >= songTable.songLimit) {
            break;
        }
        const std::string root = std::string(1, letter) + ":\\";
        const int result = walkDirectory(root, "*.*", WALK_ATTRIBUTES, files.pathFile,
                                         files.recordFile, files.driveNumber, files.observer);
        if (result == WALK_SONG_LIMIT || result == WALK_DISK_FULL) {
            return result;
        }
    }
    return WALK_DONE;
}

// The pair is replaced as one: whatever fails, the old pair or the new pair
// stands, never one of each.
bool replaceCacheFiles(dos::DosFile* pathFile, dos::DosFile* recordFile) {
    if (!writeEndRecord(recordFile)) {
        dos::abandonWholeFile(pathFile);
        dos::abandonWholeFile(recordFile);
        return false;
    }
    dos::DosFile* const pair[] = {recordFile, pathFile};
    return dos::commitWholeFiles(pair) == 0;
}

int writeCacheFiles(std::string_view driveLetters, const std::string& cacheDir,
                    CacheBuildObserver& observer) {
    dos::DosFile* pathFile = dos::openWholeFile(cacheDir + PATH_FILE, "w");
    if (pathFile == nullptr) {
        return -1;
    }
    dos::DosFile* recordFile = dos::openWholeFile(cacheDir + RECORD_FILE, "wb");
    if (recordFile == nullptr) {
        dos::abandonWholeFile(pathFile);
        return -1;
    }
    cacheBuildState.songsWritten = 0;
    cacheBuildState.walked.clear();
    const int result = walkDrives(
        driveLetters, WalkFiles{pathFile, recordFile, driveNumberOf(cacheDir), observer});
    cacheBuildState.walked.clear();
    // The stop message waits for a key, and the program may end there (the
    // terminal gone, a signal): the songs written stand before it is shown.
    const bool replaced = replaceCacheFiles(pathFile, recordFile);
    if (result == WALK_SONG_LIMIT || result == WALK_DISK_FULL) {
        observer.walkStopped(result);
    }
    return replaced ? result : -1;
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
                  dos::DosFile* pathFile, dos::DosFile* recordFile, int driveNumber,
                  CacheBuildObserver& observer) {
    if (cacheBuildState.songsWritten >= songTable.songLimit) {
        return WALK_SONG_LIMIT;
    }
    // Each real directory once: links that meet again (a diamond of links
    // each doubling the ways down) would otherwise multiply the walk.
    const std::optional<dos::FileIdentity> identity = dos::identityOf(directory);
    if (identity && !cacheBuildState.walked.insert(*identity).second) {
        return WALK_DONE;
    }
    observer.directoryEntered(directory, pattern);
    const WalkFiles files{pathFile, recordFile, driveNumber, observer};
    int result = walkOwnFiles(directory, pattern, attributes, files);
    if (result == WALK_DONE) {
        result = walkSubdirectories(directory, pattern, attributes, files);
    }
    dos::forgetDirectory(directory);
    return result;
}

int buildCache(std::string_view driveLetters, CacheBuildObserver& observer) {
    return writeCacheFiles(driveLetters, cacheDirectory(), observer);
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
