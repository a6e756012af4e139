// Reading, shuffling and rewriting the play list file.
#include "play/shuffle_pass.h"

#include "catalogue/random_numbers.h"
#include "platform/codepage/codepage.h"
#include "platform/dos/dos.h"
#include "play/play_paths.h"
#include "play/written_text.h"
#include "screen/fields.h"
#include "screen/text_screen.h"

#include <algorithm>

namespace orventa {

namespace {

// Enough for the mode lines and every pair at their longest; a longer file
// has its end pair past this or is not one of ours.
constexpr std::size_t PLAY_LIST_READ_LIMIT =
    (2 + 2 * (PLAY_LIST_PAIRS_MAX + 1)) * (PLAY_LIST_LINE_MAX + 1);

// Splits off the next line; false at the end of the text or for a line over
// the limit.
bool nextLine(std::string_view& text, std::string& line) {
    if (text.empty()) {
        return false;
    }
    std::size_t end = text.find('\n');
    std::size_t length = end == std::string_view::npos ? text.size() : end;
    // The line feed is not counted: a line of exactly 1024 bytes passes, one of 1025 fails.
    if (length > PLAY_LIST_LINE_MAX) {
        return false;
    }
    line.assign(text.substr(0, length));
    // Takes the line feed along with the line. A text that ends in one is then empty, so no extra
    // blank line appears after the last.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return true;
}

std::optional<std::string> readPlayList(const std::string& path) {
    dos::DosFile* file = dos::openFile(path, "r");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    bool whole = false;
    while (!whole && text.size() < PLAY_LIST_READ_LIMIT) {
        std::size_t got = dos::readFile(buffer, sizeof buffer, file);
        text.append(buffer, got);
        // A short read means the end of the file or an error; hasError tells the two apart, and
        // has to be asked before the file is closed.
        whole = got < sizeof buffer;
    }
    const bool failed = dos::hasError(file);
    dos::closeFile(file);
    if (failed) {
        return std::nullopt;
    }
    // Whatever lies past the limit is not read: a line cut there is no line.
    if (!whole) {
        // The loop reads blocks of 4096 bytes and can overshoot the limit of 2404 * 1025 = 2464100
        // bytes. The surplus goes first, then the line it cut. Without a line feed nothing is
        // left, and parsing fails.
        text.resize(std::min(text.size(), PLAY_LIST_READ_LIMIT));
        const std::size_t lastLineEnd = text.rfind('\n');
        text.resize(lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1);
    }
    return text;
}

// The file is written only after it was read and parsed in full, so each earlier failure returns 1
// with the file untouched.
int rewriteShuffled(const std::string& path) {
    std::optional<std::string> text = readPlayList(path);
    if (!text) {
        return 1;
    }
    std::optional<PlayListPairs> list = parsePlayList(*text);
    if (!list) {
        return 1;
    }
    shufflePairs(*list);
    return writeTextWhole(path, formatPlayList(*list)) ? 0 : 1;
}

} // namespace

std::optional<PlayListPairs> parsePlayList(std::string_view text) {
    PlayListPairs list;
    for (std::string& mode : list.modeLines) {
        if (!nextLine(text, mode)) {
            return std::nullopt;
        }
    }
    for (;;) {
        std::string lineA;
        std::string lineB;
        if (!nextLine(text, lineA) || !nextLine(text, lineB)) {
            return std::nullopt;
        }
        // Line B alone marks the end pair; its line A, the directory to return to, is kept as it
        // came. Text after this pair is not read, so a rewritten file ends here.
        const bool endPair = lineB == "END:";
        // Tested before the pair is added: 1200 song pairs and the end pair fit, a 1201st song
        // pair does not.
        if (!endPair && list.pairs.size() == PLAY_LIST_PAIRS_MAX) {
            return std::nullopt;
        }
        list.pairs.emplace_back(std::move(lineA), std::move(lineB));
        if (endPair) {
            return list;
        }
    }
}

void shufflePairs(PlayListPairs& list) {
    // The last entry is the end pair and is not counted. The list must not be empty, or the
    // subtraction wraps; parsePlayList returns no list without an end pair.
    const auto songs = static_cast<std::uint32_t>(list.pairs.size() - 1);
    // With a single song the draw below could never differ from i and would not end.
    if (songs < 2) {
        return;
    }
    for (int sweep = 0; sweep < 3; ++sweep) {
        for (std::uint32_t i = 0; i < songs; ++i) {
            std::uint32_t j;
            do {
                // Scales a draw below 32768 to a position below songs: with 5 songs, 16384 gives 5
                // * 16384 / 32768 = 2. Even 1200 * 32767 fits in 32 bits.
                j = songs * static_cast<std::uint32_t>(nextRandom()) / 32768;
            } while (j == i);
            std::swap(list.pairs[i], list.pairs[j]);
        }
    }
}

std::string formatPlayList(const PlayListPairs& list) {
    std::string text;
    for (const std::string& mode : list.modeLines) {
        text += mode + '\n';
    }
    for (const auto& [lineA, lineB] : list.pairs) {
        text += lineA + '\n';
        text += lineB + '\n';
    }
    return text;
}

int shufflePlayList() {
    static const std::string busy = codepage::sjis("　シャッフル中！！　");
    initScreen();
    showCursor(0);
    clearWindow(ATTR_WHITE);
    const bool shown = showBusyMessage(busy) == 0;
    const int result = rewriteShuffled(playFilePath());
    // The shuffle runs whether or not the message came up, but only a window that was opened may
    // be closed.
    if (shown) {
        closeWindow();
    }
    return result;
}

} // namespace orventa
