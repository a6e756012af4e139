// The text of the session state file: the 50 lines in their fixed order, and
// the reader that takes each value from its own line. Works on whole texts;
// session_state.cpp opens, writes, reads and deletes the file.
#include "control/session_state.h"
#include "platform/codepage/sjis_text.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace orventa {

namespace {

// Field sizes less the terminating NUL.
constexpr std::size_t START_DIR_CHARS = 127;
constexpr std::size_t LIST_DIR_CHARS = 128;
constexpr std::size_t CHANNEL_MAP_CHARS = 16;
constexpr std::size_t FILE_NAME_CHARS = 12;

void appendText(std::string& out, std::string_view text) {
    out.append(text);
    out.push_back('\n');
}

void appendNumber(std::string& out, uint16_t value) {
    out.append(std::to_string(value));
    out.push_back('\n');
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view firstWord(std::string_view line) {
    std::size_t begin = 0;
    while (begin < line.size() && isBlank(line[begin])) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < line.size() && !isBlank(line[end])) {
        ++end;
    }
    return line.substr(begin, end - begin);
}

// The next unsigned decimal number as the DOS reader takes it: a sign is
// allowed (a negative value wraps to 16 bits), digits must follow, trailing
// text after the digits is ignored, and a value beyond 16 bits is refused.
std::optional<uint16_t> numberOf(std::string_view word) {
    bool negative = false;
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
        negative = word[0] == '-';
        word.remove_prefix(1);
    }
    uint32_t value = 0;
    std::size_t digits = 0;
    while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') {
        value = value * 10 + static_cast<uint32_t>(word[digits] - '0');
        if (value > 0xFFFF) {
            return std::nullopt;
        }
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(negative ? 0x10000 - value : value);
}

class LineReader {
  public:
    explicit LineReader(std::string_view text) : lines_(splitLines(text)) {}

    bool atEnd() const { return next_ >= lines_.size(); }

    bool number(uint16_t& value) {
        if (auto parsed = numberOf(nextWord())) {
            value = *parsed;
            return true;
        }
        return false;
    }

    // A path is the whole line: the list place is ours alone to write.
    std::string line() {
        if (next_ >= lines_.size()) {
            return {};
        }
        return std::string(lines_[next_++]);
    }

    // An empty line keeps the old value, except where empty is a value.
    void text(std::string& value, std::size_t maxBytes, bool emptyAllowed = false) {
        bool present = next_ < lines_.size();
        std::string_view word = nextWord();
        if (present && (!word.empty() || emptyAllowed)) {
            // No half character remains of a word longer than its field.
            value = codepage::cutText(word, maxBytes, codepage::PRINTER_LEAD_BYTES,
                                      codepage::SplitCharacter::drop);
        }
    }

  private:
    std::string_view nextWord() {
        if (next_ >= lines_.size()) {
            return {};
        }
        return firstWord(lines_[next_++]);
    }

    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
};

} // namespace

std::string formatSessionState(const SessionState& state) {
    std::string out;
    appendText(out, state.startDir);
    appendText(out, state.listDir);
    appendNumber(out, state.listTop);
    appendNumber(out, state.listRow);
    appendNumber(out, state.pathMode);
    for (uint16_t slot : state.optionSlots) {
        appendNumber(out, slot);
    }
    appendNumber(out, state.allDriveMode);
    appendNumber(out, state.fixRolandDeviceId);
    appendText(out, state.channelMap);
    for (const std::string& name : state.optionFiles) {
        appendText(out, name);
    }
    appendNumber(out, state.trackPlayMask);
    appendNumber(out, state.formatFilter);
    if (state.listPlace) {
        appendNumber(out, state.listPlace->orderMode);
        appendText(out, state.listPlace->barSongPath);
        appendNumber(out, static_cast<uint16_t>(state.listPlace->displayOrder.size()));
        for (const std::string& path : state.listPlace->displayOrder) {
            appendText(out, path);
        }
    }
    return out;
}

SessionState parseSessionState(std::string_view text, SessionState base) {
    LineReader in(text);
    in.text(base.startDir, START_DIR_CHARS);
    in.text(base.listDir, LIST_DIR_CHARS);
    in.number(base.listTop);
    in.number(base.listRow);
    in.number(base.pathMode);
    for (uint16_t& slot : base.optionSlots) {
        in.number(slot);
    }
    in.number(base.allDriveMode);
    in.number(base.fixRolandDeviceId);
    in.text(base.channelMap, CHANNEL_MAP_CHARS, true);
    for (std::string& name : base.optionFiles) {
        in.text(name, FILE_NAME_CHARS);
    }
    in.number(base.trackPlayMask);
    in.number(base.formatFilter);
    base.listPlace.reset();
    ListPlace place;
    if (in.atEnd() || !in.number(place.orderMode)) {
        return base;
    }
    place.barSongPath = in.line();
    uint16_t count = 0;
    in.number(count);
    for (uint16_t i = 0; i < count && !in.atEnd(); ++i) {
        place.displayOrder.push_back(in.line());
    }
    base.listPlace = std::move(place);
    return base;
}

} // namespace orventa
