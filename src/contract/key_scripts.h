// The bound on a headless key file, the same for the core's one script and
// the launcher's file of scripts: no script a test writes comes near it, and
// a device such as /dev/zero would otherwise fill the memory.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace orventa {

inline constexpr std::size_t KEY_SCRIPT_BYTES_MAX = 16 * 1024 * 1024;
inline constexpr const char* KEY_SCRIPT_TOO_LARGE = "larger than 16 MB";

// The whole key file, or nullopt and why not. Read as a stream, so a pipe
// serves as well as a file.
inline std::optional<std::string> readKeyFile(const char* path, std::string& problem) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            problem = std::strerror(errno);
            break;
        }
        if (n == 0) {
            close(fd);
            return text;
        }
        if (text.size() + static_cast<std::size_t>(n) > KEY_SCRIPT_BYTES_MAX) {
            problem = KEY_SCRIPT_TOO_LARGE;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return std::nullopt;
}

} // namespace orventa
