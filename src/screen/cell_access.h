// Internal to the screen: cell (x, y) of VRAM page 0 as an index, the
// halves of two-cell characters as the frame lines see them, and the
// hardware cursor following the layer's cursor.
#pragma once

#include "platform/pc98/pc98.h"

#include <cstdint>

namespace orventa {

inline int cellIndex(int x, int y) {
    return (y - 1) * pc98::VRAM_COLUMNS + (x - 1);
}

inline bool onScreen(int x, int y) {
    return x >= 1 && x <= pc98::VRAM_COLUMNS && y >= 1 && y <= pc98::VRAM_ROWS;
}

// Rows 9-11 of JIS hold the one-cell characters; their word has that row in
// the low byte and is neither half.
inline bool isOneCellRow(int row) {
    return row == 9 || row == 10 || row == 11;
}

inline bool isRightHalf(uint16_t word) {
    return (word >> 8) != 0 && (word & 0x80) != 0;
}

inline bool isLeftHalf(uint16_t word) {
    return (word >> 8) != 0 && (word & 0x80) == 0 && !isOneCellRow(word & 0xFF);
}

void moveHardwareCursor();

} // namespace orventa
