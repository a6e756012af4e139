// Fixture trees and timing for the catalogue benchmarks: song heads of every
// format, the plain POSIX walk they are measured against, and the median of
// alternating runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace orventa::bench {

inline std::filesystem::path makeTempDir(const char* tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / tag).string() + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// prefix, number and extension: "S12.MID".
inline std::string numberedName(char prefix, int number, std::string_view extension = "") {
    std::string name(1, prefix);
    name += std::to_string(number);
    name += extension;
    return name;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

// A song of format n % 9 with its extension, about as long as real heads.
inline std::pair<std::string, std::string> songOfFormat(int n) {
    using namespace std::string_literals;
    std::string body(2048, '\x11');
    switch (n % 9) {
    case 0:
        return {".MID", "MThd\0\0\0\x06\0\x01\0\x01\0\x60MTrk\0\0\0\x40\0\xFF\x03\x08"
                        "Songname"s +
                            body};
    case 1:
        return {".MM2", body};
    case 2:
        return {".RCP", body};
    case 3:
        return {".MCP", body};
    case 4:
        return {".SNG", "EXTENDER" + body};
    case 5:
        return {".SEQ", "SEQ" + body};
    case 6:
        return {".RMF", std::string(132, '\0') + "MThd" + std::string(10, '\0') + "MTrk" + body};
    case 7:
        return {".BAT", ":TTL Batch song\r\n" + body};
    default:
        return {".ESQ", std::string(11, '\0') + "ESEQ" + body};
    }
}

// The baseline: list the directory tree, and open, read 600 bytes of and
// close every file in it.
inline int plainWalk(const std::string& hostDir, bool recurse) {
    DIR* dir = opendir(hostDir.c_str());
    if (dir == nullptr) {
        return 0;
    }
    int files = 0;
    char buffer[600];
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const std::string path = hostDir + "/" + entry->d_name;
        if (entry->d_type == DT_DIR) {
            files += recurse ? plainWalk(path, true) : 0;
            continue;
        }
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd >= 0) {
            files += read(fd, buffer, sizeof buffer) >= 0 ? 1 : 0;
            close(fd);
        }
    }
    closedir(dir);
    return files;
}

inline double secondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Medians of `rounds` alternating runs of the two, after one warm-up each.
inline void compare(const char* label, const std::function<void()>& ours,
                    const std::function<void()>& plain, int rounds) {
    ours();
    plain();
    std::vector<double> oursTimes;
    std::vector<double> plainTimes;
    for (int i = 0; i < rounds; ++i) {
        oursTimes.push_back(secondsOf(ours));
        plainTimes.push_back(secondsOf(plain));
    }
    std::sort(oursTimes.begin(), oursTimes.end());
    std::sort(plainTimes.begin(), plainTimes.end());
    const double oursMedian = oursTimes[oursTimes.size() / 2];
    const double plainMedian = plainTimes[plainTimes.size() / 2];
    std::printf("%s: %.2f ms, plain loop %.2f ms, ratio %.2f (goal <= 1.50)\n", label,
                oursMedian * 1e3, plainMedian * 1e3, oursMedian / plainMedian);
}

} // namespace orventa::bench
