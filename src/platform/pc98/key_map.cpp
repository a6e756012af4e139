// The names the key script uses, the console bytes of a key, and typed text
// as the presses of the keys that type it.
#include "platform/pc98/key_map.h"

#include "platform/codepage/codepage.h"
#include "platform/pc98/glyphs.h"

namespace orventa::pc98 {
namespace {

// Turns key names, keyboard words and UTF-8 text into KeyPress values. A name resolves through one
// table to a word, and keyPressOf derives the console bytes from that word. Text passes byte by
// byte through a decoder that keeps its partial character between calls; ASCII results become
// keys, and other characters carry Shift-JIS bytes with a zero word.
struct NamedKey {
    std::string_view name;
    uint16_t keyCode;
};

constexpr NamedKey NAMED_KEYS[] = {
    {"ESC", KEYCODE_ESC},
    {"RETURN", KEYCODE_RETURN},
    {"TAB", KEYCODE_TAB},
    {"BS", KEYCODE_BS},
    {"SPACE", KEYCODE_SPACE},
    {"UP", KEYCODE_UP},
    {"DOWN", KEYCODE_DOWN},
    {"LEFT", KEYCODE_LEFT},
    {"RIGHT", KEYCODE_RIGHT},
    {"ROLLUP", KEYCODE_ROLL_UP},
    {"ROLLDOWN", KEYCODE_ROLL_DOWN},
    {"HELP", KEYCODE_HELP},
    {"XFER", KEYCODE_XFER},
    {"INS", KEYCODE_INS},
    {"DEL", KEYCODE_DEL},
    {"HOME", KEYCODE_HOME},
    {"F1", KEYCODE_F1},
    {"F2", KEYCODE_F2},
    {"F3", KEYCODE_F3},
    {"F4", KEYCODE_F4},
    {"F5", KEYCODE_F5},
    {"F6", KEYCODE_F6},
    {"F7", KEYCODE_F7},
    {"F8", KEYCODE_F8},
    {"F9", KEYCODE_F9},
    {"F10", KEYCODE_F10},
};

} // namespace

std::optional<uint16_t> namedKeyCode(std::string_view name) {
    for (const NamedKey& k : NAMED_KEYS) {
        if (k.name == name) {
            return k.keyCode;
        }
    }
    return std::nullopt;
}

std::vector<std::string_view> keyScriptNames() {
    std::vector<std::string_view> names;
    for (const NamedKey& k : NAMED_KEYS) {
        names.push_back(k.name);
    }
    return names;
}

KeyPress keyPressOf(uint16_t keyCode) {
    KeyPress press{keyCode, {}};
    // HELP is 0x3F00, whose low byte is zero, so without this case it would give no console bytes.
    // RETURN, 0x1C0D, takes the other branch and gives 0x0D.
    if (keyCode == KEYCODE_HELP) {
        press.consoleBytes = std::string(1, static_cast<char>(CONSOLE_HELP));
    } else if ((keyCode & 0xFF) != 0) {
        press.consoleBytes = std::string(1, static_cast<char>(keyCode & 0xFF));
    }
    return press;
}

void TypedUtf8::begin(char32_t bits, int continuations, char32_t smallest) {
    partial_ = bits;
    missing_ = continuations;
    smallest_ = smallest;
}

std::optional<char32_t> TypedUtf8::feed(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0xBF) {
        if (missing_ == 0) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E3 81 82 starts as 0x3, becomes 0xC1, then 0x3042.
        partial_ = partial_ << 6 | (byte & 0x3F);
        if (--missing_ > 0) {
            return std::nullopt;
        }
        bool surrogate = partial_ >= 0xD800 && partial_ <= 0xDFFF;
        // The smallest value allowed for the length rejects overlong forms: E0 80 AF would give
        // 0x2F, below 0x800.
        if (partial_ < smallest_ || surrogate || partial_ > 0x10FFFF) {
            return std::nullopt;
        }
        return partial_;
    }
    // Drops any unfinished sequence, so a later continuation byte cannot extend it.
    missing_ = 0;
    if (byte < 0x80) {
        return byte;
    }
    // C0 and C1 could only begin overlong forms, and F5 upward would pass 0x10FFFF; they match no
    // branch and leave nothing pending.
    if (byte >= 0xC2 && byte <= 0xDF) {
        begin(byte & 0x1F, 1, 0x80);
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        begin(byte & 0x0F, 2, 0x800);
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        begin(byte & 0x07, 3, 0x10000);
    }
    return std::nullopt;
}

void appendTypedText(std::string_view utf8, std::vector<KeyPress>& presses) {
    TypedUtf8 typed;
    for (char byte : utf8) {
        std::optional<char32_t> c = typed.feed(static_cast<uint8_t>(byte));
        if (!c) {
            continue;
        }
        if (*c < 0x80) {
            // A zero word means no main key types it, so a tab or newline inside the text adds no
            // press.
            if (uint16_t keyCode = asciiKeyCode(static_cast<unsigned char>(*c)); keyCode != 0) {
                presses.push_back(keyPressOf(keyCode));
            }
            continue;
        }
        std::string character;
        appendUtf8(character, *c);
        std::string sjis = codepage::utf8ToSjisDropping(character);
        if (!sjis.empty()) {
            presses.push_back(KeyPress{0, sjis});
        }
    }
}

} // namespace orventa::pc98
