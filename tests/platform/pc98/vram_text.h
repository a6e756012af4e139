// Writing into the VRAM directly, the way the screen's printers lay text out
// in cells, for the layer's tests and the terminal probe.
#pragma once

#include "platform/codepage/sjis_text.h"
#include "platform/pc98/pc98.h"

#include <cstdint>
#include <string_view>

namespace orventa::pc98::testing {

inline void putCell(int x, int y, uint16_t word, uint16_t attr) {
    TextVram& vram = textVram();
    vram.chars[(y - 1) * VRAM_COLUMNS + (x - 1)] = word;
    vram.attrs[(y - 1) * VRAM_COLUMNS + (x - 1)] = attr;
}

// Shift-JIS text from (x, y) on; returns the number of cells written.
inline int putText(int x, int y, std::string_view sjis, uint16_t attr) {
    int start = x;
    for (size_t i = 0; i < sjis.size(); ++i) {
        auto s1 = static_cast<unsigned char>(sjis[i]);
        if (!codepage::PRINTER_LEAD_BYTES.contains(s1) || i + 1 == sjis.size()) {
            putCell(x++, y, s1, attr);
            continue;
        }
        auto s2 = static_cast<unsigned char>(sjis[++i]);
        int j1 = (s1 - (s1 >= 0xE0 ? 0xB0 : 0x70)) * 2 - (s2 < 0x9F ? 1 : 0);
        int j2 = s2 < 0x9F ? s2 - (s2 >= 0x80 ? 0x20 : 0x1F) : s2 - 0x7E;
        int row = j1 - 0x20;
        auto word = static_cast<uint16_t>(j2 << 8 | row);
        putCell(x++, y, word, attr);
        if (row < 9 || row > 11) {
            putCell(x++, y, static_cast<uint16_t>(word | 0x80), attr);
        }
    }
    return x - start;
}

} // namespace orventa::pc98::testing
