// The key script: names, raw codes, typed text, '=' text, comments, and what
// the keyboard BIOS and the console byte stream make of the presses.
#include "platform/pc98/key_script.h"
#include "platform/pc98/layer_state.h"

#include <gtest/gtest.h>
#include <vector>

namespace orventa::pc98 {
namespace {

KeyPress key(uint16_t keyCode) {
    return keyPressOf(keyCode);
}

KeyPress text(const char* sjis) {
    return KeyPress{0, sjis};
}

struct ScriptCase {
    const char* label;
    const char* script;
    std::vector<KeyPress> presses;
};

TEST(KeyScript, TokensBecomeKeyPresses) {
    const ScriptCase cases[] = {
        {"key names",
         "ESC RETURN TAB BS SPACE UP DOWN LEFT RIGHT ROLLUP ROLLDOWN HELP XFER INS DEL HOME F1 F10",
         {key(0x001B), key(0x1C0D), key(0x0F09), key(0x0E08), key(0x3420), key(0x3A00), key(0x3D00),
          key(0x3B00), key(0x3C00), key(0x3600), key(0x3700), key(0x3F00), key(0x3500), key(0x3800),
          key(0x3900), key(0x3E00), key(0x6200), key(0x6B00)}},
        {"raw codes", "0x3f00 0x001B 0X262B", {key(0x3F00), key(0x001B), key(0x262B)}},
        {"not a raw code", "0x12", {key(0x0A30), key(0x2A78), key(0x0131), key(0x0232)}},
        {"text as keys",
         "aZ+*/-^@#$",
         {key(0x1D61), key(0x295A), key(0x262B), key(0x272A), key(0x322F), key(0x0B2D), key(0x0C5E),
          key(0x1A40), key(0x0323), key(0x0424)}},
        {"names are upper case", "esc", {key(0x1265), key(0x1E73), key(0x2B63)}},
        {"= types a name as text",
         "=UP =0x3F00 =",
         {key(0x1655), key(0x1950), key(0x0A30), key(0x2A78), key(0x0333), key(0x2046), key(0x0A30),
          key(0x0A30)}},
        {"comments to the end of the line",
         "UP # DOWN LEFT\n  #\nRIGHT#x",
         {key(0x3A00), key(0x1352), key(0x1749), key(0x2147), key(0x2248), key(0x1454), key(0x0323),
          key(0x2A78)}},
        {"Japanese text on the console stream",
         "a日ｱ",
         {key(0x1D61), text("\x93\xFA"), text("\xB1")}},
        {"characters without Shift-JIS are dropped", "\xF0\x9F\x98\x80x", {key(0x2A78)}},
        {"a byte that is no UTF-8 costs only itself",
         "\xFF"
         "ab\xE6\x97"
         "c",
         {key(0x1D61), key(0x2D62), key(0x2B63)}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(parseKeyScript(c.script), c.presses);
    }
}

class ScriptedInput : public ::testing::Test {
  protected:
    void SetUp() override { resetLayerState(); }
    void TearDown() override { resetLayerState(); }
};

TEST_F(ScriptedInput, KeyboardSkipsTextWithoutAKey) {
    startHeadless("日 a UP HELP");
    startHeadless("RETURN"); // later calls queue more keys
    EXPECT_EQ(readKeyCode(), 0x1D61);
    EXPECT_EQ(readKeyCode(), 0x3A00);
    EXPECT_EQ(readKeyCode(), 0x3F00);
    EXPECT_EQ(readKeyCode(), 0x1C0D);
}

TEST_F(ScriptedInput, ConsoleGivesShiftJisBytesAndSkipsKeysWithoutAByte) {
    startHeadless("日 a UP F1 HELP BS TAB ESC RETURN");
    const uint8_t expected[] = {0x93, 0xFA, 'a', 0x1F, 0x08, 0x09, 0x1B, 0x0D};
    for (uint8_t byte : expected) {
        EXPECT_EQ(readConsoleByte(), byte);
    }
}

} // namespace
} // namespace orventa::pc98
