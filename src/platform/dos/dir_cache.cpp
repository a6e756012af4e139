// The directory cache: each host directory is listed once, sorted by host
// name, with the DOS names, attributes and DOS time stamps of its entries.
// A listing is trusted until a caller validates it against the directory's
// modification time, or until the system itself changes the directory.
#include "platform/dos/dos_state.h"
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

bool inGroups(gid_t gid) {
    if (gid == getegid()) {
        return true;
    }
    gid_t groups[256];
    int n = getgroups(256, groups);
    return std::find(groups, groups + std::max(n, 0), gid) != groups + std::max(n, 0);
}

} // namespace

// The superuser counts as able to write only where some write bit is set, so
// that DOS shows a file made read-only as read-only to everybody.
bool hostWritable(const struct stat& st) {
    uid_t uid = geteuid();
    if (uid == 0) {
        return (st.st_mode & 0222) != 0;
    }
    if (st.st_uid == uid) {
        return (st.st_mode & S_IWUSR) != 0;
    }
    if (inGroups(st.st_gid)) {
        return (st.st_mode & S_IWGRP) != 0;
    }
    return (st.st_mode & S_IWOTH) != 0;
}

namespace {

uint8_t attributesOf(const std::string& hostName, const struct stat& st) {
    uint8_t attrib = S_ISDIR(st.st_mode) ? ATTR_DIRECTORY : ATTR_ARCHIVE;
    if (!hostWritable(st)) {
        attrib |= ATTR_READONLY;
    }
    if (hostName.front() == '.') {
        attrib |= ATTR_HIDDEN;
    }
    return attrib;
}

std::unique_ptr<DirListing> readListing(const std::string& hostDir, const struct stat& dirStat) {
    DIR* dir = opendir(hostDir.c_str());
    if (dir == nullptr) {
        return nullptr;
    }
    ++dosState().listingsRead;
    tzset();
    struct Found {
        std::string name;
        struct stat st;
    };
    std::vector<Found> found;
    int dfd = dirfd(dir);
    while (dirent* d = readdir(dir)) {
        std::string_view name = d->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        Found f{std::string(name), {}};
        // Entries that vanish meanwhile, dangling links and devices are not files to DOS.
        if (fstatat(dfd, d->d_name, &f.st, 0) != 0 ||
            !(S_ISREG(f.st.st_mode) || S_ISDIR(f.st.st_mode))) {
            continue;
        }
        found.push_back(std::move(f));
    }
    closedir(dir);
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.name < b.name; });

    std::vector<std::string> hostNames;
    hostNames.reserve(found.size());
    for (const auto& f : found) {
        hostNames.push_back(f.name);
    }
    std::vector<std::string> dosNames = assignShortNames(hostNames);

    auto listing = std::make_unique<DirListing>();
    listing->mtime = dirStat.st_mtim;
    listing->inode = dirStat.st_ino;
    packDosTime(dirStat.st_mtime, listing->wrTime, listing->wrDate);
    struct stat parent;
    if (stat(joinHost(hostDir, "..").c_str(), &parent) == 0) {
        packDosTime(parent.st_mtime, listing->parentTime, listing->parentDate);
    }
    listing->entries.reserve(found.size());
    listing->byDosName.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        DirEntry e;
        e.hostName = std::move(found[i].name);
        e.dosName = std::move(dosNames[i]);
        e.fcb = fcbName(e.dosName);
        e.attrib = attributesOf(e.hostName, found[i].st);
        packDosTime(found[i].st.st_mtime, e.wrTime, e.wrDate);
        auto size = found[i].st.st_size;
        e.size = (e.attrib & ATTR_DIRECTORY) ? 0
                 : size > 0xFFFFFFFF         ? 0xFFFFFFFFu
                                             : static_cast<uint32_t>(size);
        listing->byDosName.emplace(e.dosName, i);
        listing->entries.push_back(std::move(e));
    }
    return listing;
}

} // namespace

const DirEntry* DirListing::find(const std::string& dosName) const {
    auto it = byDosName.find(dosName);
    return it == byDosName.end() ? nullptr : &entries[it->second];
}

const DirEntry* DirListing::findHostName(const std::string& hostName) const {
    auto it = std::lower_bound(
        entries.begin(), entries.end(), hostName,
        [](const DirEntry& e, const std::string& name) { return e.hostName < name; });
    return it != entries.end() && it->hostName == hostName ? &*it : nullptr;
}

const DirListing* directoryListing(const std::string& hostDir, bool validate) {
    auto& cache = dosState().dirCache;
    auto it = cache.find(hostDir);
    if (it != cache.end() && !validate) {
        return it->second.get();
    }
    struct stat st;
    if (stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (it != cache.end()) {
            cache.erase(it);
        }
        return nullptr;
    }
    if (it != cache.end() && sameTime(it->second->mtime, st.st_mtim) &&
        it->second->inode == st.st_ino) {
        return it->second.get();
    }
    auto listing = readListing(hostDir, st);
    if (listing == nullptr) {
        if (it != cache.end()) {
            cache.erase(it);
        }
        return nullptr;
    }
    auto& slot = cache[hostDir];
    slot = std::move(listing);
    return slot.get();
}

void forgetListing(const std::string& hostDir) {
    dosState().dirCache.erase(hostDir);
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
