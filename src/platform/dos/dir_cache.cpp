// The directory cache: each host directory is listed once, sorted by host
// name, with the DOS names, attributes and DOS time stamps of its entries.
// A listing is trusted until a caller validates it against the directory's
// modification time, or until the system itself changes the directory.
// Listing a directory removes the temporaries of whole-file writers that were
// killed: the next title change, cache build or start there finds none.
#include "platform/dos/dos_state.h"
#include "platform/dos/file_seam.h"
#include "platform/dos/short_names.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orventa::dos {
namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Who we are, taken once: asking per entry would cost a system call each.
struct Credentials {
    uid_t uid = geteuid();
    gid_t gid = getegid();
    std::vector<gid_t> groups = supplementaryGroups();

    static std::vector<gid_t> supplementaryGroups() {
        int n = getgroups(0, nullptr);
        std::vector<gid_t> list(n > 0 ? static_cast<std::size_t>(n) : 0);
        n = list.empty() ? 0 : getgroups(static_cast<int>(list.size()), list.data());
        list.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return list;
    }
    bool inGroup(gid_t g) const {
        return g == gid || std::find(groups.begin(), groups.end(), g) != groups.end();
    }
};

const Credentials& credentials() {
    static const Credentials ours;
    return ours;
}

} // namespace

// The superuser counts as able to write only where some write bit is set, so
// that DOS shows a file made read-only as read-only to everybody.
bool hostWritable(const struct stat& st) {
    const Credentials& us = credentials();
    if (us.uid == 0) {
        return (st.st_mode & 0222) != 0;
    }
    if (st.st_uid == us.uid) {
        return (st.st_mode & S_IWUSR) != 0;
    }
    if (us.inGroup(st.st_gid)) {
        return (st.st_mode & S_IWGRP) != 0;
    }
    return (st.st_mode & S_IWOTH) != 0;
}

namespace {

uint8_t attributesOf(std::string_view hostName, const struct stat& st) {
    uint8_t attrib = S_ISDIR(st.st_mode) ? ATTR_DIRECTORY : ATTR_ARCHIVE;
    if (!hostWritable(st)) {
        attrib |= ATTR_READONLY;
    }
    if (hostName.front() == '.') {
        attrib |= ATTR_HIDDEN;
    }
    return attrib;
}

// DOS times of one listing's entries. Entries of a directory often share a
// time stamp (copied or unpacked together), so the last conversion is kept.
class ListingClock {
  public:
    void pack(std::time_t when, uint16_t& wrTime, uint16_t& wrDate) {
        if (!known_ || when != when_) {
            packDosTime(when, time_, date_);
            when_ = when;
            known_ = true;
        }
        wrTime = time_;
        wrDate = date_;
    }

  private:
    bool known_ = false;
    std::time_t when_ = 0;
    uint16_t time_ = 0;
    uint16_t date_ = 0;
};

// What a listing keeps of an entry's status: far smaller than the whole
// status, so the entries of a large directory move little while they grow.
struct Found {
    std::string name;
    std::time_t mtime = 0;
    ino_t inode = 0;
    uint32_t size = 0;
    uint8_t attrib = 0;
};

// The host entries that DOS sees as files, in readdir order; the parent's
// status comes through the same descriptor, so no path is walked again.
bool readEntries(const std::string& hostDir, std::vector<Found>& found, struct stat& parent,
                 bool& parentKnown) {
    DIR* dir = opendir(hostDir.c_str());
    if (dir == nullptr) {
        return false;
    }
    int dfd = dirfd(dir);
    parentKnown = fstatat(dfd, "..", &parent, 0) == 0;
    found.reserve(256);
    while (dirent* d = readdir(dir)) {
        std::string_view name = d->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        if (name[0] == '.' && isOrphanedTemp(name) &&
            fileSeam().deleteHost(joinHost(hostDir, d->d_name).c_str()) == 0) {
            continue;
        }
        struct stat st;
        // Entries that vanish meanwhile, dangling links and devices are not files to DOS.
        if (fstatat(dfd, d->d_name, &st, 0) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
            continue;
        }
        Found& f = found.emplace_back();
        f.name = name;
        f.attrib = attributesOf(name, st);
        f.mtime = st.st_mtime;
        f.inode = st.st_ino;
        f.size = (f.attrib & ATTR_DIRECTORY) ? 0
                 : st.st_size > 0xFFFFFFFF   ? 0xFFFFFFFFu
                                             : static_cast<uint32_t>(st.st_size);
    }
    closedir(dir);
    return true;
}

// A name's first eight bytes as one number, which orders names as their
// bytes do (no host or DOS name holds a NUL): most comparisons end there.
uint64_t prefixKey(std::string_view name) {
    uint64_t key = 0;
    for (std::size_t i = 0; i < sizeof key; ++i) {
        key = (key << 8) | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    }
    return key;
}

// The bytes that every name read begins with. Names of one folder often share
// a long beginning (LONGNAME_00001.MID ...); keys taken after it still tell
// the names apart, where keys of their first bytes would all be equal and
// every comparison would go to the names themselves.
std::size_t sharedBeginning(const std::vector<Found>& found) {
    if (found.empty()) {
        return 0;
    }
    std::string_view first = found.front().name;
    std::size_t shared = first.size();
    for (const Found& f : found) {
        std::size_t k = 0;
        while (k < shared && k < f.name.size() && f.name[k] == first[k]) {
            ++k;
        }
        shared = k;
    }
    return shared;
}

struct SortKey {
    uint64_t prefix;
    uint32_t index; // into the entries as read
};

// The indices of entries ordered by DOS name, for find.
void indexDosNames(DirListing& listing) {
    const std::vector<DirEntry>& entries = listing.entries;
    listing.byDosName.resize(entries.size());
    for (uint32_t i = 0; i < listing.byDosName.size(); ++i) {
        listing.byDosName[i] = i;
    }
    auto byName = [&](uint32_t a, uint32_t b) {
        return entries[a].dosKey != entries[b].dosKey ? entries[a].dosKey < entries[b].dosKey
                                                      : entries[a].dosName < entries[b].dosName;
    };
    if (!std::is_sorted(listing.byDosName.begin(), listing.byDosName.end(), byName)) {
        std::sort(listing.byDosName.begin(), listing.byDosName.end(), byName);
    }
}

std::unique_ptr<DirListing> readListing(const std::string& hostDir, const struct stat& dirStat) {
    std::vector<Found> found;
    struct stat parent;
    bool parentKnown = false;
    if (!readEntries(hostDir, found, parent, parentKnown)) {
        return nullptr;
    }
    ++dosState().listingsRead;
    tzset();
    // Sorted through keys and indices: the names stay where they are.
    const std::size_t shared = sharedBeginning(found);
    std::vector<SortKey> order;
    order.reserve(found.size());
    for (uint32_t i = 0; i < found.size(); ++i) {
        order.push_back({prefixKey(std::string_view(found[i].name).substr(shared)), i});
    }
    std::sort(order.begin(), order.end(), [&found](const SortKey& a, const SortKey& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix
                                    : found[a.index].name < found[b.index].name;
    });
    std::vector<std::string> hostNames;
    hostNames.reserve(order.size());
    for (const SortKey& key : order) {
        hostNames.push_back(std::move(found[key.index].name));
    }
    std::vector<std::string> dosNames = assignShortNames(hostNames);

    auto listing = std::make_unique<DirListing>();
    listing->mtime = dirStat.st_mtim;
    listing->inode = dirStat.st_ino;
    packDosTime(dirStat.st_mtime, listing->wrTime, listing->wrDate);
    if (parentKnown) {
        packDosTime(parent.st_mtime, listing->parentTime, listing->parentDate);
    }
    ListingClock clock;
    listing->entries.resize(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Found& f = found[order[i].index];
        DirEntry& e = listing->entries[i];
        e.hostName = std::move(hostNames[i]);
        e.dosName = std::move(dosNames[i]);
        e.fcb = fcbName(e.dosName);
        e.dosKey = prefixKey(e.dosName);
        e.attrib = f.attrib;
        e.inode = f.inode;
        clock.pack(f.mtime, e.wrTime, e.wrDate);
        e.size = f.size;
    }
    indexDosNames(*listing);
    return listing;
}

} // namespace

// A scan opens the files of a directory in the order it found them, so the
// name after the last one found is tried before any search.
const DirEntry* DirListing::find(const std::string& dosName) const {
    const std::size_t next = lastFound + 1;
    if (next < byDosName.size() && entries[byDosName[next]].dosName == dosName) {
        lastFound = next;
        return &entries[byDosName[next]];
    }
    const uint64_t key = prefixKey(dosName);
    auto it = std::lower_bound(byDosName.begin(), byDosName.end(), dosName,
                               [this, key](uint32_t i, const std::string& name) {
                                   const DirEntry& e = entries[i];
                                   return e.dosKey != key ? e.dosKey < key : e.dosName < name;
                               });
    if (it == byDosName.end() || entries[*it].dosName != dosName) {
        return nullptr;
    }
    lastFound = static_cast<std::size_t>(it - byDosName.begin());
    return &entries[*it];
}

const DirEntry* DirListing::findHostName(const std::string& hostName) const {
    auto it = std::lower_bound(
        entries.begin(), entries.end(), hostName,
        [](const DirEntry& e, const std::string& name) { return e.hostName < name; });
    return it != entries.end() && it->hostName == hostName ? &*it : nullptr;
}

namespace {

void dropListing(DosState& state, const std::string& hostDir) {
    auto it = state.dirCache.find(hostDir);
    if (it != state.dirCache.end()) {
        state.cachedEntries -= it->second->entries.size();
        state.dirCache.erase(it);
    }
}

// A walk over every drive would otherwise keep every directory of the host:
// past the limit the least recently used listings go, down to half of it.
void trimCache(DosState& state, const DirListing* keep) {
    if (state.cachedEntries <= state.cacheEntryLimit) {
        return;
    }
    std::vector<std::pair<uint64_t, std::string>> byUse;
    for (const auto& [dir, listing] : state.dirCache) {
        if (listing.get() != keep) {
            byUse.emplace_back(listing->lastUse, dir);
        }
    }
    std::sort(byUse.begin(), byUse.end());
    for (const auto& [use, dir] : byUse) {
        if (state.cachedEntries <= state.cacheEntryLimit / 2) {
            break;
        }
        dropListing(state, dir);
    }
}

} // namespace

const DirListing* directoryListing(const std::string& hostDir, bool validate) {
    DosState& state = dosState();
    auto it = state.dirCache.find(hostDir);
    if (it != state.dirCache.end() && !validate) {
        it->second->lastUse = ++state.useClock;
        return it->second.get();
    }
    struct stat st;
    if (stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        dropListing(state, hostDir);
        return nullptr;
    }
    if (it != state.dirCache.end() && sameTime(it->second->mtime, st.st_mtim) &&
        it->second->inode == st.st_ino) {
        it->second->lastUse = ++state.useClock;
        return it->second.get();
    }
    dropListing(state, hostDir);
    auto listing = readListing(hostDir, st);
    if (listing == nullptr) {
        return nullptr;
    }
    listing->lastUse = ++state.useClock;
    state.cachedEntries += listing->entries.size();
    const DirListing* fresh = listing.get();
    state.dirCache.emplace(hostDir, std::move(listing));
    trimCache(state, fresh);
    return fresh;
}

void forgetListing(const std::string& hostDir) {
    dropListing(dosState(), hostDir);
}

HeldDirectory::HeldDirectory(HeldDirectory&& other) noexcept
    : hostDir_(std::move(other.hostDir_)), inode_(other.inode_), fd_(other.fd_) {
    other.fd_ = -1;
}

HeldDirectory& HeldDirectory::operator=(HeldDirectory&& other) noexcept {
    if (this != &other) {
        release();
        hostDir_ = std::move(other.hostDir_);
        inode_ = other.inode_;
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

HeldDirectory::~HeldDirectory() {
    release();
}

void HeldDirectory::release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// The descriptor names the directory itself, not its path: a directory put
// in its place since the listing was read is not the one the listing shows.
int HeldDirectory::descriptor(const std::string& hostDir, ino_t inode) {
    if (fd_ >= 0 && inode_ == inode && hostDir_ == hostDir) {
        return fd_;
    }
    release();
    int fd = ::open(hostDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (fd < 0) {
        return -1;
    }
    if (fstat(fd, &st) != 0 || st.st_ino != inode) {
        ::close(fd);
        return -1;
    }
    hostDir_ = hostDir;
    inode_ = inode;
    fd_ = fd;
    return fd_;
}

void packDosTime(std::time_t when, uint16_t& wrTime, uint16_t& wrDate) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr || local.tm_year < 80) {
        wrTime = 0;
        wrDate = (1 << 5) | 1;
        return;
    }
    if (local.tm_year > 207) {
        wrTime = (23 << 11) | (59 << 5) | 29;
        wrDate = (127 << 9) | (12 << 5) | 31;
        return;
    }
    wrTime =
        static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    wrDate = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                   local.tm_mday);
}

} // namespace orventa::dos
