// The terminal key map. Keys a PC-9801 has and a PC keyboard lacks sit on
// keys that terminals pass through: End and F11 are HELP, F12 is XFER.
#include "platform/pc98/terminal_keys.h"

#include "platform/codepage/codepage.h"
#include "platform/pc98/glyphs.h"

#include <ncursesw/curses.h>

namespace orventa::pc98 {
namespace {

struct FunctionKey {
    int cursesKey;
    uint16_t keyCode;
};

constexpr FunctionKey FUNCTION_KEYS[] = {
    // Cursor and editing keys.
    {KEY_UP, KEYCODE_UP},
    {KEY_DOWN, KEYCODE_DOWN},
    {KEY_LEFT, KEYCODE_LEFT},
    {KEY_RIGHT, KEYCODE_RIGHT},
    {KEY_PPAGE, KEYCODE_ROLL_UP},
    {KEY_NPAGE, KEYCODE_ROLL_DOWN},
    {KEY_IC, KEYCODE_INS},
    {KEY_DC, KEYCODE_DEL},
    {KEY_HOME, KEYCODE_HOME},
    {KEY_BACKSPACE, KEYCODE_BS},
    {KEY_ENTER, KEYCODE_RETURN},
    // The PC-9801's own keys.
    {KEY_END, KEYCODE_HELP},
    {KEY_F(11), KEYCODE_HELP},
    {KEY_F(12), KEYCODE_XFER},
    // f.1 - f.10.
    {KEY_F(1), KEYCODE_F1},
    {KEY_F(2), KEYCODE_F2},
    {KEY_F(3), KEYCODE_F3},
    {KEY_F(4), KEYCODE_F4},
    {KEY_F(5), KEYCODE_F5},
    {KEY_F(6), KEYCODE_F6},
    {KEY_F(7), KEYCODE_F7},
    {KEY_F(8), KEYCODE_F8},
    {KEY_F(9), KEYCODE_F9},
    {KEY_F(10), KEYCODE_F10},
};

// The numeric keypad in application mode (ESC O x), with the scan codes of
// the PC-9801's keypad. ncurses gets our own codes for them, far above its
// own and the ones it gives extended terminal capabilities.
constexpr int KEYPAD_CODE_BASE = 0x6000;

struct KeypadKey {
    char finalByte;
    uint16_t keyCode;
};

constexpr KeypadKey KEYPAD_KEYS[] = {
    {'m', KEYCODE_KEYPAD_MINUS},
    {'o', KEYCODE_KEYPAD_SLASH},
    {'j', KEYCODE_KEYPAD_STAR},
    {'k', KEYCODE_KEYPAD_PLUS},
    {'X', 0x4D3D},
    {'w', 0x4237},
    {'x', 0x4338},
    {'y', 0x4439},
    {'t', 0x4634},
    {'u', 0x4735},
    {'v', 0x4836},
    {'q', 0x4A31},
    {'r', 0x4B32},
    {'s', 0x4C33},
    {'p', 0x4E30},
    {'l', 0x4F2C},
    {'n', 0x502E},
    {'M', KEYCODE_RETURN},
};
constexpr int KEYPAD_COUNT = sizeof KEYPAD_KEYS / sizeof KEYPAD_KEYS[0];

struct ControlKey {
    uint32_t character;
    uint16_t keyCode;
};

// DEL (0x7F) is what most terminals send for the backspace key.
constexpr ControlKey CONTROL_KEYS[] = {
    {0x1B, KEYCODE_ESC}, {0x0D, KEYCODE_RETURN}, {0x0A, KEYCODE_RETURN},
    {0x09, KEYCODE_TAB}, {0x08, KEYCODE_BS},     {0x7F, KEYCODE_BS},
};

} // namespace

void defineKeypadKeys() {
    for (int i = 0; i < KEYPAD_COUNT; ++i) {
        const char sequence[] = {'\x1b', 'O', KEYPAD_KEYS[i].finalByte, '\0'};
        define_key(sequence, KEYPAD_CODE_BASE + i);
    }
}

std::optional<KeyPress> terminalKeyPress(bool functionKey, uint32_t code) {
    if (functionKey && code >= KEYPAD_CODE_BASE && code < KEYPAD_CODE_BASE + KEYPAD_COUNT) {
        return keyPressOf(KEYPAD_KEYS[code - KEYPAD_CODE_BASE].keyCode);
    }
    if (functionKey) {
        for (const FunctionKey& k : FUNCTION_KEYS) {
            if (static_cast<uint32_t>(k.cursesKey) == code) {
                return keyPressOf(k.keyCode);
            }
        }
        return std::nullopt;
    }
    for (const ControlKey& k : CONTROL_KEYS) {
        if (k.character == code) {
            return keyPressOf(k.keyCode);
        }
    }
    if (code < 0x80) {
        uint16_t keyCode = asciiKeyCode(static_cast<unsigned char>(code));
        return keyCode != 0 ? std::optional(keyPressOf(keyCode)) : std::nullopt;
    }
    std::string utf8;
    appendUtf8(utf8, code);
    std::string sjis = codepage::utf8ToSjisDropping(utf8);
    if (sjis.empty()) {
        return std::nullopt;
    }
    return KeyPress{0, sjis};
}

} // namespace orventa::pc98
