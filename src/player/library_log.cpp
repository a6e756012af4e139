/*
 * Swaps descriptor 2 for a log file while a LibraryLog lives, so that code writing straight to
 * stderr lands there too. The constructor keeps a duplicate of the old descriptor and shares it as
 * savedTerminalFd, which terminalErrorFd and writeLibraryLog read to tell whether the swap holds;
 * the destructor puts it back. The path is worked out at construction, so the directory has to be
 * set before.
 */
#include "player/library_log.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace orventa::player {
namespace {

int savedTerminalFd = -1;
std::string logDirectory;

bool isSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

} // namespace

std::string libraryLogPath() {
    const char* callLog = std::getenv("ORVENTA_PLAYER_LOG");
    if (isSet(callLog)) {
        std::filesystem::path dir = std::filesystem::path(callLog).parent_path();
        // A bare name such as run.log has no parent; the log then goes to the current directory.
        return ((dir.empty() ? std::filesystem::path(".") : dir) / LIBRARY_LOG_NAME).string();
    }
    return logDirectory.empty() ? std::string()
                                : (std::filesystem::path(logDirectory) / LIBRARY_LOG_NAME).string();
}

void setLibraryLogDirectory(const std::string& hostDir) {
    logDirectory = hostDir;
}

LibraryLog::LibraryLog() {
    std::string path = libraryLogPath();
    int log =
        path.empty() ? -1 : open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (log < 0) {
        // A log that cannot be had still keeps the noise off the terminal.
        log = open("/dev/null", O_WRONLY | O_CLOEXEC);
    }
    savedStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    // On a failure stderr stays as it was, and savedStderr at -1 leaves the destructor nothing to
    // undo.
    if (log < 0 || savedStderr < 0 || dup2(log, STDERR_FILENO) < 0) {
        if (savedStderr >= 0) {
            close(savedStderr);
        }
        savedStderr = -1;
    } else {
        savedTerminalFd = savedStderr;
    }
    if (log >= 0) {
        close(log);
    }
}

LibraryLog::~LibraryLog() {
    if (savedStderr >= 0) {
        dup2(savedStderr, STDERR_FILENO);
        close(savedStderr);
        savedTerminalFd = -1;
    }
}

int terminalErrorFd() {
    return savedTerminalFd >= 0 ? savedTerminalFd : STDERR_FILENO;
}

void writeLibraryLog(const std::string& text) {
    if (savedTerminalFd < 0) {
        return;
    }
    ssize_t ignored = write(STDERR_FILENO, text.data(), text.size());
    static_cast<void>(ignored);
}

} // namespace orventa::player
