// The host side of the file seam, the fault-injecting seam of the tests and
// the scope guard that installs one.
#include "platform/dos/file_seam.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orventa::dos {
namespace {

// Carries file calls to the host through one replaceable object. Callers reach it by fileSeam(),
// which returns whatever setFileSeam installed last, at first the plain host seam. The failing
// seam first asks failsNow whether to fail a call and otherwise runs the base class version. The
// installed object is not owned, so it must outlive its installation.
FileSeam hostSeam;
FileSeam* installedSeam = &hostSeam;

} // namespace

int FileSeam::openHost(int dirFd, const char* hostPath, int flags, mode_t mode) {
    return ::openat(dirFd, hostPath, flags | O_CLOEXEC, mode);
}

// Only an interrupted call is repeated; a short count goes back as it is, so a caller that needs
// all the bytes has to loop. writeHost works alike.
ssize_t FileSeam::readHost(int fd, void* buffer, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

ssize_t FileSeam::writeHost(int fd, const void* buffer, std::size_t size) {
    ssize_t n;
    do {
        n = ::write(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

// Not repeated on EINTR, unlike the others: Linux has released the descriptor by then, and its
// number may already belong to another file.
int FileSeam::closeHost(int fd) {
    return ::close(fd);
}

int FileSeam::renameHost(const char* oldHostPath, const char* newHostPath) {
    if (::renameat2(AT_FDCWD, oldHostPath, AT_FDCWD, newHostPath, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Only these two errors mean that the flag is not supported. Others, EEXIST among them, are
    // the answer itself and keep their errno.
    if (errno != EINVAL && errno != ENOSYS) {
        return -1;
    }
    // File systems without the no-replace flag: look first, then rename.
    struct stat st;
    // lstat does not follow links, so a dangling link also counts as an existing target.
    if (::lstat(newHostPath, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(oldHostPath, newHostPath);
}

int FileSeam::deleteHost(const char* hostPath) {
    return ::unlink(hostPath);
}

int FileSeam::createHost(const char* hostPath, mode_t mode) {
    return ::open(hostPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int FileSeam::syncHost(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc < 0 && errno == EINTR);
    return rc;
}

int FileSeam::replaceHost(const char* oldHostPath, const char* newHostPath) {
    return ::rename(oldHostPath, newHostPath);
}

int FileSeam::syncDirHost(const char* hostDir) {
    int fd = ::open(hostDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc < 0 && errno == EINTR);
    // close may overwrite errno, so the value from fsync is kept across it.
    int why = errno;
    ::close(fd);
    errno = why;
    return rc;
}

FileSeam& fileSeam() {
    return *installedSeam;
}

void setFileSeam(FileSeam* seam) {
    installedSeam = seam != nullptr ? seam : &hostSeam;
}

FailingFileSeam::FailingFileSeam(int failingCall, int errnoValue, unsigned calls)
    : failingCall_(failingCall), errnoValue_(errnoValue), calls_(calls) {}

// Kinds outside the mask are not numbered. With failingCall 2 and the mask CALL_WRITE |
// CALL_CLOSE, the sequence write, read, close fails at the close; later calls go through again, as
// the count has moved past 2.
bool FailingFileSeam::failsNow(FileCall call) {
    if ((calls_ & call) == 0) {
        return false;
    }
    ++count_;
    if (count_ != failingCall_) {
        return false;
    }
    failed_ = true;
    return true;
}

int FailingFileSeam::openHost(int dirFd, const char* hostPath, int flags, mode_t mode) {
    // The qualified name calls the base version directly; a virtual call would come back here
    // without end.
    return failOr(CALL_OPEN, [&] { return FileSeam::openHost(dirFd, hostPath, flags, mode); });
}

ssize_t FailingFileSeam::readHost(int fd, void* buffer, std::size_t size) {
    return failOr(CALL_READ, [&] { return FileSeam::readHost(fd, buffer, size); });
}

ssize_t FailingFileSeam::writeHost(int fd, const void* buffer, std::size_t size) {
    return failOr(CALL_WRITE, [&] { return FileSeam::writeHost(fd, buffer, size); });
}

int FailingFileSeam::closeHost(int fd) {
    if (failsNow(CALL_CLOSE)) {
        // The real close comes first, which is why failOr does not serve here: it would skip the
        // close and leak the descriptor. errno is set afterwards, as close may change it.
        FileSeam::closeHost(fd);
        errno = errnoValue_;
        return -1;
    }
    return FileSeam::closeHost(fd);
}

int FailingFileSeam::renameHost(const char* oldHostPath, const char* newHostPath) {
    return failOr(CALL_RENAME, [&] { return FileSeam::renameHost(oldHostPath, newHostPath); });
}

int FailingFileSeam::deleteHost(const char* hostPath) {
    return failOr(CALL_DELETE, [&] { return FileSeam::deleteHost(hostPath); });
}

int FailingFileSeam::createHost(const char* hostPath, mode_t mode) {
    return failOr(CALL_CREATE, [&] { return FileSeam::createHost(hostPath, mode); });
}

int FailingFileSeam::syncHost(int fd) {
    return failOr(CALL_SYNC, [&] { return FileSeam::syncHost(fd); });
}

int FailingFileSeam::replaceHost(const char* oldHostPath, const char* newHostPath) {
    return failOr(CALL_REPLACE, [&] { return FileSeam::replaceHost(oldHostPath, newHostPath); });
}

int FailingFileSeam::syncDirHost(const char* hostDir) {
    return failOr(CALL_SYNC_DIR, [&] { return FileSeam::syncDirHost(hostDir); });
}

// The old seam is noted before the new one goes in. Nested scopes must end in reverse order, or a
// seam already left is put back.
ScopedFileSeam::ScopedFileSeam(FileSeam& seam) : previous_(&fileSeam()) {
    setFileSeam(&seam);
}

ScopedFileSeam::~ScopedFileSeam() {
    setFileSeam(previous_);
}

} // namespace orventa::dos
