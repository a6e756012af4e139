// PC-9801 keyboard words (scan code << 8 | character code) and the console
// bytes each key gives: the one table every input source (the terminal, the
// key script) turns its keys into.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::pc98 {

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
constexpr uint16_t KEYCODE_F1 = 0x6200; // f.n is KEYCODE_F1 + (n - 1) * 0x100

// The console byte of HELP, set as its key string at start-up.
constexpr uint8_t CONSOLE_HELP = 0x1F;

// One key press. keyCode 0: no PC-9801 key gives it (typed non-ASCII text),
// so only the console byte stream sees it. consoleBytes empty: a key with no
// byte, which the console stream skips.
struct KeyPress {
    uint16_t keyCode = 0;
    std::string consoleBytes;
    bool operator==(const KeyPress&) const = default;
};

// The word of the main-keyboard key that types a printable ASCII character,
// 0 for any other byte.
uint16_t asciiKeyCode(unsigned char c);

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
