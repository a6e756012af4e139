// Small helpers that tests of several subsystems share: rows of a screen dump,
// the lines of a text, the output of a shell command and the wait for a
// process to go. Header-only, for tests alone.
#pragma once

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace orventa::test {

// Rows y1..y2 (1-based) of a screen dump in the headless format, each ending
// in "\n": the character rows, or with attrs the attribute rows.
inline std::string dumpRows(const std::string& dump, int y1, int y2, bool attrs = false) {
    std::istringstream in(dump);
    std::string line, out;
    const int offset = attrs ? 26 : 0;
    for (int n = 1; std::getline(in, line); ++n) {
        if (n >= y1 + offset && n <= y2 + offset) {
            out += line + "\n";
        }
    }
    return out;
}

// The lines of a text, without their newlines.
inline std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// What a shell command writes on its standard output.
inline std::string shellOutput(const std::string& command) {
    std::string out;
    std::FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) {
        return out;
    }
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) {
        out.append(buffer, n);
    }
    pclose(p);
    return out;
}

// Whether done() holds within five seconds, asked every 10 ms.
inline bool waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Gone, or ended and left for init to reap.
inline bool isGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    std::size_t nameEnd = text.rfind(')');
    return text.empty() || (nameEnd != std::string::npos && text.substr(nameEnd + 1, 3) == " Z ");
}

} // namespace orventa::test
