// Reading the help file: the grammar of its topics (head line ">>number",
// title line, text lines, end line "^") and the search for the file itself.
// Lines are Shift-JIS bytes as the file holds them; nothing is converted.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::dos {
struct DosFile;
}

namespace orventa {

constexpr const char* HELP_FILE_NAME = "ORVE320.HLP";
// The same topics in English, shown when ORVENTA_HELP_LANG is "en" (or
// "en_…", "en-…"): a newcomer's help, in the same format.
constexpr const char* HELP_FILE_NAME_ENGLISH = "ORVE320E.HLP";
constexpr int HELP_MAX_LINES = 127;        // text lines a topic keeps
constexpr std::size_t HELP_TITLE_MAX = 71; // what the help window's frame holds

struct HelpTopic {
    std::string title;
    std::vector<std::string> lines; // without the end line
};

// The next line without its newline, or nullopt at the end of the file.
using LineSource = std::function<std::optional<std::string>()>;

// A head line starts with ">>"; its number is read as atoi reads it (leading
// blanks, an optional sign, digits up to the first non-digit), so ">>5",
// ">> 5" and ">>05" all name topic 5 and a bare ">>" names topic 0.
bool isHeadLine(std::string_view line);
int topicNumber(std::string_view headLine);

// Searches the lines for the topic, skipping every other topic up to its end
// line. nullopt when the lines end first. A topic whose end line is missing
// runs to the end of the file; one longer than HELP_MAX_LINES is cut there.
std::optional<HelpTopic> readTopic(const LineSource& nextLine, int topic);

// Far more than the help file the system is given: a file larger than this
// is read only up to here, so that a HELP key never waits on a scan of it.
constexpr long HELP_FILE_SCAN_MAX = 1024 * 1024;

// Lines of a DOS text file as the system's own readLine gives them (at most
// 126 bytes at a time), up to HELP_FILE_SCAN_MAX bytes of the file.
LineSource fileLines(dos::DosFile* file);

// Whether ORVENTA_HELP_LANG asks for the English help file.
bool englishHelpWanted();

// The help file opened for reading: found by the program search (current
// directory, then PATH), else in startDir, else where it was installed beside
// the program; nullptr when none opens. When the English file is wanted it
// is looked for so first, and the Japanese one is the fallback: help in the
// system's own language beats none.
dos::DosFile* openHelpFile(std::string_view startDir);

} // namespace orventa
