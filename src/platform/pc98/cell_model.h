// The PC-9801 cell model as the layer reads it back out of the VRAM: which
// kind of character a 16-bit character word holds. Works on single words;
// pairing of two-cell halves is the business of the screen image.
#pragma once

#include <cstdint>

namespace orventa::pc98 {

enum class CellKind {
    OneByte,    // ASCII, half-width katakana, graphic codes 0x80-0x9F
    OneCellJis, // JIS rows 9-11: a two-byte code in a single cell
    LeftHalf,   // first cell of a two-cell character
    RightHalf,  // second cell: the row byte has 0x80 added
};

constexpr CellKind cellKind(uint16_t word) {
    if ((word >> 8) == 0) {
        return CellKind::OneByte;
    }
    unsigned row = word & 0xFF;
    if ((row & 0x80) != 0) {
        return CellKind::RightHalf;
    }
    if (row >= 9 && row <= 11) {
        return CellKind::OneCellJis;
    }
    return CellKind::LeftHalf;
}

// The right-half word that completes a left half.
constexpr uint16_t rightHalfOf(uint16_t leftWord) {
    return static_cast<uint16_t>(leftWord | 0x80);
}

} // namespace orventa::pc98
