#include "launcher/key_scripts.h"

#include "contract/key_scripts.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orventa::launcher {

std::vector<std::string> splitKeyScripts(std::string_view text) {
    std::vector<std::string> scripts(1);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::string_view bare = line;
        if (!bare.empty() && bare.back() == '\r') {
            bare.remove_suffix(1);
        }
        if (bare == "---") {
            scripts.emplace_back();
        } else {
            scripts.back() += std::string(line) + "\n";
        }
    }
    return scripts;
}

std::optional<std::string> readKeyFile(const char* path, std::string& problem) {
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

} // namespace orventa::launcher
