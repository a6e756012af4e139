// Whole-file writes: a hidden temporary beside the target, created
// exclusively, written through an ordinary stream, synced, and renamed over
// the target, whose directory is synced then. Every host call goes through
// the file seam; whatever fails, the temporary goes and the target keeps its
// bytes. A temporary's name carries its writer's process id, so that one
// left by a killed writer is known as such and removed by a later listing.
#include "platform/dos/dos_state.h"
#include "platform/dos/file_seam.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orventa::dos {
namespace {

constexpr int TEMP_NAME_TRIES = 100;
constexpr std::string_view TEMP_PREFIX = ".orventa-";
constexpr std::string_view TEMP_SUFFIX = ".tmp";
constexpr std::string_view ASIDE_SUFFIX = ".old";

unsigned tempCounter = 0;

// A dot-file: find-first leaves it out unless asked for hidden entries, so
// no listing or walk shows it while it is written. An old target moved aside
// ends in ".old" instead: while the new file is not yet in its place it is
// the only copy, so no listing ever removes it.
std::string tempNameOf(const std::string& hostDir, std::string_view suffix = TEMP_SUFFIX) {
    char name[48];
    std::snprintf(name, sizeof name, "%s%ld-%u%s", TEMP_PREFIX.data(), static_cast<long>(getpid()),
                  tempCounter++, suffix.data());
    return joinHost(hostDir, name);
}

// The temporary's descriptor, its path in tempPath; -1 when none could be made.
int createTemp(const std::string& hostDir, std::string& tempPath) {
    for (int i = 0; i < TEMP_NAME_TRIES; ++i) {
        tempPath = tempNameOf(hostDir);
        int fd = fileSeam().createHost(tempPath.c_str(), 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool textModeOf(const char* mode, bool& text) {
    if (mode == nullptr || mode[0] != 'w' || (mode[1] != '\0' && mode[2] != '\0')) {
        return false;
    }
    if (mode[1] != '\0' && mode[1] != 't' && mode[1] != 'b') {
        return false;
    }
    text = mode[1] != 'b';
    return true;
}

// A target the host no longer has where the cache said is looked up again
// against fresh listings once.
int openTempFor(std::string_view dosPath, Resolved& target, std::string& tempPath) {
    for (bool fresh : {false, true}) {
        auto r = resolvePath(dosPath, LastComponent::MayBeMissing, fresh);
        if (!r) {
            return -1;
        }
        if (r->isDirectory() || !mayChange(*r)) {
            errno = EACCES;
            return -1;
        }
        target = std::move(*r);
        int fd = createTemp(target.hostDir, tempPath);
        if (fd >= 0 || errno != ENOENT) {
            return fd;
        }
    }
    return -1;
}

// The rename stands whatever the sync of its directory gives: the target
// holds the new bytes either way, and the sync only makes the new name outlast
// a power cut.
void syncDirectoryOf(const DosFile& file) {
    fileSeam().syncDirHost(file.hostDir.c_str());
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void dropStream(DosFile* file, bool closed) {
    if (!closed) {
        fileSeam().closeHost(file->fd);
    }
    fileSeam().deleteHost(file->wholeTemp.c_str());
    forgetListing(file->hostDir);
    delete file;
}

// The old target moved to a hidden name beside it, kept until the new files
// are all in place. The name in aside; empty when there was no old target.
// false when the old target is there but could not be moved.
bool moveAside(const DosFile& file, std::string& aside) {
    for (int i = 0; i < TEMP_NAME_TRIES; ++i) {
        aside = tempNameOf(file.hostDir, ASIDE_SUFFIX);
        if (fileSeam().renameHost(file.wholeTarget.c_str(), aside.c_str()) == 0) {
            return true;
        }
        if (errno == ENOENT) {
            aside.clear();
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    aside.clear();
    return false;
}

// Writes out, syncs and closes every stream; false when any of it failed.
bool finishStreams(std::span<DosFile* const> files) {
    bool ok = true;
    for (DosFile* file : files) {
        ok = syncWholeFile(file) == 0 && ok;
    }
    for (DosFile* file : files) {
        ok = fileSeam().closeHost(file->fd) == 0 && ok;
    }
    return ok;
}

// Puts the new files in place over the old ones moved aside; on a failure
// every target gets its old file back (or none, where none stood).
bool placeTogether(std::span<DosFile* const> files, std::vector<std::string>& asides) {
    std::size_t moved = 0;
    while (moved < files.size() && moveAside(*files[moved], asides[moved])) {
        ++moved;
    }
    std::size_t placed = 0;
    while (moved == files.size() && placed < files.size() &&
           fileSeam().replaceHost(files[placed]->wholeTemp.c_str(),
                                  files[placed]->wholeTarget.c_str()) == 0) {
        ++placed;
    }
    if (placed == files.size()) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (std::none_of(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(i),
                             [&](const DosFile* earlier) {
                                 return earlier->hostDir == files[i]->hostDir;
                             })) {
                syncDirectoryOf(*files[i]);
            }
        }
        return true;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const char* target = files[i]->wholeTarget.c_str();
        if (i >= placed) {
            fileSeam().deleteHost(files[i]->wholeTemp.c_str());
        } else if (asides[i].empty()) {
            fileSeam().deleteHost(target);
        }
        if (i < moved && !asides[i].empty()) {
            fileSeam().replaceHost(asides[i].c_str(), target);
        }
        asides[i].clear();
    }
    return false;
}

} // namespace

DosFile* openWholeFile(std::string_view dosPath, const char* mode) {
    bool text = false;
    if (!textModeOf(mode, text)) {
        return nullptr;
    }
    Resolved target;
    std::string tempPath;
    int fd = openTempFor(dosPath, target, tempPath);
    if (fd < 0) {
        return nullptr;
    }
    // A replaced file keeps who may read it.
    struct stat st;
    if (target.entry && stat(target.hostPath.c_str(), &st) == 0) {
        fchmod(fd, st.st_mode & 07777);
    }
    forgetListing(target.hostDir);
    DosFile* file = newWriteStream(fd, text, target.hostDir);
    file->wholeTemp = std::move(tempPath);
    file->wholeTarget = std::move(target.hostPath);
    return file;
}

int takePermissionsOf(DosFile* file, std::string_view modelDosPath) {
    auto model = resolvePath(modelDosPath, LastComponent::MustExist);
    struct stat st;
    if (file == nullptr || !model || stat(model->hostPath.c_str(), &st) != 0 ||
        fchmod(file->fd, st.st_mode & 0777) != 0) {
        return -1;
    }
    return 0;
}

int syncWholeFile(DosFile* file) {
    if (file == nullptr || file->error || !flushWrites(file) ||
        fileSeam().syncHost(file->fd) != 0) {
        if (file != nullptr) {
            file->error = true;
        }
        return -1;
    }
    return 0;
}

int commitWholeFile(DosFile* file) {
    if (file == nullptr) {
        return -1;
    }
    const bool ok = syncWholeFile(file) == 0;
    const bool closed = fileSeam().closeHost(file->fd) == 0;
    if (!ok || !closed ||
        fileSeam().replaceHost(file->wholeTemp.c_str(), file->wholeTarget.c_str()) != 0) {
        dropStream(file, true);
        return -1;
    }
    syncDirectoryOf(*file);
    forgetListing(file->hostDir);
    delete file;
    return 0;
}

int commitWholeFiles(std::span<DosFile* const> files) {
    if (std::find(files.begin(), files.end(), nullptr) != files.end()) {
        for (DosFile* file : files) {
            abandonWholeFile(file);
        }
        return -1;
    }
    if (!finishStreams(files)) {
        for (DosFile* file : files) {
            dropStream(file, true);
        }
        return -1;
    }
    std::vector<std::string> asides(files.size());
    const bool placed = placeTogether(files, asides);
    // A leftover of the old files is a hidden name, never a loss: the new
    // files stand in place all the same.
    for (const std::string& aside : asides) {
        if (!aside.empty()) {
            fileSeam().deleteHost(aside.c_str());
        }
    }
    for (DosFile* file : files) {
        forgetListing(file->hostDir);
        delete file;
    }
    return placed ? 0 : -1;
}

bool isOrphanedTemp(std::string_view hostName) {
    if (!hostName.starts_with(TEMP_PREFIX) || !hostName.ends_with(TEMP_SUFFIX)) {
        return false;
    }
    std::string_view id = hostName.substr(TEMP_PREFIX.size());
    id.remove_suffix(TEMP_SUFFIX.size());
    std::size_t dash = id.find('-');
    if (dash == std::string_view::npos || !allDigits(id.substr(0, dash)) ||
        !allDigits(id.substr(dash + 1)) || dash > 9) {
        return false;
    }
    const auto pid = static_cast<pid_t>(std::stol(std::string(id.substr(0, dash))));
    // A process that exists, of any user, may still be writing.
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

void abandonWholeFile(DosFile* file) {
    if (file != nullptr) {
        dropStream(file, false);
    }
}

} // namespace orventa::dos
