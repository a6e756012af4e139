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

} // namespace orventa::pc98
