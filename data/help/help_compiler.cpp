// Build tool: turns the readable help text (UTF-8, LF) into the help file the
// system reads (Shift-JIS, CR LF). It refuses text with no Shift-JIS form and
// lines too wide for the help window, so a bad edit fails the build instead of
// showing garbage on screen.
//
// Usage: orventa-helpc SOURCE.txt OUTPUT.HLP
#include "platform/codepage/codepage.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The help window prints each line from column 6 to column 76 and its title
// inside a 74-column frame: both leave 71 bytes.
constexpr size_t MAX_LINE_BYTES = 71;
constexpr size_t MAX_TITLE_BYTES = 71;
constexpr size_t MAX_TOPIC_LINES = 127;
constexpr int TOPIC_COUNT = 63;

struct Source {
    std::string path;
    std::vector<std::string> sjisLines;
    int errors = 0;

    void fail(size_t lineIndex, const std::string& why) {
        std::cerr << path << ':' << lineIndex + 1 << ": " << why << '\n';
        ++errors;
    }
};

bool readSource(Source& src) {
    std::ifstream in(src.path, std::ios::binary);
    if (!in) {
        std::cerr << src.path << ": cannot open\n";
        return false;
    }
    std::string line;
    for (size_t i = 0; std::getline(in, line); ++i) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        auto sjis = orventa::codepage::utf8ToSjis(line);
        if (!sjis) {
            src.fail(i, "text with no Shift-JIS form");
            src.sjisLines.emplace_back();
            continue;
        }
        src.sjisLines.push_back(std::move(*sjis));
    }
    return true;
}

// The same topic grammar as the viewer, held strictly: the source must give
// each topic 0-62 exactly once, a title, at least one line and an end line.
void checkTopics(Source& src) {
    std::set<int> seen;
    const auto& lines = src.sjisLines;
    size_t i = 0;
    while (i < lines.size()) {
        if (lines[i].rfind(">>", 0) != 0) {
            ++i;
            continue;
        }
        const size_t head = i;
        const int topic = std::atoi(lines[i].c_str() + 2);
        if (topic < 0 || topic >= TOPIC_COUNT || !seen.insert(topic).second) {
            src.fail(head, "topic number missing, out of range or given twice");
        }
        if (++i >= lines.size()) {
            src.fail(head, "topic without a title");
            break;
        }
        if (lines[i].size() > MAX_TITLE_BYTES) {
            src.fail(i, "title wider than the help window");
        }
        size_t count = 0;
        for (++i; i < lines.size() && lines[i] != "^"; ++i, ++count) {
            if (lines[i].size() > MAX_LINE_BYTES) {
                src.fail(i, "line wider than the help window (" + std::to_string(lines[i].size()) +
                                " bytes)");
            }
            if (lines[i].rfind(">>", 0) == 0) {
                src.fail(i, "head line inside a topic (end line missing?)");
            }
        }
        if (i >= lines.size()) {
            src.fail(head, "topic without its end line");
        }
        if (count == 0 || count > MAX_TOPIC_LINES) {
            src.fail(head, "topic empty or longer than the viewer holds");
        }
        ++i;
    }
    for (int t = 0; t < TOPIC_COUNT; ++t) {
        if (!seen.count(t)) {
            src.fail(lines.size(), "topic " + std::to_string(t) + " missing");
        }
    }
}

// Written beside the target and renamed over it, so that a failed write never
// leaves a cut help file behind.
bool writeHelpFile(const Source& src, const std::string& outPath) {
    std::ostringstream text;
    for (const auto& line : src.sjisLines) {
        text << line << "\r\n";
    }
    const std::string bytes = text.str();
    const std::string tmpPath = outPath + ".tmp";
    std::FILE* out = std::fopen(tmpPath.c_str(), "wb");
    if (!out) {
        std::perror(tmpPath.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(tmpPath.c_str(), outPath.c_str()) != 0) {
        std::perror(outPath.c_str());
        std::remove(tmpPath.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orventa-helpc SOURCE.txt OUTPUT.HLP\n";
        return 2;
    }
    Source src{argv[1], {}, 0};
    if (!readSource(src)) {
        return 1;
    }
    checkTopics(src);
    if (src.errors > 0) {
        return 1;
    }
    return writeHelpFile(src, argv[2]) ? 0 : 1;
}
