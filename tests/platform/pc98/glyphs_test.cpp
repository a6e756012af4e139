// The glyph tables and the pairing of cells, seen through the dump: every
// row of the dump stays 80 terminal columns wide whatever the VRAM holds.
#include "platform/pc98/glyphs.h"
#include "platform/pc98/layer_state.h"
#include "vram_text.h"

#include <gtest/gtest.h>
#include <string>

namespace orventa::pc98 {
namespace {

using testing::putCell;
using testing::putText;

std::string dumpRow(int y) {
    std::string dump = dumpVram();
    size_t start = 0;
    for (int i = 1; i < y; ++i) {
        start = dump.find('\n', start) + 1;
    }
    return dump.substr(start, dump.find('\n', start) - start);
}

class GlyphTest : public ::testing::Test {
  protected:
    void SetUp() override { resetLayerState(); }
};

struct GlyphCase {
    const char* label;
    bool oneByteCells; // graphic codes are lead bytes to the printers: put as cells
    std::string sjis;
    std::string glyphs; // narrow glyphs of two-cell characters carry their blank
};

TEST_F(GlyphTest, EachCodeShowsItsGlyphAndKeepsTheColumns) {
    const GlyphCase cases[] = {
        {"ASCII, 0x5C as backslash", false, "A\\z~", "A\\z~"},
        {"frame lines and corners", true, "\x95\x96\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F", "─│┌┐└┘╭╮╰╯"},
        {"blocks and crossings", true, "\x80\x87\x88\x8E\x8F\x90\x91\x92\x93\x94\x97",
         "▁█▉▏┼┴┬┤├▔▕"},
        {"half-width katakana", false, "\xA1\xB1\xDF", "｡ｱﾟ"},
        {"codes without a glyph", true, std::string("\x01\x7F\xA0\xFD\xFF", 5), "     "},
        {"row 9", false, "\x85\x40\x85\x60\x85\x7B\x85\x9E", "!A¥‾"},
        {"row 10 kana", false, "\x85\x9F\x85\xDD", "｡ﾟ"},
        {"row 10 full-width kana in one cell", false, "\x85\xDE\x85\xE4\x85\xFC",
         "ｲｶ\u3099ﾎ\u309A"},
        {"row 11 lines, list separator", false, "\x86\x40\x86\x43\x86\x45\x86\x8F\x86\x90",
         " ─│╋ "},
        {"kanji", false, "\x93\xFA\x96\x7B", "日本"},
        {"code page 932 wave dash and minus", false, "\x81\x60\x81\x7C", "～－"},
        {"NEC row 13, narrow on terminals", false, "\x87\x40", "① "},
        {"user-defined flat and sharp", false, "\xEB\x9F\xEB\xA0", "♭ ♯ "},
        {"Greek, narrow on terminals", false, "\x83\x9F", "Α "},
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.label);
        resetLayerState();
        int cells = 0;
        if (c.oneByteCells) {
            for (char b : c.sjis) {
                putCell(++cells, 1, static_cast<unsigned char>(b), 0xE1);
            }
        } else {
            cells = putText(1, 1, c.sjis, 0xE1);
        }
        EXPECT_EQ(dumpRow(1), c.glyphs + std::string(80 - cells, ' '));
    }
}

TEST_F(GlyphTest, HalvesThatDoNotPairShowBlank) {
    putCell(1, 1, 0x30A6, 0xE1); // a right half with no left half
    putCell(3, 1, 0x3026, 0xE1); // a left half followed by another character
    putCell(4, 1, 'x', 0xE1);
    putCell(80, 1, 0x3026, 0xE1); // a left half in the last column
    EXPECT_EQ(dumpRow(1), "   x" + std::string(76, ' '));
}

TEST_F(GlyphTest, WideGlyphIsOneTerminalCellFollowedByAContinuation) {
    putText(1, 1, "\x93\xFA", 0xE1);
    putText(3, 1, "\xEB\x9F", 0xE1);
    static ScreenImage image;
    buildScreenImage(textVram(), true, image);
    EXPECT_FALSE(image[0].continuation);
    EXPECT_TRUE(image[1].continuation);
    EXPECT_EQ(image[2].glyph.base, U'♭');
    EXPECT_FALSE(image[3].continuation);
    EXPECT_EQ(image[3].glyph.base, U' ');
}

TEST_F(GlyphTest, InvisibleCellsAreBlankOnTheTerminalButStayInTheDump) {
    putText(1, 1, "A\x93\xFA", 0xE0);
    static ScreenImage image;
    buildScreenImage(textVram(), true, image);
    EXPECT_EQ(image[0].glyph.base, U' ');
    EXPECT_EQ(image[1].glyph.base, U' ');
    EXPECT_FALSE(image[2].continuation);
    EXPECT_EQ(dumpRow(1).substr(0, 4), "A日");
}

} // namespace
} // namespace orventa::pc98
