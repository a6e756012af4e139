// Terminal keys as PC-9801 key presses: what the terminal backend makes of
// each key ncurses reports. Kept apart from the backend so that the map can
// be checked without a terminal.
#pragma once

#include "platform/pc98/key_map.h"

#include <cstdint>
#include <optional>

namespace orventa::pc98 {

// Teaches ncurses the keypad's application-mode sequences, which many
// terminal descriptions lack: unknown, they would read as ESC and two
// characters. Call once the terminal is up.
void defineKeypadKeys();

// A key as the terminal reports it: a function key, or a typed character
// (a code point). nullopt for keys the PC-9801 side never sees.
std::optional<KeyPress> terminalKeyPress(bool functionKey, uint32_t code);

// Typed bytes back into code points. ncurses' own decoding stops returning
// keys for good after a byte that is not UTF-8; here a malformed byte or an
// unfinished sequence costs only itself, and the byte that broke it counts.
class TypedUtf8 {
  public:
    std::optional<char32_t> feed(uint8_t byte);

  private:
    void begin(char32_t bits, int continuations, char32_t smallest);

    char32_t partial_ = 0;
    char32_t smallest_ = 0;
    int missing_ = 0;
};

} // namespace orventa::pc98
