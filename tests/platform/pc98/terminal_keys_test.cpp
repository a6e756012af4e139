// The terminal key map: what each key a terminal reports becomes.
#include "platform/pc98/terminal_keys.h"

#include <gtest/gtest.h>
#include <ncursesw/curses.h>
#include <string>

namespace orventa::pc98 {
namespace {

struct TerminalKeyCase {
    const char* label;
    // Tells the two number ranges apart: KEY_UP is 259 in curses, which as a character would be
    // U+0103.
    bool functionKey;
    uint32_t code;
    // Empty when the input stands for no key, as with the mouse or Ctrl-C.
    std::optional<KeyPress> press;
};

TEST(TerminalKeys, MapToPc98KeyPresses) {
    // Wraps the press in an optional so that it can stand in the table beside std::nullopt.
    auto key = [](uint16_t keyCode) { return std::optional(keyPressOf(keyCode)); };
    // In the words given as numbers, the high byte is the key's scan code and the low byte its
    // character: 0x262B is key 0x26 giving '+' (0x2B). A character without a key, such as 日
    // (U+65E5), becomes code 0 with its Shift-JIS bytes, and one without a Shift-JIS form becomes
    // nothing.
    const TerminalKeyCase cases[] = {
        {"cursor up", true, KEY_UP, key(KEYCODE_UP)},
        {"cursor left", true, KEY_LEFT, key(KEYCODE_LEFT)},
        {"Page Up is ROLL UP", true, KEY_PPAGE, key(KEYCODE_ROLL_UP)},
        {"Page Down is ROLL DOWN", true, KEY_NPAGE, key(KEYCODE_ROLL_DOWN)},
        {"F1", true, static_cast<uint32_t>(KEY_F(1)), key(KEYCODE_F1)},
        {"F10", true, static_cast<uint32_t>(KEY_F(10)), key(KEYCODE_F10)},
        {"End is HELP", true, KEY_END, key(KEYCODE_HELP)},
        {"F11 is HELP", true, static_cast<uint32_t>(KEY_F(11)), key(KEYCODE_HELP)},
        {"F12 is XFER", true, static_cast<uint32_t>(KEY_F(12)), key(KEYCODE_XFER)},
        {"Insert", true, KEY_IC, key(KEYCODE_INS)},
        {"Delete", true, KEY_DC, key(KEYCODE_DEL)},
        {"Home is HOME/CLR", true, KEY_HOME, key(KEYCODE_HOME)},
        {"backspace key", true, KEY_BACKSPACE, key(KEYCODE_BS)},
        {"keypad enter", true, KEY_ENTER, key(KEYCODE_RETURN)},
        {"mouse is not a key", true, KEY_MOUSE, std::nullopt},
        {"ESC", false, 0x1B, key(KEYCODE_ESC)},
        {"RETURN", false, 0x0D, key(KEYCODE_RETURN)},
        {"TAB", false, 0x09, key(KEYCODE_TAB)},
        {"DEL as backspace", false, 0x7F, key(KEYCODE_BS)},
        {"Ctrl-H", false, 0x08, key(KEYCODE_BS)},
        {"Ctrl-C does nothing", false, 0x03, std::nullopt},
        {"plus", false, '+', key(0x262B)},
        {"asterisk", false, '*', key(0x272A)},
        {"slash", false, '/', key(0x322F)},
        {"minus", false, '-', key(0x0B2D)},
        {"caret", false, '^', key(0x0C5E)},
        {"at sign", false, '@', key(0x1A40)},
        {"hash", false, '#', key(0x0323)},
        {"dollar", false, '$', key(0x0424)},
        {"colon", false, ':', key(0x273A)},
        {"zero", false, '0', key(0x0A30)},
        {"space", false, ' ', key(KEYCODE_SPACE)},
        {"q", false, 'q', key(0x1071)},
        {"A", false, 'A', key(0x1D41)},
        {"M", false, 'M', key(0x2F4D)},
        {"z", false, 'z', key(0x297A)},
        {"kanji from the IME", false, 0x65E5, KeyPress{0, "\x93\xFA"}},
        {"no Shift-JIS form", false, 0x1F600, std::nullopt},
    };
    for (const TerminalKeyCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(terminalKeyPress(c.functionKey, c.code), c.press);
    }
}

// The main keyboard's words, digit row, symbols and letters, as the PC-9801
// keyboard gives them.
TEST(TerminalKeys, EachPrintableCharacterGivesTheWordOfItsKey) {
    // Runs in step with the words below, one character for each. The doubled backslash is a single
    // character.
    const std::string characters = "1234567890!\"#$%&'()-=^\\@[];+:*,<.>/?_ ";
    // Shifted and unshifted characters share a scan code: '1' is 0x0131 and '!' is 0x0121, both on
    // key 0x01.
    const uint16_t words[] = {
        0x0131, 0x0232, 0x0333, 0x0434, 0x0535, 0x0636, 0x0737, 0x0838, 0x0939, 0x0A30,
        0x0121, 0x0222, 0x0323, 0x0424, 0x0525, 0x0626, 0x0727, 0x0828, 0x0929, 0x0B2D,
        0x0B3D, 0x0C5E, 0x0D5C, 0x1A40, 0x1B5B, 0x285D, 0x263B, 0x262B, 0x273A, 0x272A,
        0x302C, 0x303C, 0x312E, 0x313E, 0x322F, 0x323F, 0x335F, 0x3420,
    };
    // The loop indexes both by the same position, so unequal lengths must stop the test before it
    // reads past the end of the words.
    ASSERT_EQ(characters.size(), std::size(words));
    for (size_t i = 0; i < characters.size(); ++i) {
        SCOPED_TRACE(characters.substr(i, 1));
        EXPECT_EQ(terminalKeyPress(false, static_cast<unsigned char>(characters[i])),
                  keyPressOf(words[i]));
    }
    // Indexed from A to Z, scan codes only. The word is put together in the loop: A gives 0x1D41
    // and a gives 0x1D61, since both cases sit on one key.
    const uint8_t letterScans[26] = {
        0x1D, 0x2D, 0x2B, 0x1F, 0x12, 0x20, 0x21, 0x22, 0x17, 0x23, 0x24, 0x25, 0x2F,
        0x2E, 0x18, 0x19, 0x10, 0x13, 0x1E, 0x14, 0x16, 0x2C, 0x11, 0x2A, 0x15, 0x29,
    };
    for (int i = 0; i < 26; ++i) {
        for (char letter : {static_cast<char>('A' + i), static_cast<char>('a' + i)}) {
            SCOPED_TRACE(std::string(1, letter));
            EXPECT_EQ(terminalKeyPress(false, static_cast<unsigned char>(letter)),
                      keyPressOf(static_cast<uint16_t>(letterScans[i] << 8 | letter)));
        }
    }
}

struct TypedBytesCase {
    const char* label;
    // Raw bytes as a terminal would send them, which need not be valid UTF-8.
    std::string bytes;
    std::u32string characters;
};

TEST(TerminalKeys, TypedBytesBecomeCharactersAndBadBytesCostOnlyThemselves) {
    // In the ESC case E6 and 97 are held as the start of a three-byte character. 1B cannot
    // continue it, so the two are dropped and 1B comes out as a character of its own. C0 AF and E0
    // 80 AF are overlong spellings of '/', ED A0 80 would be the surrogate U+D800 and F4 90 80 80
    // would be U+110000: none of them gives a character.
    const TypedBytesCase cases[] = {
        {"ASCII and control bytes", "a\x1b\x7f", U"a\x1b\x7f"},
        {"two, three and four bytes", "\xC2\xA5\xE6\x97\xA5\xF0\x9F\x98\x80", U"¥日\U0001F600"},
        {"a stray byte, then a key", "\xFFq", U"q"},
        {"a lone continuation byte", "\x85q", U"q"},
        {"a sequence cut by ESC keeps the ESC", "\xE6\x97\x1b", U"\x1b"},
        {"a sequence cut by a new one", "\xE6\xE6\x97\xA5", U"日"},
        {"overlong forms and surrogates", "\xC0\xAF\xE0\x80\xAF\xED\xA0\x80!", U"!"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80!", U"!"},
    };
    for (const TypedBytesCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The decoder keeps a partial sequence between bytes, so each case starts with a new one.
        TypedUtf8 typed;
        std::u32string characters;
        for (char b : c.bytes) {
            // Bytes go in one at a time, and each gives at most one character: nothing while a
            // sequence is still open, the character once its last byte is in.
            if (auto character = typed.feed(static_cast<uint8_t>(b))) {
                characters += *character;
            }
        }
        EXPECT_EQ(characters, c.characters);
    }
}

} // namespace
} // namespace orventa::pc98
