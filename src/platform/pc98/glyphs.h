// The glyph each VRAM character word is drawn with on a Unicode terminal, and
// the screen image: the VRAM turned into terminal cells, with two-cell
// characters paired and narrow glyphs padded so that columns never drift. The
// renderer and the headless dump both work from the screen image.
#pragma once

#include "platform/pc98/pc98.h"

#include <array>
#include <cstdint>
#include <string>

namespace orventa::pc98 {

// One code point, optionally followed by one combining mark.
struct Glyph {
    char32_t base = U' ';
    char32_t mark = 0;
    bool operator==(const Glyph&) const = default;
};

Glyph oneByteGlyph(uint8_t code);
// A JIS rows 9-11 character, given as its VRAM word.
Glyph oneCellGlyph(uint16_t word);
// A two-cell character, given as the word of its left half.
Glyph twoCellGlyph(uint16_t leftWord);

// Whether a terminal draws the code point two cells wide (East Asian wide
// and full-width characters).
bool glyphIsWide(char32_t c);

// A terminal cell. `continuation` marks the right cell of a wide glyph, which
// the terminal fills by itself; `attr` is the VRAM attribute byte.
struct TermCell {
    Glyph glyph;
    uint8_t attr = 0;
    bool continuation = false;
    bool operator==(const TermCell&) const = default;
};

using ScreenImage = std::array<TermCell, VRAM_CELLS>;

// With hideInvisible, cells without the visible attribute bit become blanks
// (the renderer); without it the characters stay (the dump shows the VRAM).
void buildScreenImage(const TextVram& vram, bool hideInvisible, ScreenImage& image);

void appendUtf8(std::string& out, char32_t c);

} // namespace orventa::pc98
