// Glyph tables of the PC-9801 character set on a Unicode terminal: the
// one-byte codes, the one-cell JIS rows 9-11 (which iconv does not know), the
// two-cell characters through code page 932, the two user-defined note signs,
// and the pairing of VRAM cells into terminal cells.
#include "platform/pc98/glyphs.h"

#include "platform/codepage/codepage.h"
#include "platform/pc98/cell_model.h"

#include <memory>

namespace orventa::pc98 {
namespace {

constexpr char32_t VOICED = 0x3099;
constexpr char32_t SEMI_VOICED = 0x309A;

// 0x8F-0x9F: crossings, edges and corners as the PC-9801 font draws them.
constexpr char32_t LINE_GRAPHICS[] = {
    U'┼', U'┴', U'┬', U'┤', U'├', U'▔', U'─', U'│', U'▕',
    U'┌', U'┐', U'└', U'┘', U'╭', U'╮', U'╰', U'╯',
};

// Row 10 cells 64-94 hold full-width kana that the machine draws in one
// cell; a terminal has no one-cell form of them, so they become half-width
// kana with a combining (semi-)voiced mark.
constexpr Glyph ROW10_KANA[] = {
    {U'ｲ', 0},           {U'ｴ', 0},      {U'ﾜ', 0},           {U'ｶ', 0},
    {U'ｹ', 0},           {U'ｳ', VOICED}, {U'ｶ', VOICED},      {U'ｷ', VOICED},
    {U'ｸ', VOICED},      {U'ｹ', VOICED}, {U'ｺ', VOICED},      {U'ｻ', VOICED},
    {U'ｼ', VOICED},      {U'ｽ', VOICED}, {U'ｾ', VOICED},      {U'ｿ', VOICED},
    {U'ﾀ', VOICED},      {U'ﾁ', VOICED}, {U'ﾂ', VOICED},      {U'ﾃ', VOICED},
    {U'ﾄ', VOICED},      {U'ﾊ', VOICED}, {U'ﾊ', SEMI_VOICED}, {U'ﾋ', VOICED},
    {U'ﾋ', SEMI_VOICED}, {U'ﾌ', VOICED}, {U'ﾌ', SEMI_VOICED}, {U'ﾍ', VOICED},
    {U'ﾍ', SEMI_VOICED}, {U'ﾎ', VOICED}, {U'ﾎ', SEMI_VOICED},
};
// Cells 64 to 94 are indices 0 to 30; oneCellGlyph indexes here with no check of its own beyond
// cell <= 94, so a missing entry would be read past the end.
static_assert(sizeof ROW10_KANA / sizeof ROW10_KANA[0] == 31);

constexpr int JIS_FIRST = 0x21;
constexpr int JIS_LAST = 0x7E;
constexpr int JIS_SPAN = JIS_LAST - JIS_FIRST + 1;

// Reads just the first code point and ignores what follows. Empty text or a stray continuation
// byte as the lead gives 0, which the table treats as no character.
char32_t decodeFirstCodePoint(const std::string& utf8) {
    if (utf8.empty()) {
        return 0;
    }
    auto b = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    unsigned char lead = b(0);
    if (lead < 0x80) {
        return lead;
    }
    if (lead >= 0xF0 && utf8.size() >= 4) {
        return (char32_t(lead & 0x07) << 18) | (char32_t(b(1) & 0x3F) << 12) |
               (char32_t(b(2) & 0x3F) << 6) | char32_t(b(3) & 0x3F);
    }
    if (lead >= 0xE0 && utf8.size() >= 3) {
        return (char32_t(lead & 0x0F) << 12) | (char32_t(b(1) & 0x3F) << 6) | char32_t(b(2) & 0x3F);
    }
    if (lead >= 0xC0 && utf8.size() >= 2) {
        return (char32_t(lead & 0x1F) << 6) | char32_t(b(1) & 0x3F);
    }
    return 0;
}

// Two JIS rows share one Shift-JIS lead byte: odd rows take the lower trail bytes, even rows those
// from 0x9F. For example 0x21,0x21 gives 0x81,0x40 and 0x30,0x21 gives 0x88,0x9F. The jump to 0xB0
// after row 0x5E skips the lead values of one-byte katakana, and the 0x20 from 0x60 on skips trail
// byte 0x7F.
std::string jisToSjis(int j1, int j2) {
    int s1 = (j1 + 1) / 2 + (j1 <= 0x5E ? 0x70 : 0xB0);
    int s2 = (j1 % 2 == 1) ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
    return {static_cast<char>(s1), static_cast<char>(s2)};
}

// Code page 932 decoded once for the whole JIS square; 0 where it has no
// character.
using JisTable = std::array<char32_t, JIS_SPAN * JIS_SPAN>;

std::unique_ptr<JisTable> buildJisTable() {
    auto table = std::make_unique<JisTable>();
    for (int j1 = JIS_FIRST; j1 <= JIS_LAST; ++j1) {
        for (int j2 = JIS_FIRST; j2 <= JIS_LAST; ++j2) {
            auto utf8 = codepage::sjisToUtf8(jisToSjis(j1, j2));
            (*table)[(j1 - JIS_FIRST) * JIS_SPAN + (j2 - JIS_FIRST)] =
                utf8 ? decodeFirstCodePoint(*utf8) : 0;
        }
    }
    return table;
}

// Built on the first call and kept for the life of the program, so the 94 x 94 conversions run
// once and not on each redraw.
const JisTable& jisTable() {
    static const std::unique_ptr<JisTable> table = buildJisTable();
    return *table;
}

} // namespace

// Codes in none of the ranges, among them 0x00 and the control codes, fall through to a default
// Glyph, which is a space.
Glyph oneByteGlyph(uint8_t code) {
    if (code >= 0x20 && code <= 0x7E) {
        return {code, 0};
    }
    if (code >= 0x80 && code <= 0x87) {
        return {char32_t(0x2581 + (code - 0x80)), 0};
    }
    if (code >= 0x88 && code <= 0x8E) {
        return {char32_t(0x2589 + (code - 0x88)), 0};
    }
    if (code >= 0x8F && code <= 0x9F) {
        return {LINE_GRAPHICS[code - 0x8F], 0};
    }
    if (code >= 0xA1 && code <= 0xDF) {
        return {char32_t(0xFF61 + (code - 0xA1)), 0};
    }
    return {};
}

Glyph oneCellGlyph(uint16_t word) {
    int row = word & 0xFF;
    // The high byte is the JIS cell plus 0x20, the low byte the plain row: word 0x4109 is row 9,
    // cell 33, and becomes 'A'.
    int cell = (word >> 8) - 0x20;
    if (cell < 1 || cell > 94) {
        return {};
    }
    switch (row) {
    case 9:
        // Row 9 follows ASCII except at the places of backslash (cell 60) and tilde (cell 94),
        // which hold the yen sign and the overline.
        if (cell == 60) {
            return {U'¥', 0};
        }
        if (cell == 94) {
            return {U'‾', 0};
        }
        return {char32_t(0x20 + cell), 0};
    case 10:
        if (cell <= 63) {
            return {char32_t(0xFF60 + cell), 0};
        }
        return ROW10_KANA[cell - 64];
    case 11:
        if (cell >= 4 && cell <= 79) {
            return {char32_t(0x2500 + (cell - 4)), 0};
        }
        return {};
    default:
        return {};
    }
}

Glyph twoCellGlyph(uint16_t leftWord) {
    // The mask drops the right-half bit, and 0x20 turns the row number into its JIS byte: word
    // 0x2110 gives 0x30,0x21.
    int j1 = (leftWord & 0x7F) + 0x20;
    int j2 = leftWord >> 8;
    // Tested before the table, so these two codes give the note signs whatever code page 932 says
    // of them.
    if (j1 == 0x76 && j2 == 0x21) {
        return {U'♭', 0};
    }
    if (j1 == 0x76 && j2 == 0x22) {
        return {U'♯', 0};
    }
    // Keeps the table index in range; a row byte of 0, for one, gives 0x20 and ends here as a
    // blank.
    if (j1 < JIS_FIRST || j1 > JIS_LAST || j2 < JIS_FIRST || j2 > JIS_LAST) {
        return {};
    }
    char32_t c = jisTable()[(j1 - JIS_FIRST) * JIS_SPAN + (j2 - JIS_FIRST)];
    return c == 0 ? Glyph{} : Glyph{c, 0};
}

bool glyphIsWide(char32_t c) {
    struct Range {
        char32_t first, last;
    };
    // Both ends are inclusive. The range from 0xFF00 stops at 0xFF60 because half-width katakana
    // start at 0xFF61 and take one column.
    static constexpr Range WIDE[] = {
        {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
    };
    for (const Range& r : WIDE) {
        if (c >= r.first && c <= r.last) {
            return true;
        }
    }
    return false;
}

void buildScreenImage(const TextVram& vram, bool hideInvisible, ScreenImage& image) {
    auto visible = [&](int i) { return !hideInvisible || (vram.attrs[i] & 0x01) != 0; };
    for (int y = 0; y < VRAM_ROWS; ++y) {
        for (int x = 0; x < VRAM_COLUMNS; ++x) {
            int i = y * VRAM_COLUMNS + x;
            uint16_t word = vram.chars[i];
            auto attr = static_cast<uint8_t>(vram.attrs[i]);
            TermCell& cell = image[i];
            // Each cell is reset first, so nothing of an earlier image survives when the caller
            // reuses one. A right half with no left half before it stays this blank.
            cell = TermCell{{}, attr, false};
            switch (cellKind(word)) {
            case CellKind::OneByte:
                cell.glyph = oneByteGlyph(static_cast<uint8_t>(word));
                break;
            case CellKind::OneCellJis:
                cell.glyph = oneCellGlyph(word);
                break;
            case CellKind::RightHalf:
                break;
            case CellKind::LeftHalf:
                // Both halves must match exactly, as 0x2110 followed by 0x2190; a lone left half
                // stays blank. The column test comes first, since i + 1 in the last column would
                // be the next row's first cell.
                if (x + 1 < VRAM_COLUMNS && vram.chars[i + 1] == rightHalfOf(word)) {
                    Glyph glyph = twoCellGlyph(word);
                    TermCell& right = image[i + 1];
                    right = TermCell{{}, static_cast<uint8_t>(vram.attrs[i + 1]), false};
                    // The left cell's attribute decides for the whole pair; the right cell's
                    // visible bit is not looked at.
                    if (visible(i)) {
                        cell.glyph = glyph;
                        // A narrow glyph such as the flat sign leaves the right cell an ordinary
                        // blank, which pads the pair to two columns.
                        right.continuation = glyphIsWide(glyph.base);
                        if (right.continuation) {
                            // The terminal draws a wide glyph in one go with the left cell's
                            // attribute, so the right cell records that one.
                            right.attr = attr;
                        }
                    }
                    // Steps over the right half already filled in; the continue acts on the column
                    // loop and passes by the visibility test below, which the pair has had.
                    ++x;
                    continue;
                }
                break;
            }
            if (!visible(i)) {
                cell.glyph = Glyph{};
            }
        }
    }
}

// The shortest UTF-8 form for the size of c: U+266D becomes E2 99 AD. The value is not checked, so
// the caller must pass a valid code point.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace orventa::pc98
