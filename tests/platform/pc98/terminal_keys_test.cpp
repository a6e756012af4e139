// The terminal key map: what each key a terminal reports becomes.
#include "platform/pc98/terminal_keys.h"

#include <gtest/gtest.h>
#include <ncursesw/curses.h>
#include <string>

namespace orventa::pc98 {
namespace {

struct TerminalKeyCase {
    const char* label;
    bool functionKey;
    uint32_t code;
    std::optional<KeyPress> press;
};

TEST(TerminalKeys, MapToPc98KeyPresses) {
    auto key = [](uint16_t keyCode) { return std::optional(keyPressOf(keyCode)); };
    const TerminalKeyCase cases[] = {
        {"cursor up", true, KEY_UP, key(0x3A00)},
        {"cursor left", true, KEY_LEFT, key(0x3B00)},
        {"Page Up is ROLL UP", true, KEY_PPAGE, key(0x3600)},
        {"Page Down is ROLL DOWN", true, KEY_NPAGE, key(0x3700)},
        {"F1", true, static_cast<uint32_t>(KEY_F(1)), key(0x6200)},
        {"F10", true, static_cast<uint32_t>(KEY_F(10)), key(0x6B00)},
        {"End is HELP", true, KEY_END, key(0x3F00)},
        {"F11 is HELP", true, static_cast<uint32_t>(KEY_F(11)), key(0x3F00)},
        {"F12 is XFER", true, static_cast<uint32_t>(KEY_F(12)), key(0x3500)},
        {"Insert", true, KEY_IC, key(0x3800)},
        {"Delete", true, KEY_DC, key(0x3900)},
        {"Home is HOME/CLR", true, KEY_HOME, key(0x3E00)},
        {"backspace key", true, KEY_BACKSPACE, key(0x0E08)},
        {"keypad enter", true, KEY_ENTER, key(0x1C0D)},
        {"mouse is not a key", true, KEY_MOUSE, std::nullopt},
        {"ESC", false, 0x1B, key(0x001B)},
        {"RETURN", false, 0x0D, key(0x1C0D)},
        {"TAB", false, 0x09, key(0x0F09)},
        {"DEL as backspace", false, 0x7F, key(0x0E08)},
        {"Ctrl-H", false, 0x08, key(0x0E08)},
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
        {"space", false, ' ', key(0x3420)},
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

struct TypedBytesCase {
    const char* label;
    std::string bytes;
    std::u32string characters;
};

TEST(TerminalKeys, TypedBytesBecomeCharactersAndBadBytesCostOnlyThemselves) {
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
        TypedUtf8 typed;
        std::u32string characters;
        for (char b : c.bytes) {
            if (auto character = typed.feed(static_cast<uint8_t>(b))) {
                characters += *character;
            }
        }
        EXPECT_EQ(characters, c.characters);
    }
}

} // namespace
} // namespace orventa::pc98
