// The one seam between the DOS layer's file operations and the host: every
// open, read, write, close, rename and delete on a host path, and the
// exclusive create, sync and replacing rename of whole-file writes, go through the
// installed FileSeam. Tests install a FailingFileSeam to fail call number N
// with a chosen errno and so prove that a write path loses nothing.
#pragma once

#include <cerrno>
#include <cstddef>
#include <sys/types.h>

namespace orventa::dos {

// The calls of the seam, as bits for choosing which ones a test counts.
enum FileCall : unsigned {
    CALL_OPEN = 1,
    CALL_READ = 2,
    CALL_WRITE = 4,
    CALL_CLOSE = 8,
    CALL_RENAME = 16,
    CALL_DELETE = 32,
    CALL_CREATE = 64,
    CALL_SYNC = 128,
    CALL_REPLACE = 256,
    // Outside CALL_MUTATING: a replacement stands whether or not its
    // directory could be synced after it.
    CALL_SYNC_DIR = 512,
    // The calls through which a write path can lose data.
    CALL_MUTATING = CALL_OPEN | CALL_WRITE | CALL_CLOSE | CALL_RENAME | CALL_DELETE | CALL_CREATE |
                    CALL_SYNC | CALL_REPLACE,
};

// POSIX semantics: -1 with errno set on failure. openHost takes a path
// relative to a directory descriptor (AT_FDCWD for an absolute path), as
// openat does. renameHost never replaces an existing target (DOS rename
// fails then). createHost makes a new file for writing and fails when the
// name exists in any form, a link included; syncHost puts a file's bytes on
// the disk; replaceHost renames over an existing target in one step;
// syncDirHost puts a directory's names on the disk, so that a rename in it
// outlasts a power cut.
class FileSeam {
  public:
    virtual ~FileSeam() = default;
    virtual int openHost(int dirFd, const char* hostPath, int flags, mode_t mode);
    virtual ssize_t readHost(int fd, void* buffer, std::size_t size);
    virtual ssize_t writeHost(int fd, const void* buffer, std::size_t size);
    virtual int closeHost(int fd);
    virtual int renameHost(const char* oldHostPath, const char* newHostPath);
    virtual int deleteHost(const char* hostPath);
    virtual int createHost(const char* hostPath, mode_t mode);
    virtual int syncHost(int fd);
    virtual int replaceHost(const char* oldHostPath, const char* newHostPath);
    virtual int syncDirHost(const char* hostDir);
};

// The installed seam; setFileSeam(nullptr) puts the host's back.
FileSeam& fileSeam();
void setFileSeam(FileSeam* seam);

// Counts the calls of the chosen kinds, 1-based, and fails the one numbered
// failingCall with errnoValue (a failing close still closes the descriptor).
// failingCall 0 fails nothing, so one clean run gives callCount() for a loop
// over every N.
class FailingFileSeam : public FileSeam {
  public:
    FailingFileSeam(int failingCall, int errnoValue, unsigned calls = CALL_MUTATING);
    int callCount() const { return count_; }
    bool failed() const { return failed_; }

    int openHost(int dirFd, const char* hostPath, int flags, mode_t mode) override;
    ssize_t readHost(int fd, void* buffer, std::size_t size) override;
    ssize_t writeHost(int fd, const void* buffer, std::size_t size) override;
    int closeHost(int fd) override;
    int renameHost(const char* oldHostPath, const char* newHostPath) override;
    int deleteHost(const char* hostPath) override;
    int createHost(const char* hostPath, mode_t mode) override;
    int syncHost(int fd) override;
    int replaceHost(const char* oldHostPath, const char* newHostPath) override;
    int syncDirHost(const char* hostDir) override;

  private:
    bool failsNow(FileCall call);
    // The host call, or -1 with errnoValue when this call is the failing one.
    template <typename HostCall> auto failOr(FileCall call, HostCall host) -> decltype(host()) {
        if (failsNow(call)) {
            errno = errnoValue_;
            return -1;
        }
        return host();
    }

    int failingCall_;
    int errnoValue_;
    unsigned calls_;
    int count_ = 0;
    bool failed_ = false;
};

// Installs a seam for one scope and puts the previous one back.
class ScopedFileSeam {
  public:
    explicit ScopedFileSeam(FileSeam& seam);
    ScopedFileSeam(const ScopedFileSeam&) = delete;
    ScopedFileSeam& operator=(const ScopedFileSeam&) = delete;
    ~ScopedFileSeam();

  private:
    FileSeam* previous_;
};

} // namespace orventa::dos
