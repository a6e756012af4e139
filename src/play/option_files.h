// Per-song option files: SONG.OPT beside each marked song, holding the
// switches of the live options, one a line, then "END". The play writers
// and autoplay.bat read them back while option files are in use. Reached
// from the list (O) and from the file menu.
#pragma once

namespace orventa {

// Writes the option file of every marked song that can be reached, in
// display order; the later of two songs sharing a base name wins. Each file
// is replaced whole. The first one that cannot be written is named in a
// message and ends the run: the files before it stay, none after it is
// written. Returns 0, or 1 after such a failure; no marked song does
// nothing and returns 0.
int writeOptionFiles();

} // namespace orventa
