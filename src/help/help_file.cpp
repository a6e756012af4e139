// Reading the help file: topic grammar, line reading and the file search.
#include "help/help_file.h"

#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace orventa {

namespace {

constexpr std::string_view END_LINE = "^";

// The title is cut to what the window's frame can hold, never inside a
// two-byte character, so that the window always opens.
std::string cutTitle(std::string_view title) {
    return codepage::cutText(title, HELP_TITLE_MAX, codepage::PRINTER_LEAD_BYTES,
                             codepage::SplitCharacter::dropAtLimit);
}

bool skipToEndLine(const LineSource& nextLine) {
    while (auto line = nextLine()) {
        if (*line == END_LINE) {
            return true;
        }
    }
    return false;
}

} // namespace

bool isHeadLine(std::string_view line) {
    return line.substr(0, 2) == ">>";
}

int topicNumber(std::string_view headLine) {
    // As atoi reads it, but a number too long for an int stays at its limit
    // instead of being undefined: an edited file names no topic that way.
    std::size_t i = 2;
    while (i < headLine.size() && std::isspace(static_cast<unsigned char>(headLine[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < headLine.size() && (headLine[i] == '+' || headLine[i] == '-')) {
        negative = headLine[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < headLine.size() && headLine[i] >= '0' && headLine[i] <= '9'; ++i) {
        value = std::min<long long>(value * 10 + (headLine[i] - '0'), INT_MAX + 1LL);
    }
    value = negative ? -value : std::min<long long>(value, INT_MAX);
    return static_cast<int>(value);
}

std::optional<HelpTopic> readTopic(const LineSource& nextLine, int topic) {
    for (;;) {
        auto line = nextLine();
        if (!line) {
            return std::nullopt;
        }
        if (!isHeadLine(*line)) {
            continue;
        }
        if (topicNumber(*line) != topic) {
            if (!skipToEndLine(nextLine)) {
                return std::nullopt;
            }
            continue;
        }
        HelpTopic found;
        if (auto title = nextLine()) {
            found.title = cutTitle(*title);
        }
        while (static_cast<int>(found.lines.size()) < HELP_MAX_LINES) {
            auto text = nextLine();
            if (!text || *text == END_LINE) {
                break;
            }
            found.lines.push_back(std::move(*text));
        }
        return found;
    }
}

LineSource fileLines(dos::DosFile* file) {
    return [file]() -> std::optional<std::string> {
        char buffer[127];
        if (dos::tellFile(file) >= HELP_FILE_SCAN_MAX ||
            !dos::readLine(buffer, sizeof buffer, file)) {
            return std::nullopt;
        }
        std::string line(buffer);
        // Only a newline is taken off: a last line without one keeps its
        // last byte, so "^" at the very end still ends its topic.
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        return line;
    };
}

bool englishHelpWanted() {
    std::optional<std::string> lang = dos::getEnv("ORVENTA_HELP_LANG");
    if (!lang || lang->size() < 2 || codepage::upperAscii((*lang)[0]) != 'E' ||
        codepage::upperAscii((*lang)[1]) != 'N') {
        return false;
    }
    return lang->size() == 2 || (*lang)[2] == '_' || (*lang)[2] == '-' || (*lang)[2] == '.';
}

dos::DosFile* openHelpFile(std::string_view startDir) {
    for (const char* name : {HELP_FILE_NAME_ENGLISH, HELP_FILE_NAME}) {
        if (name == HELP_FILE_NAME_ENGLISH && !englishHelpWanted()) {
            continue;
        }
        if (dos::DosFile* file = dos::openOnPath(name, "r")) {
            return file;
        }
        if (!startDir.empty()) {
            if (dos::DosFile* file = dos::openFile(codepage::joinPath(startDir, name), "r")) {
                return file;
            }
        }
        if (dos::DosFile* file = dos::openBesideProgram(name, "r")) {
            return file;
        }
    }
    return nullptr;
}

} // namespace orventa
