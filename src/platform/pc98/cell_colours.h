// How an attribute byte looks on a terminal: colours as terminal colour
// numbers (0-7 in the PC-9801's order mapped to the terminal's, or
// DEFAULT_COLOUR for the terminal's own foreground and background) and the
// video attributes. Pure: the renderer turns the result into ncurses pairs.
#pragma once

#include <cstdint>

namespace orventa::pc98 {

constexpr short DEFAULT_COLOUR = -1;

enum class ColourRules {
    // The terminal has colours and its own default colours: white is its
    // foreground, and a reverse cell is the terminal's reverse of its colour
    // on the default background, so the glyph takes the default background.
    // The screen reads on dark and light themes alike.
    defaultColours,
    // Colours but no default colours: the PC-9801's look, white on black and
    // black on the colour for a reverse cell.
    eightColours,
    // No colours: reverse by colour, so that the list's rows stay apart.
    monochrome,
};

struct CellLook {
    short foreground = DEFAULT_COLOUR; // a curses colour number or DEFAULT_COLOUR
    short background = DEFAULT_COLOUR;
    bool reverse = false;
    bool bold = false;
    bool blink = false;
    bool underline = false;
    bool blank = false; // no visible bit: drawn as a blank in the plain look
};

CellLook cellLookOf(uint8_t attr, ColourRules rules);

} // namespace orventa::pc98
