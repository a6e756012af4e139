// The lock of the play directory. Children never inherit it, so a core left
// running by a killed launcher cannot keep out the next one.
#include "launcher/play_dir_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orventa::launcher {

PlayDirLock::~PlayDirLock() {
    if (fd >= 0) {
        close(fd);
    }
}

int PlayDirLock::take(const std::string& hostDir) {
    int dirFd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return TAKEN;
    }
    int rc;
    do {
        rc = flock(dirFd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno == EWOULDBLOCK) {
        close(dirFd);
        return HELD_BY_ANOTHER;
    }
    fd = dirFd;
    return TAKEN;
}

} // namespace orventa::launcher
