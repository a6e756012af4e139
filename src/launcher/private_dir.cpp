// The watcher holds the read end of a pipe whose write end only the launcher
// has; the end of the launcher, however it comes, closes it.
#include "launcher/private_dir.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace orventa::launcher {
namespace {

std::string tempRoot() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && tmpdir[0] == '/') {
        return tmpdir;
    }
    return "/tmp";
}

[[noreturn]] void watch(int readEnd, const std::string& path) {
    // A session of its own keeps the watcher out of a kill of the launcher's
    // process group (kill -9 %1, timeout -s KILL); the terminal's signals and
    // its hang-up reach the group too, so it ignores those until its
    // launcher is gone.
    setsid();
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGHUP, SIGTERM}) {
        signal(sig, SIG_IGN);
    }
    int devNull = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2 && devNull >= 0; ++fd) {
        dup2(devNull, fd);
    }
    char byte = 0;
    while (read(readEnd, &byte, 1) != 0) {
        if (errno != EINTR) {
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    _exit(0);
}

} // namespace

int PrivateDir::create(std::string& errorText) {
    std::string pattern = tempRoot() + "/orventa-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        errorText = "orventa: cannot make a private directory in " + tempRoot() + ": " +
                    std::strerror(errno);
        return -1;
    }
    path = pattern;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        errorText =
            std::string("orventa: cannot watch the private directory: ") + std::strerror(errno);
        remove();
        return -1;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(ends[1]);
        watch(ends[0], path);
    }
    close(ends[0]);
    if (pid < 0) {
        close(ends[1]);
        errorText =
            std::string("orventa: cannot watch the private directory: ") + std::strerror(errno);
        remove();
        return -1;
    }
    watcherPipe = ends[1];
    return 0;
}

void PrivateDir::remove() {
    if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        path.clear();
    }
    if (watcherPipe >= 0) {
        close(watcherPipe);
        watcherPipe = -1;
    }
}

} // namespace orventa::launcher
