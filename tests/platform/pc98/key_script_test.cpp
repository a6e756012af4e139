// The key script: names, raw codes, typed text, '=' text, comments, and what
// the keyboard BIOS and the console byte stream make of the presses.
#include "platform/pc98/key_script.h"
#include "platform/pc98/layer_state.h"

#include <gtest/gtest.h>
#include <vector>

namespace orventa::pc98 {
namespace {

// Takes the whole 16-bit code, so a case can name a KEYCODE_ constant or give a number such as
// 0x262B.
KeyPress key(uint16_t keyCode) {
    return keyPressOf(keyCode);
}

// The key that types the character.
KeyPress typed(char c) {
    // The cast keeps a char with its top bit set from going negative before it is widened.
    return keyPressOf(asciiKeyCode(static_cast<unsigned char>(c)));
}

// A character that no key types: the code is 0 and the Shift-JIS bytes carry it, two for 日 (93
// FA), one for ｱ (B1).
KeyPress text(const char* sjis) {
    return KeyPress{0, sjis};
}

struct ScriptCase {
    const char* label;
    const char* script;
    std::vector<KeyPress> presses;
};

TEST(KeyScript, TokensBecomeKeyPresses) {
    // A raw code needs four hex digits, so 0x12 becomes four typed characters. A # opens a comment
    // only where a token starts: RIGHT#x is one token, and since that is no key name, all seven
    // characters are typed. The literals around \xFF and \x97 are split because a hex escape would
    // otherwise swallow the a, b or c after it.
    const ScriptCase cases[] = {
        {"key names",
         "ESC RETURN TAB BS SPACE UP DOWN LEFT RIGHT ROLLUP ROLLDOWN HELP XFER INS DEL HOME F1 F10",
         {key(KEYCODE_ESC), key(KEYCODE_RETURN), key(KEYCODE_TAB), key(KEYCODE_BS),
          key(KEYCODE_SPACE), key(KEYCODE_UP), key(KEYCODE_DOWN), key(KEYCODE_LEFT),
          key(KEYCODE_RIGHT), key(KEYCODE_ROLL_UP), key(KEYCODE_ROLL_DOWN), key(KEYCODE_HELP),
          key(KEYCODE_XFER), key(KEYCODE_INS), key(KEYCODE_DEL), key(KEYCODE_HOME), key(KEYCODE_F1),
          key(KEYCODE_F10)}},
        {"raw codes", "0x3f00 0x001B 0X262B", {key(0x3F00), key(0x001B), key(0x262B)}},
        {"not a raw code", "0x12", {typed('0'), typed('x'), typed('1'), typed('2')}},
        {"text as keys",
         "aZ+*/-^@#$",
         {typed('a'), typed('Z'), typed('+'), typed('*'), typed('/'), typed('-'), typed('^'),
          typed('@'), typed('#'), typed('$')}},
        {"names are upper case", "esc", {typed('e'), typed('s'), typed('c')}},
        {"= types a name as text",
         "=UP =0x3F00 =",
         {typed('U'), typed('P'), typed('0'), typed('x'), typed('3'), typed('F'), typed('0'),
          typed('0')}},
        {"comments to the end of the line",
         "UP # DOWN LEFT\n  #\nRIGHT#x",
         {key(KEYCODE_UP), typed('R'), typed('I'), typed('G'), typed('H'), typed('T'), typed('#'),
          typed('x')}},
        {"Japanese text on the console stream",
         "a日ｱ",
         {typed('a'), text("\x93\xFA"), text("\xB1")}},
        {"characters without Shift-JIS are dropped", "\xF0\x9F\x98\x80x", {typed('x')}},
        {"a byte that is no UTF-8 costs only itself",
         "\xFF"
         "ab\xE6\x97"
         "c",
         {typed('a'), typed('b'), typed('c')}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Whole vectors are compared, so a missing, extra or misplaced press fails the case.
        EXPECT_EQ(parseKeyScript(c.script), c.presses);
    }
}

// Queued keys outlive a test unless the layer is reset, so the reset runs on both sides.
class ScriptedInput : public ::testing::Test {
  protected:
    void SetUp() override { resetLayerState(); }
    void TearDown() override { resetLayerState(); }
};

TEST_F(ScriptedInput, KeyboardSkipsTextWithoutAKey) {
    // The spaces only part the tokens and give no press. 日 has no key code, so the first read
    // passes over it and returns the a.
    startHeadless("日 a UP HELP");
    startHeadless("RETURN"); // later calls queue more keys
    EXPECT_EQ(readKeyCode(), asciiKeyCode('a'));
    EXPECT_EQ(readKeyCode(), KEYCODE_UP);
    EXPECT_EQ(readKeyCode(), KEYCODE_HELP);
    EXPECT_EQ(readKeyCode(), KEYCODE_RETURN);
}

TEST_F(ScriptedInput, ConsoleGivesShiftJisBytesAndSkipsKeysWithoutAByte) {
    startHeadless("日 a UP F1 HELP BS TAB ESC RETURN");
    // 日 gives two bytes and UP gives 0x1F. F1 and HELP give none, so the 0x08 of BS comes straight
    // after the byte of UP.
    const uint8_t expected[] = {0x93, 0xFA, 'a', 0x1F, 0x08, 0x09, 0x1B, 0x0D};
    for (uint8_t byte : expected) {
        EXPECT_EQ(readConsoleByte(), byte);
    }
}

} // namespace
} // namespace orventa::pc98
