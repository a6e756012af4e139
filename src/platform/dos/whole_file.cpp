// Whole-file writes: a hidden temporary beside the target, created
// exclusively, written through an ordinary stream, synced, and renamed over
// the target. Every host call goes through the file seam; whatever fails,
// the temporary goes and the target keeps its bytes.
#include "platform/dos/dos_state.h"
#include "platform/dos/file_seam.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orventa::dos {
namespace {

constexpr int TEMP_NAME_TRIES = 100;

unsigned tempCounter = 0;

// A dot-file: find-first leaves it out unless asked for hidden entries, so
// no listing or walk shows it while it is written.
std::string tempNameOf(const std::string& hostDir) {
    char name[48];
    std::snprintf(name, sizeof name, ".orventa-%ld-%u.tmp", static_cast<long>(getpid()),
                  tempCounter++);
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

void dropStream(DosFile* file, bool closed) {
    if (!closed) {
        fileSeam().closeHost(file->fd);
    }
    fileSeam().deleteHost(file->wholeTemp.c_str());
    forgetListing(file->hostDir);
    delete file;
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
    forgetListing(file->hostDir);
    delete file;
    return 0;
}

void abandonWholeFile(DosFile* file) {
    if (file != nullptr) {
        dropStream(file, false);
    }
}

} // namespace orventa::dos
