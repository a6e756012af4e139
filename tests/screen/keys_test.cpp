// The key vocabulary against the PC-9801 keyboard's words.
#include "screen/keys.h"

#include <gtest/gtest.h>

namespace orventa {
namespace {

// Each word carries the character in its low byte and the key's own code in the high byte. Keys
// that type nothing, such as UP (0x3A00), have a zero low byte.
TEST(Keys, NamesGiveTheKeyboardsWords) {
    struct Case {
        const char* key;
        KeyCode named;
        // Spelled out as a number, so a changed constant fails here.
        KeyCode word;
    };
    // The same character on two keys gives two words: '+' is 0x262B on the main block and 0x492B
    // on the keypad. Comparing only the low byte would mix them up. charKey gives 0 for a tab,
    // although the TAB key itself has a word.
    const Case cases[] = {
        {"ESC", KEYCODE_ESC, 0x001B},
        {"BS", KEYCODE_BS, 0x0E08},
        {"TAB", KEYCODE_TAB, 0x0F09},
        {"RETURN", KEYCODE_RETURN, 0x1C0D},
        {"SPACE", KEYCODE_SPACE, 0x3420},
        {"XFER", KEYCODE_XFER, 0x3500},
        {"ROLL UP", KEYCODE_ROLL_UP, 0x3600},
        {"ROLL DOWN", KEYCODE_ROLL_DOWN, 0x3700},
        {"INS", KEYCODE_INS, 0x3800},
        {"DEL", KEYCODE_DEL, 0x3900},
        {"UP", KEYCODE_UP, 0x3A00},
        {"LEFT", KEYCODE_LEFT, 0x3B00},
        {"RIGHT", KEYCODE_RIGHT, 0x3C00},
        {"DOWN", KEYCODE_DOWN, 0x3D00},
        {"HOME/CLR", KEYCODE_HOME, 0x3E00},
        {"HELP", KEYCODE_HELP, 0x3F00},
        {"f.1", KEYCODE_F1, 0x6200},
        {"f.2", KEYCODE_F2, 0x6300},
        {"f.3", KEYCODE_F3, 0x6400},
        {"f.4", KEYCODE_F4, 0x6500},
        {"f.5", KEYCODE_F5, 0x6600},
        {"f.6", KEYCODE_F6, 0x6700},
        {"f.7", KEYCODE_F7, 0x6800},
        {"f.8", KEYCODE_F8, 0x6900},
        {"f.9", KEYCODE_F9, 0x6A00},
        {"f.10", KEYCODE_F10, 0x6B00},
        {"keypad -", KEYCODE_KEYPAD_MINUS, 0x402D},
        {"keypad /", KEYCODE_KEYPAD_SLASH, 0x412F},
        {"keypad *", KEYCODE_KEYPAD_STAR, 0x452A},
        {"keypad +", KEYCODE_KEYPAD_PLUS, 0x492B},
        {"main +", charKey('+'), 0x262B},
        {"main -", charKey('-'), 0x0B2D},
        {"main /", charKey('/'), 0x322F},
        {"no key types a control byte", charKey('\t'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.named, c.word);
    }
}

// The two words of a letter share the high byte and differ by 0x20 in the low one: X is 0x2A58 and
// 0x2A78. Asking with 'x' or with 'X' must give the same pair in the same order.
TEST(Keys, LettersGiveBothCasesFromEitherCase) {
    const std::pair<char, LetterKeys> cases[] = {
        {'X', {0x2A58, 0x2A78}}, {'x', {0x2A58, 0x2A78}}, {'A', {0x1D41, 0x1D61}},
        {'Q', {0x1051, 0x1071}}, {'M', {0x2F4D, 0x2F6D}}, {'Z', {0x295A, 0x297A}},
    };
    for (const auto& [letter, want] : cases) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(letterKeys(letter).capital, want.capital);
        EXPECT_EQ(letterKeys(letter).small, want.small);
        EXPECT_TRUE(isLetterKey(want.capital, letter));
        EXPECT_TRUE(isLetterKey(want.small, letter));
    }
    // A true key word, but its low byte 0x4E is another letter.
    EXPECT_FALSE(isLetterKey(0x2E4E, 'Y')) << "N is not Y";
    // The low byte is 'Y' but the high byte is zero, so isLetterKey has to compare the whole word.
    EXPECT_FALSE(isLetterKey(0x0059, 'Y')) << "the character alone is no key";
}

} // namespace
} // namespace orventa
