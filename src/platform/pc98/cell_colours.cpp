// The attribute byte's look per colour rules. The PC-9801 has no background
// colour: a reverse cell is the cell filled with its colour.
#include "platform/pc98/cell_colours.h"

#include <ncursesw/curses.h>

namespace orventa::pc98 {
namespace {

constexpr short PC98_TO_CURSES[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_RED,    COLOR_MAGENTA,
                                     COLOR_GREEN, COLOR_CYAN, COLOR_YELLOW, COLOR_WHITE};

constexpr uint8_t ATTR_VISIBLE = 0x01;
constexpr uint8_t ATTR_BLINK = 0x02;
constexpr uint8_t ATTR_REVERSE = 0x04;
constexpr uint8_t ATTR_UNDERLINE = 0x08;
constexpr int WHITE = 7;

// Reverse by colour on a terminal without colours: a mark (green, cyan) is
// bold and underlined, the bar (red) reverse, the bar on a marked row
// (magenta) reverse and underlined.
struct MonochromeReverse {
    bool reverse;
    bool boldUnderline;
    bool underline;
};
constexpr MonochromeReverse MONOCHROME_REVERSE[8] = {
    {true, false, false}, {true, false, false}, {true, false, false}, {true, false, true},
    {false, true, false}, {false, true, false}, {true, false, false}, {true, false, false}};

} // namespace

CellLook cellLookOf(uint8_t attr, ColourRules rules) {
    CellLook look;
    if ((attr & ATTR_VISIBLE) == 0) {
        look.blank = true;
        return look;
    }
    const int colour = attr >> 5;
    const bool reverse = (attr & ATTR_REVERSE) != 0;
    look.blink = (attr & ATTR_BLINK) != 0;
    look.underline = (attr & ATTR_UNDERLINE) != 0;
    switch (rules) {
    case ColourRules::defaultColours:
        look.foreground = colour == WHITE ? DEFAULT_COLOUR : PC98_TO_CURSES[colour];
        look.reverse = reverse;
        break;
    case ColourRules::eightColours:
        look.foreground = reverse ? COLOR_BLACK : PC98_TO_CURSES[colour];
        look.background = reverse ? PC98_TO_CURSES[colour] : COLOR_BLACK;
        break;
    case ColourRules::monochrome:
        if (reverse) {
            const MonochromeReverse& mono = MONOCHROME_REVERSE[colour];
            look.reverse = mono.reverse;
            look.bold = mono.boldUnderline;
            look.underline = look.underline || mono.boldUnderline || mono.underline;
        }
        break;
    }
    return look;
}

} // namespace orventa::pc98
