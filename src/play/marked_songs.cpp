// The marked songs as files on the drives.
#include "play/marked_songs.h"

#include "catalogue/song_table.h"
#include "listview/marks.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"

namespace orventa {

namespace {

// The drive is ready and the file still opens for reading.
bool isReachable(const std::string& path) {
    // Asked before the open, so that no file is opened on a drive that is not ready.
    if (dos::driveStatus(path) == dos::DRIVE_NOT_READY) {
        return false;
    }
    dos::DosFile* file = dos::openFile(path, "rb");
    if (file == nullptr) {
        return false;
    }
    dos::closeFile(file);
    return true;
}

} // namespace

bool SongFile::isBatch() const {
    if (ext.size() != 4 || ext[0] != '.') {
        return false;
    }
    // The size test above keeps ext[i + 1] in range: ".bat" passes it, ".BA" and an empty
    // extension do not.
    constexpr char BAT[] = "BAT";
    for (int i = 0; i < 3; ++i) {
        if (codepage::upperAscii(ext[i + 1]) != BAT[i]) {
            return false;
        }
    }
    return true;
}

// Looks at the marks alone and opens no file, so it can be true while markedSongFiles returns an
// empty list.
bool anySongMarked() {
    for (int i = 0; i < songTable.viewCount; ++i) {
        if (isMarked(i) != 0) {
            return true;
        }
    }
    return false;
}

std::vector<SongFile> markedSongFiles() {
    std::vector<SongFile> songs;
    for (int i = 0; i < songTable.viewCount; ++i) {
        if (isMarked(i) == 0) {
            continue;
        }
        const std::string& path = songTable.viewTable[i]->path;
        if (!isReachable(path)) {
            continue;
        }
        // SongFile holds strings of its own, so the result stays valid when the song table changes
        // later.
        codepage::PathParts parts = codepage::splitPath(path);
        songs.push_back({std::string(parts.drive), std::string(parts.dir), std::string(parts.name),
                         std::string(parts.ext)});
    }
    return songs;
}

} // namespace orventa
