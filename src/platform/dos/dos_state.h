// The DOS layer's one state instance and the internals its topics share: the
// drive table, the current directory of each drive, the directory cache and
// the resolution of DOS paths to host paths. Not for use outside the layer.
#pragma once

#include "platform/dos/dos.h"

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace orventa::dos {

// One host entry as DOS sees it.
struct DirEntry {
    std::string hostName; // as the host has it (UTF-8, or raw Shift-JIS bytes)
    std::string dosName;  // the 8.3 name or alias, Shift-JIS, upper-case ASCII
    std::string fcb;      // dosName in the 11-byte form that patterns match
    uint64_t dosKey = 0;  // dosName's first eight bytes as one number, for lookups
    ino_t inode = 0;      // that the listing of a directory entry must have
    uint8_t attrib = 0;
    uint16_t wrTime = 0;
    uint16_t wrDate = 0;
    uint32_t size = 0;
};

// One cached host directory: its entries in directory order (by host name).
struct DirListing {
    timespec mtime{};
    ino_t inode = 0;
    uint16_t wrTime = 0; // of the directory itself, for "."
    uint16_t wrDate = 0;
    uint16_t parentTime = 0; // for ".."
    uint16_t parentDate = 0;
    std::vector<DirEntry> entries;
    std::vector<uint32_t> byDosName;   // indices of entries, ordered by dosName
    mutable std::size_t lastFound = 0; // place in byDosName of the last name found
    uint64_t lastUse = 0;

    const DirEntry* find(const std::string& dosName) const;
    const DirEntry* findHostName(const std::string& hostName) const;
};

// The directory that files were last opened in, held open so that the next
// opens there walk no path. It stands for the listing of that host directory
// with that inode, and is let go when the host has another directory there.
class HeldDirectory {
  public:
    HeldDirectory() = default;
    HeldDirectory(HeldDirectory&& other) noexcept;
    HeldDirectory& operator=(HeldDirectory&& other) noexcept;
    ~HeldDirectory();

    // A descriptor of hostDir while it is the directory of that inode; -1
    // when it is not (or cannot be opened).
    int descriptor(const std::string& hostDir, ino_t inode);

  private:
    void release();

    std::string hostDir_;
    ino_t inode_ = 0;
    int fd_ = -1;
};

// A DOS path resolved to the host (resolvePath below).
struct Resolved {
    int drive = 0;
    std::vector<std::string> components; // canonical DOS names below the root
    std::string hostPath;
    std::string hostDir;           // host directory holding the last component
    ino_t dirInode = 0;            // of hostDir's listing
    std::optional<DirEntry> entry; // none for a root or a missing last component
    bool isRoot() const { return components.empty(); }
    bool isDirectory() const { return isRoot() || (entry && (entry->attrib & ATTR_DIRECTORY)); }
};

struct Drive {
    bool mounted = false;
    std::string hostRoot;
    bool removable = false;
    std::vector<std::string> cwd; // DOS names of the current directory's components
};

// Entries the cache keeps at most, over all its listings (the one in use is
// always kept).
constexpr std::size_t CACHE_ENTRY_LIMIT = 200000;

struct DosState {
    Drive drives[DRIVE_COUNT];
    int currentDrive = 0;
    std::unordered_map<std::string, std::unique_ptr<DirListing>> dirCache;
    std::size_t cachedEntries = 0;
    std::size_t cacheEntryLimit = CACHE_ENTRY_LIMIT;
    uint64_t useClock = 0;
    std::size_t listingsRead = 0; // host directory listings made, for tests and benchmarks
    HeldDirectory heldDirectory;
    // Resolutions of stream calls are made here, so that file after file of
    // a scan reuses the same buffers. Its holder must not resolve again.
    Resolved scratch;
};
DosState& dosState();

// ---- Directory cache (dir_cache.cpp) ----

// The listing of a host directory: the cached one when it is cached (and,
// with validate, its directory is unchanged), else a new one. nullptr when
// the directory cannot be read.
const DirListing* directoryListing(const std::string& hostDir, bool validate);
// Forgets one cached directory, after the system changed it.
void forgetListing(const std::string& hostDir);

// Whether DOS would see a host entry as writable (not read-only).
bool hostWritable(const struct stat& st);

// DOS packed date and time of a local time stamp, clamped to 1980..2107.
void packDosTime(std::time_t when, uint16_t& wrTime, uint16_t& wrDate);

// ---- Files (file_stream.cpp, whole_file.cpp) ----

struct DosFile {
    int fd = -1;
    bool text = false;
    bool canRead = false;
    bool canWrite = false;
    bool written = false;
    std::string hostDir;
    enum class Use { Idle, Reading, Writing } use = Use::Idle;
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    std::size_t pos = 0;
    std::size_t len = 0;
    bool eof = false;
    bool ctrlZ = false;
    bool error = false;
    bool readBefore = false; // by readFile
    // Of a whole-file stream: the temporary it writes and the target that
    // the temporary replaces on commit.
    std::string wholeTemp;
    std::string wholeTarget;
};

// A write to a read-only file or a write-protected drive is refused as DOS
// refuses it, before the host is asked.
bool mayChange(const Resolved& r);

// Writes out the stream's buffer; false (and the error sticks) when the host
// took less.
bool flushWrites(DosFile* f);

// Whether a host name is a whole-file temporary whose writer is gone (a
// process killed while it wrote), which a listing removes.
bool isOrphanedTemp(std::string_view hostName);

// A write-only stream on a descriptor the caller opened; hostDir is the
// directory whose listing a write makes stale.
DosFile* newWriteStream(int fd, bool text, std::string hostDir);

// A stream on a host file that lies on no drive, opened with a reading mode;
// nullptr for a mode that writes or a file that does not open.
DosFile* openHostForReading(const std::string& hostPath, const char* mode);

// ---- Paths (dos_path.cpp) ----

enum class LastComponent { MustExist, MayBeMissing };

// Resolves a DOS path (absolute or relative to its drive's current
// directory). A missing last component is given the host name of its DOS
// name. With validateAll every directory on the way is checked against the
// host, as after a host call failed with ENOENT.
std::optional<Resolved> resolvePath(std::string_view dosPath, LastComponent last,
                                    bool validateAll = false);
// resolvePath into r, reusing its buffers; false where resolvePath has none
// (r is then not valid).
bool resolveInto(Resolved& r, std::string_view dosPath, LastComponent last, bool validateAll);

std::string joinHost(const std::string& dir, const std::string& name);
// joinHost in place, for a path built one component at a time.
void appendHost(std::string& path, const std::string& name);

// A removable drive whose root is missing is not ready; one whose root is
// not writable is write-protected.
bool driveReady(int drive);
bool driveWritable(int drive);

} // namespace orventa::dos
