// Putting characters at the cursor of the current window, with its wrapping
// and scrolling, and printing Shift-JIS text through them. Codes below 0x100
// are one-byte characters, others JIS codes.
#include "platform/codepage/sjis_text.h"
#include "platform/pc98/pc98.h"
#include "screen/cell_access.h"
#include "screen/text_screen.h"

namespace orventa {

namespace {

// Text flows from print, which decodes Shift-JIS into codes, to put, which turns each code into
// one or two VRAM words, stores them and advances the cursor kept in textScreen. The public
// functions differ just in the mode they pass down. Scroll moves to the next row at the right
// edge, InRow returns to the left edge of the same row, and KeepAttr does the same without writing
// attributes.
enum class PutMode { Scroll, InRow, KeepAttr };

void writeWord(int x, int y, uint16_t word, PutMode mode) {
    // A cell off the screen is skipped, but put still advances the cursor past it.
    if (!onScreen(x, y)) {
        return;
    }
    pc98::TextVram& vram = pc98::textVram();
    vram.chars[cellIndex(x, y)] = word;
    if (mode != PutMode::KeepAttr) {
        vram.attrs[cellIndex(x, y)] = static_cast<uint16_t>(textScreen.attr & 0xFF);
    }
}

void advanceCursor(int cells, PutMode mode) {
    TextScreen& s = textScreen;
    s.cursorX += cells;
    if (s.cursorX <= s.right) {
        return;
    }
    s.cursorX = s.left;
    if (mode != PutMode::Scroll) {
        return;
    }
    // The scroll frees the bottom row, so the cursor is put back on it.
    if (++s.cursorY > s.bottom) {
        scrollWindowUp();
        s.cursorY = s.bottom;
    }
}

void put(int code, PutMode mode) {
    TextScreen& s = textScreen;
    if (code < 0x100) {
        writeWord(s.cursorX, s.cursorY, static_cast<uint16_t>(code), mode);
        advanceCursor(1, mode);
        moveHardwareCursor();
        return;
    }
    // VRAM wants the low byte of the JIS code on top and the row number below: 0x2422 gives row 4
    // and the word 0x2204, whose right half is then 0x2284.
    const int row = ((code >> 8) - 0x20) & 0xFF;
    const auto word = static_cast<uint16_t>(((code & 0xFF) << 8) | row);
    if (isOneCellRow(row)) {
        writeWord(s.cursorX, s.cursorY, word, mode);
        advanceCursor(1, mode);
        moveHardwareCursor();
        return;
    }
    if (s.cursorX >= s.right) {
        // The blank goes through putChar even for the in-row variants, so the
        // character always starts the next row.
        put(CHAR_BLANK, PutMode::Scroll);
        // In a window one column wide a two-cell character never fits, and the recursion would not
        // end; the character is dropped.
        if (s.left < s.right) {
            put(code, mode);
        }
        return;
    }
    writeWord(s.cursorX, s.cursorY, word, mode);
    writeWord(s.cursorX + 1, s.cursorY, static_cast<uint16_t>(word + 0x80), mode);
    advanceCursor(2, mode);
    moveHardwareCursor();
}

void print(std::string_view sjisText, PutMode mode) {
    for (size_t i = 0; i < sjisText.size() && sjisText[i] != '\0'; ++i) {
        const auto b = static_cast<unsigned char>(sjisText[i]);
        if (!codepage::PRINTER_LEAD_BYTES.contains(b)) {
            put(b, mode);
            continue;
        }
        if (i + 1 >= sjisText.size() || sjisText[i + 1] == '\0') {
            return;
        }
        // A pair without a JIS code still takes the two cells of a two-byte
        // character, so that what follows it on the row stays in its column.
        const int jis = sjisToJis((b << 8) | static_cast<unsigned char>(sjisText[++i]));
        put(jis, mode);
        if (jis == 0) {
            put(0, mode);
        }
    }
}

} // namespace

void putChar(int code) {
    put(code, PutMode::Scroll);
}

void putCharInRow(int code) {
    put(code, PutMode::InRow);
}

void putCharKeepAttr(int code) {
    put(code, PutMode::KeepAttr);
}

void printScroll(std::string_view sjisText) {
    print(sjisText, PutMode::Scroll);
}

void printText(std::string_view sjisText) {
    print(sjisText, PutMode::InRow);
}

void printKeepAttr(std::string_view sjisText) {
    print(sjisText, PutMode::KeepAttr);
}

// Each lead byte covers two JIS rows, and the trail byte selects the row. For 0x82A0 the lead
// becomes 0x23; the trail is at least 0x9F, so the row is 0x24 and the cell 0x22, giving 0x2422.
int sjisToJis(int sjisCode) {
    int lead = (sjisCode >> 8) & 0xFF;
    int trail = sjisCode & 0xFF;
    if (!codepage::JIS_LEAD_BYTES.contains(static_cast<unsigned char>(lead)) ||
        !codepage::isTrailByte(static_cast<unsigned char>(trail))) {
        return 0;
    }
    if (lead >= 0xE0) {
        lead -= 0x40;
    }
    lead = (lead - 0x81) * 2 + 0x21;
    if (trail >= 0x9F) {
        return ((lead + 1) << 8) | (trail - 0x7E);
    }
    // Trail bytes skip 0x7F; stepping down closes that gap, so 0x7E gives 0x5F and 0x80 gives
    // 0x60.
    if (trail >= 0x80) {
        --trail;
    }
    return (lead << 8) | (trail - 0x1F);
}

} // namespace orventa
