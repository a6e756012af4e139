// PC-9801 keyboard words (scan code << 8 | character code) and the console
// bytes each key gives: the one table every input source (the terminal, the
// key script) turns its keys into.
#pragma once

#include "platform/codepage/sjis_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::pc98 {

// The words of the named keys, the one definition the system's key
// vocabulary (screen/keys.h) takes them from.
constexpr uint16_t KEYCODE_ESC = 0x001B;
constexpr uint16_t KEYCODE_BS = 0x0E08;
constexpr uint16_t KEYCODE_TAB = 0x0F09;
constexpr uint16_t KEYCODE_RETURN = 0x1C0D;
constexpr uint16_t KEYCODE_SPACE = 0x3420;
constexpr uint16_t KEYCODE_XFER = 0x3500;
constexpr uint16_t KEYCODE_ROLL_UP = 0x3600;
constexpr uint16_t KEYCODE_ROLL_DOWN = 0x3700;
constexpr uint16_t KEYCODE_INS = 0x3800;
constexpr uint16_t KEYCODE_DEL = 0x3900;
constexpr uint16_t KEYCODE_UP = 0x3A00;
constexpr uint16_t KEYCODE_LEFT = 0x3B00;
constexpr uint16_t KEYCODE_RIGHT = 0x3C00;
constexpr uint16_t KEYCODE_DOWN = 0x3D00;
constexpr uint16_t KEYCODE_HOME = 0x3E00;
constexpr uint16_t KEYCODE_HELP = 0x3F00;
constexpr uint16_t KEYCODE_F1 = 0x6200;
constexpr uint16_t KEYCODE_F2 = 0x6300;
constexpr uint16_t KEYCODE_F3 = 0x6400;
constexpr uint16_t KEYCODE_F4 = 0x6500;
constexpr uint16_t KEYCODE_F5 = 0x6600;
constexpr uint16_t KEYCODE_F6 = 0x6700;
constexpr uint16_t KEYCODE_F7 = 0x6800;
constexpr uint16_t KEYCODE_F8 = 0x6900;
constexpr uint16_t KEYCODE_F9 = 0x6A00;
constexpr uint16_t KEYCODE_F10 = 0x6B00;
// The keypad keys that share a character with a main key but not its scan.
constexpr uint16_t KEYCODE_KEYPAD_MINUS = 0x402D;
constexpr uint16_t KEYCODE_KEYPAD_SLASH = 0x412F;
constexpr uint16_t KEYCODE_KEYPAD_STAR = 0x452A;
constexpr uint16_t KEYCODE_KEYPAD_PLUS = 0x492B;

// The console byte of HELP, set as its key string at start-up.
constexpr uint8_t CONSOLE_HELP = 0x1F;

// The main keyboard: the key (and so the scan code) that types each
// printable ASCII character, shifted or not.
struct CharKey {
    char c;
    uint16_t keyCode;
};

inline constexpr CharKey CHAR_KEYS[] = {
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
    {' ', KEYCODE_SPACE},
};

// Scan codes of the letter keys, A to Z; a letter key's word is its scan
// code and the letter typed, capital or small.
inline constexpr uint8_t LETTER_SCANS[26] = {
    0x1D, 0x2D, 0x2B, 0x1F, 0x12, 0x20, 0x21, 0x22, 0x17, 0x23, 0x24, 0x25, 0x2F,
    0x2E, 0x18, 0x19, 0x10, 0x13, 0x1E, 0x14, 0x16, 0x2C, 0x11, 0x2A, 0x15, 0x29,
};

// The word of the main-keyboard key that types a printable ASCII character,
// 0 for any other byte.
constexpr uint16_t asciiKeyCode(unsigned char c) {
    const char capital = codepage::upperAscii(static_cast<char>(c));
    if (capital >= 'A' && capital <= 'Z') {
        return static_cast<uint16_t>(LETTER_SCANS[capital - 'A'] << 8 | c);
    }
    for (const CharKey& k : CHAR_KEYS) {
        if (static_cast<unsigned char>(k.c) == c) {
            return k.keyCode;
        }
    }
    return 0;
}

// One key press. keyCode 0: no PC-9801 key gives it (typed non-ASCII text),
// so only the console byte stream sees it. consoleBytes empty: a key with no
// byte, which the console stream skips.
struct KeyPress {
    uint16_t keyCode = 0;
    std::string consoleBytes;
    bool operator==(const KeyPress&) const = default;
};

// Key names of the key script: ESC RETURN TAB BS SPACE UP DOWN LEFT RIGHT
// ROLLUP ROLLDOWN HELP XFER INS DEL HOME F1-F10.
std::optional<uint16_t> namedKeyCode(std::string_view name);
// Every key name namedKeyCode knows, in the table's order.
std::vector<std::string_view> keyScriptNames();

KeyPress keyPressOf(uint16_t keyCode);

// Typed UTF-8 bytes back into code points, for the terminal and the key
// script alike: a malformed byte or an unfinished sequence costs only
// itself, and the byte that broke it counts. (ncurses' own decoding stops
// returning keys for good after a byte that is not UTF-8.)
class TypedUtf8 {
  public:
    std::optional<char32_t> feed(uint8_t byte);

  private:
    void begin(char32_t bits, int continuations, char32_t smallest);

    char32_t partial_ = 0;
    char32_t smallest_ = 0;
    int missing_ = 0;
};

// Typed UTF-8 text as key presses: ASCII as the keys that type it, any other
// character as its Shift-JIS bytes alone; characters with no Shift-JIS form
// and control characters are dropped.
void appendTypedText(std::string_view utf8, std::vector<KeyPress>& presses);

} // namespace orventa::pc98
