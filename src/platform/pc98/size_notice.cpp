// The small-terminal notice: the longest wording that fits wins; the
// shortest is cut to the rows there are.
#include "platform/pc98/size_notice.h"

#include "platform/pc98/pc98.h"

#include <algorithm>
#include <cstdio>

namespace orventa::pc98 {
namespace {

// Words are kept whole where they fit a row; a longer word is cut.
std::vector<std::string> wrapWords(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        // The last word has no space after it, so npos is capped to the text's end; start then
        // passes the end and the loop stops.
        size_t end = std::min(text.find(' ', start), text.size());
        std::string word = text.substr(start, end - start);
        start = end + 1;
        // The 1 counts the joining space, so a line may fill the width exactly.
        if (!line.empty() && line.size() + 1 + word.size() <= width) {
            line += ' ' + word;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        // Needs a width of at least 1: erasing nothing would loop forever. At width 4, "terminal"
        // gives "term" and leaves "inal", which the next word may join.
        for (; word.size() > width; word.erase(0, width)) {
            lines.push_back(word.substr(0, width));
        }
        line = word;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

std::vector<std::string> sizeNotice(int columns, int rows) {
    char full[160];
    std::snprintf(full, sizeof full,
                  "Orventa needs a terminal of %d x %d (this one is %d x %d). Enlarge it, or "
                  "press ESC until asked, then Y to quit.",
                  VRAM_COLUMNS, MIN_TERMINAL_ROWS, columns, rows);
    char brief[96];
    std::snprintf(brief, sizeof brief,
                  "Needs %d x %d (this is %d x %d). ESC until asked, then Y quits.", VRAM_COLUMNS,
                  MIN_TERMINAL_ROWS, columns, rows);
    const std::string wordings[] = {full, brief, "ESC until asked, then Y quits."};
    // Clamped so that a zero or negative size neither hangs wrapWords nor turns into a huge
    // size_t.
    auto width = static_cast<size_t>(std::max(columns, 1));
    auto height = static_cast<size_t>(std::max(rows, 1));
    std::vector<std::string> lines;
    for (const std::string& wording : wordings) {
        lines = wrapWords(wording, width);
        // At 40 x 2 the full text overflows, but the brief one wraps to two lines and is returned.
        if (lines.size() <= height) {
            return lines;
        }
    }
    // Reached only when even the last wording has too many lines, so this drops lines from the end
    // and adds none.
    lines.resize(height);
    return lines;
}

} // namespace orventa::pc98
