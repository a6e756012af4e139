// autoplay.bat in listDir: a batch file that plays the marked songs once,
// each in its own directory, and returns to startDir. Its first line is a
// title line, so that the catalogue lists it under that title. Reached from
// the list (B) and from the file menu.
#pragma once

#include <cstddef>
#include <string>

namespace orventa {

// The bytes of the title: 32 of Shift-JIS text, padded with blanks.
constexpr std::size_t AUTOPLAY_TITLE_BYTES = 32;

// The title dialog. 0 with the title typed, padded with blanks to exactly
// 32 bytes; 27 when the user pressed ESC (title is then empty).
int askAutoplayTitle(std::string& title);

// Asks for the title and writes the file whole. No marked song or ESC
// writes nothing and returns 0 or 27; 1 when the file could not be written,
// which a message says (an older file stays as it was).
int writeAutoplayBatch();

} // namespace orventa
