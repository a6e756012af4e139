// The system's key vocabulary: every key table and key switch above the
// platform names its keys here. A key press is the keyboard BIOS word, scan
// code << 8 | character; the words come from the PC-9801 keyboard table of
// the platform layer, so that none is written twice.
#pragma once

#include "platform/pc98/key_map.h"

#include <cstdint>

namespace orventa {

using KeyCode = uint16_t;

using pc98::KEYCODE_BS;
using pc98::KEYCODE_DEL;
using pc98::KEYCODE_DOWN;
using pc98::KEYCODE_ESC;
using pc98::KEYCODE_F1;
using pc98::KEYCODE_F10;
using pc98::KEYCODE_F2;
using pc98::KEYCODE_F3;
using pc98::KEYCODE_F4;
using pc98::KEYCODE_F5;
using pc98::KEYCODE_F6;
using pc98::KEYCODE_F7;
using pc98::KEYCODE_F8;
using pc98::KEYCODE_F9;
using pc98::KEYCODE_HELP;
using pc98::KEYCODE_HOME;
using pc98::KEYCODE_INS;
using pc98::KEYCODE_KEYPAD_MINUS;
using pc98::KEYCODE_KEYPAD_PLUS;
using pc98::KEYCODE_KEYPAD_SLASH;
using pc98::KEYCODE_KEYPAD_STAR;
using pc98::KEYCODE_LEFT;
using pc98::KEYCODE_RETURN;
using pc98::KEYCODE_RIGHT;
using pc98::KEYCODE_ROLL_DOWN;
using pc98::KEYCODE_ROLL_UP;
using pc98::KEYCODE_SPACE;
using pc98::KEYCODE_TAB;
using pc98::KEYCODE_UP;
using pc98::KEYCODE_XFER;

// The main-keyboard key that types the printable ASCII character c (digits,
// signs, letters in the case given); 0 for any other byte.
constexpr KeyCode charKey(char c) {
    return pc98::asciiKeyCode(static_cast<unsigned char>(c));
}

// A letter key's two words: the capital and the small letter typed on it.
// Commands bound to a letter answer both.
struct LetterKeys {
    KeyCode capital;
    KeyCode small;
};

constexpr LetterKeys letterKeys(char letter) {
    const char capital = codepage::upperAscii(letter);
    return {charKey(capital), charKey(static_cast<char>(capital - 'A' + 'a'))};
}

constexpr bool isLetterKey(KeyCode key, char letter) {
    const LetterKeys keys = letterKeys(letter);
    return key == keys.capital || key == keys.small;
}

} // namespace orventa
