// All-drive mode: the catalogue cache files ORVETMP1.DTA (one path a line,
// DOS text) and ORVETMP2.DTA (79-byte records and an end record), built by
// walking every drive and read back into the song table.
#pragma once

#include "catalogue/song_table.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::dos {
struct DosFile;
struct FileIdentity;
} // namespace orventa::dos

namespace orventa {

constexpr int WALK_DONE = 0;
constexpr int WALK_SONG_LIMIT = 1;
constexpr int WALK_DISK_FULL = 2;

// The directory of the cache files: RUVEZEV (as the DOS layer hands it),
// else songTable.startDir; always ending in a backslash.
std::string cacheDirectory();

// What a build tells the one who shows it: each directory as the walk
// enters it (with the pattern it searches there), and a stop of the walk at
// the song limit or for want of disk space, as it happens, before the files
// are finished. The catalogue shows nothing itself.
class CacheBuildObserver {
  public:
    virtual ~CacheBuildObserver() = default;
    virtual void directoryEntered(std::string_view /*directory*/, std::string_view /*pattern*/) {}
    // WALK_SONG_LIMIT or WALK_DISK_FULL, told once the files written stand.
    virtual void walkStopped(int /*reason*/) {}
};

// Walks the root of every drive of driveLetters ("ACD": DOS's drive list in
// its order) while fewer than songLimit songs are written, writing both cache
// files and telling the observer of its progress and its stop. The files end
// with the end record. Both are written whole beside the old ones and
// replace them as one pair: whatever fails, the old pair or the new pair
// stands, never one of each and never none. Returns WALK_DONE,
// WALK_SONG_LIMIT or WALK_DISK_FULL, or -1 when a cache file could not be
// created or replaced (the old pair kept). formatFilter is not applied.
int buildCache(std::string_view driveLetters, CacheBuildObserver& observer);

// The build under way: the number of songs written (walkDirectory stops at
// songTable.songLimit) and the directories it has entered, each real
// directory once however many links lead to it.
struct CacheBuildState {
    int songsWritten = 0;
    std::set<dos::FileIdentity> walked;
};
extern CacheBuildState cacheBuildState;

// One directory (ending in a backslash) and then its subdirectories, depth
// first in directory order, skipping names that begin with a dot and any
// directory the build has entered before (a link to an ancestor, or a second
// way to the same directory), while a link to elsewhere is followed: each
// song file's path, under the first path that reached its directory, as a
// line of pathFile and its record to recordFile. Tells the observer of each
// directory entered. A directory's cached listing goes once it is walked.
// Returns WALK_SONG_LIMIT as soon as songLimit songs are written,
// WALK_DISK_FULL when a write failed or, after a song, the cache drive
// (driveNumber, 1 = A:, 0 = current) could not take what the files still
// hold and keep 1024 bytes and a cluster for each file; else WALK_DONE.
int walkDirectory(std::string_view directory, std::string_view pattern, std::uint8_t attributes,
                  dos::DosFile* pathFile, dos::DosFile* recordFile, int driveNumber,
                  CacheBuildObserver& observer);

// Reads the cache files into the table, keeping the records whose kind
// passes formatFilter (the option record's filter, handed in by the caller);
// record n always goes with line n. Loads only whole records and stops at
// the end record, the end of either file or songLimit. The first load
// allocates all 1201 records, later loads reuse them. When either file does
// not open the table is left as it was and -1 is returned; else the number of
// songs read (= loadCount = viewCount). A loaded record's texts are as safe
// for the list as a classified file's: the title cut to 32 bytes and padded,
// no lone lead byte at the end of the file name, and a date and time of
// another shape than formatDateTime's left empty; records the build wrote
// load byte for byte. Marks, orderMode and the status line are the caller's,
// as for scanDirectory.
int loadCache(FormatKind formatFilter);

// Free space of the drive (1 = A:) in bytes, saturated at 32 bits; 0 when
// the drive is unknown or not ready.
std::uint32_t freeBytesOnDrive(int driveNumber);

} // namespace orventa
