// The song file and its backup replaced through the whole-file writer of the
// DOS layer: the backup first, so that a song that changed always has its
// previous bytes beside it.
#include "fileutil/song_rewrite.h"

#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"

namespace orventa {

namespace {

// Reads a song whole into memory and later replaces it together with its backup. The replacement
// opens, fills and syncs both files before it commits either, so a failure up to that point only
// has to abandon the handles that are open.
constexpr std::size_t READ_CHUNK = 64 * 1024;

bool writeAll(dos::DosFile* file, std::string_view bytes) {
    return dos::writeFile(bytes.data(), bytes.size(), file) == bytes.size();
}

} // namespace

int readSongFile(std::string_view dosPath, std::string& bytes) {
    dos::DosFile* file = dos::openFile(dosPath, "rb");
    if (file == nullptr) {
        return SONG_NOT_OPENED;
    }
    bytes.clear();
    std::size_t got = 0;
    do {
        bytes.resize(bytes.size() + READ_CHUNK);
        got = dos::readFile(bytes.data() + bytes.size() - READ_CHUNK, READ_CHUNK, file);
        bytes.resize(bytes.size() - READ_CHUNK + got);
    } while (got == READ_CHUNK && bytes.size() <= REWRITTEN_SONG_BYTES_MAX);
    const bool failed = dos::hasError(file);
    dos::closeFile(file);
    if (failed) {
        return SONG_READ_FAILED;
    }
    return bytes.size() > REWRITTEN_SONG_BYTES_MAX ? SONG_TOO_LARGE : SONG_READ;
}

std::string backupPathOf(std::string_view songPath) {
    const codepage::PathParts parts = codepage::splitPath(songPath);
    return std::string(parts.drive).append(parts.dir).append(parts.name).append(".BAK");
}

int replaceSongFile(std::string_view songPath, std::string_view oldBytes,
                    std::string_view newBytes) {
    dos::DosFile* song = dos::openWholeFile(songPath, "wb");
    if (song == nullptr) {
        return -1;
    }
    dos::DosFile* backup = dos::openWholeFile(backupPathOf(songPath), "wb");
    if (backup == nullptr) {
        dos::abandonWholeFile(song);
        return -1;
    }
    // The old bytes are the song's: the backup is read by whom the song is.
    if (dos::takePermissionsOf(backup, songPath) != 0) {
        dos::abandonWholeFile(backup);
        dos::abandonWholeFile(song);
        return -1;
    }
    if (!writeAll(song, newBytes) || !writeAll(backup, oldBytes) || dos::syncWholeFile(song) != 0 ||
        dos::syncWholeFile(backup) != 0) {
        dos::abandonWholeFile(backup);
        dos::abandonWholeFile(song);
        return -1;
    }
    if (dos::commitWholeFile(backup) != 0) {
        dos::abandonWholeFile(song);
        return -1;
    }
    return dos::commitWholeFile(song) == 0 ? 0 : -1;
}

} // namespace orventa
