// The PC-9801 main keyboard as a table: which key (and so which scan code)
// types each ASCII character, and the names the key script uses.
#include "platform/pc98/key_map.h"

#include "platform/codepage/codepage.h"
#include "platform/pc98/glyphs.h"

#include <array>

namespace orventa::pc98 {
namespace {

struct CharKey {
    char c;
    uint16_t keyCode;
};

constexpr CharKey CHAR_KEYS[] = {
    // Top row, unshifted and shifted.
    {'1', 0x0131},
    {'2', 0x0232},
    {'3', 0x0333},
    {'4', 0x0434},
    {'5', 0x0535},
    {'6', 0x0636},
    {'7', 0x0737},
    {'8', 0x0838},
    {'9', 0x0939},
    {'0', 0x0A30},
    {'!', 0x0121},
    {'"', 0x0222},
    {'#', 0x0323},
    {'$', 0x0424},
    {'%', 0x0525},
    {'&', 0x0626},
    {'\'', 0x0727},
    {'(', 0x0828},
    {')', 0x0929},
    {'-', 0x0B2D},
    {'=', 0x0B3D},
    {'^', 0x0C5E},
    {'~', 0x0C7E},
    {'\\', 0x0D5C},
    {'|', 0x0D7C},
    // Right of the letters.
    {'@', 0x1A40},
    {'`', 0x1A60},
    {'[', 0x1B5B},
    {'{', 0x1B7B},
    {';', 0x263B},
    {'+', 0x262B},
    {':', 0x273A},
    {'*', 0x272A},
    {']', 0x285D},
    {'}', 0x287D},
    {',', 0x302C},
    {'<', 0x303C},
    {'.', 0x312E},
    {'>', 0x313E},
    {'/', 0x322F},
    {'?', 0x323F},
    {'_', 0x335F},
    {' ', 0x3420},
};

// Scan codes of the letter keys, A to Z.
constexpr uint8_t LETTER_SCANS[26] = {
    0x1D, 0x2D, 0x2B, 0x1F, 0x12, 0x20, 0x21, 0x22, 0x17, 0x23, 0x24, 0x25, 0x2F,
    0x2E, 0x18, 0x19, 0x10, 0x13, 0x1E, 0x14, 0x16, 0x2C, 0x11, 0x2A, 0x15, 0x29,
};

constexpr std::array<uint16_t, 128> buildAsciiTable() {
    std::array<uint16_t, 128> table{};
    for (const CharKey& k : CHAR_KEYS) {
        table[static_cast<unsigned char>(k.c)] = k.keyCode;
    }
    for (int i = 0; i < 26; ++i) {
        table['A' + i] = static_cast<uint16_t>(LETTER_SCANS[i] << 8 | ('A' + i));
        table['a' + i] = static_cast<uint16_t>(LETTER_SCANS[i] << 8 | ('a' + i));
    }
    return table;
}

constexpr std::array<uint16_t, 128> ASCII_KEYS = buildAsciiTable();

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
    {"F1", 0x6200},
    {"F2", 0x6300},
    {"F3", 0x6400},
    {"F4", 0x6500},
    {"F5", 0x6600},
    {"F6", 0x6700},
    {"F7", 0x6800},
    {"F8", 0x6900},
    {"F9", 0x6A00},
    {"F10", 0x6B00},
};

} // namespace

uint16_t asciiKeyCode(unsigned char c) {
    return c < ASCII_KEYS.size() ? ASCII_KEYS[c] : 0;
}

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
        partial_ = partial_ << 6 | (byte & 0x3F);
        if (--missing_ > 0) {
            return std::nullopt;
        }
        bool surrogate = partial_ >= 0xD800 && partial_ <= 0xDFFF;
        if (partial_ < smallest_ || surrogate || partial_ > 0x10FFFF) {
            return std::nullopt;
        }
        return partial_;
    }
    missing_ = 0;
    if (byte < 0x80) {
        return byte;
    }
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
