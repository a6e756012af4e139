// The look of attribute bytes under each colour rule: white in the terminal's
// own colours where it has them, the PC-9801's look where it has colours
// alone, reverse by colour without colours.
#include "platform/pc98/cell_colours.h"

#include <gtest/gtest.h>
#include <ncursesw/curses.h>
#include <string>

namespace orventa::pc98 {
namespace {

// The cases spell out the attribute byte: bit 0 makes the character visible, 0x02 blinks, 0x04
// reverses, 0x08 underlines, and the top three bits mix blue (0x20), red (0x40) and green (0x80).
// So 0xC7 is yellow (0xC0) with reverse, blink and visible, while 0xE0 has bit 0 clear and must
// come out blank.
TEST(CellColours, EveryRuleAsATable) {
    // D is the terminal's own colour. Under DEF it replaces white text and the black background,
    // but black text still needs a real COLOR_BLACK.
    constexpr short D = DEFAULT_COLOUR;
    constexpr ColourRules DEF = ColourRules::defaultColours;
    constexpr ColourRules EIGHT = ColourRules::eightColours;
    constexpr ColourRules MONO = ColourRules::monochrome;
    // One byte has a different look under each rule: 0xA5 is cyan with the reverse flag under DEF,
    // black on cyan without the flag under EIGHT, and bold with underline under MONO. The looks
    // are filled by position, so they depend on the member order of CellLook.
    const struct {
        const char* name;
        uint8_t attr;
        ColourRules rules;
        CellLook look; // foreground, background, reverse, bold, blink, underline, blank
    } cases[] = {
        {"white text: the default foreground",
         0xE1,
         DEF,
         {D, D, false, false, false, false, false}},
        {"white bar: the terminal's reverse", 0xE5, DEF, {D, D, true, false, false, false, false}},
        {"cyan reverse: the default background on cyan",
         0xA5,
         DEF,
         {COLOR_CYAN, D, true, false, false, false, false}},
        {"green text", 0x81, DEF, {COLOR_GREEN, D, false, false, false, false, false}},
        {"yellow reverse blinking", 0xC7, DEF, {COLOR_YELLOW, D, true, false, true, false, false}},
        {"black text stays black", 0x01, DEF, {COLOR_BLACK, D, false, false, false, false, false}},
        {"underlined red", 0x49, DEF, {COLOR_RED, D, false, false, false, true, false}},
        {"invisible", 0xE0, DEF, {D, D, false, false, false, false, true}},
        {"eight colours: white on black",
         0xE1,
         EIGHT,
         {COLOR_WHITE, COLOR_BLACK, false, false, false, false, false}},
        {"eight colours: black on the colour",
         0xA5,
         EIGHT,
         {COLOR_BLACK, COLOR_CYAN, false, false, false, false, false}},
        {"eight colours: black on white",
         0xE5,
         EIGHT,
         {COLOR_BLACK, COLOR_WHITE, false, false, false, false, false}},
        {"monochrome text", 0xE1, MONO, {D, D, false, false, false, false, false}},
        {"monochrome bar (red)", 0x45, MONO, {D, D, true, false, false, false, false}},
        {"monochrome mark (cyan)", 0xA5, MONO, {D, D, false, true, false, true, false}},
        {"monochrome bar on a mark (magenta)", 0x65, MONO, {D, D, true, false, false, true, false}},
        {"monochrome invisible", 0x04, MONO, {D, D, false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CellLook look = cellLookOf(c.attr, c.rules);
        // Members are compared one by one so that a failure names the one that differs. A new
        // member needs its own line here.
        EXPECT_EQ(look.foreground, c.look.foreground);
        EXPECT_EQ(look.background, c.look.background);
        EXPECT_EQ(look.reverse, c.look.reverse);
        EXPECT_EQ(look.bold, c.look.bold);
        EXPECT_EQ(look.blink, c.look.blink);
        EXPECT_EQ(look.underline, c.look.underline);
        EXPECT_EQ(look.blank, c.look.blank);
    }
}

} // namespace
} // namespace orventa::pc98
