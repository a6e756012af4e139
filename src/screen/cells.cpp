// Cell operations on rectangles of VRAM page 0: attributes, clearing,
// scrolling the current window, saving and restoring, reading a cell back.
// Everything is clipped to the 80 x 25 screen.
#include "platform/pc98/pc98.h"
#include "screen/cell_access.h"
#include "screen/text_screen.h"

#include <algorithm>

namespace orventa {

namespace {

void writeBlank(int x, int y, int attr) {
    pc98::TextVram& vram = pc98::textVram();
    vram.chars[cellIndex(x, y)] = CHAR_BLANK;
    vram.attrs[cellIndex(x, y)] = static_cast<uint16_t>(attr & 0xFF);
}

// Copies columns left..right of row from onto row to.
void copyRowSpan(int from, int to, int left, int right) {
    pc98::TextVram& vram = pc98::textVram();
    // An empty span gives a count of 0 or less, for which copy_n copies nothing.
    const int count = right - left + 1;
    std::copy_n(vram.chars + cellIndex(left, from), count, vram.chars + cellIndex(left, to));
    std::copy_n(vram.attrs + cellIndex(left, from), count, vram.attrs + cellIndex(left, to));
}

void blankRowSpan(int y, int left, int right, int attr) {
    for (int x = left; x <= right; ++x) {
        writeBlank(x, y, attr);
    }
}

struct Span {
    int first, last;
};

// A range wholly off the screen comes back with first greater than last, so loops over it do not
// run: 82 to 90 with limit 80 gives 82 to 80.
Span clipped(int first, int last, int limit) {
    return {std::max(first, 1), std::min(last, limit)};
}

} // namespace

// Only attributes change and the characters stay, which lets drawWindowBox lay a shadow over text.
// The row may be off the screen, as below a window that ends on the last row.
void fillAttrRow(int x1, int x2, int y, int attr) {
    if (y < 1 || y > pc98::VRAM_ROWS) {
        return;
    }
    const Span xs = clipped(x1, x2, pc98::VRAM_COLUMNS);
    for (int x = xs.first; x <= xs.last; ++x) {
        pc98::textVram().attrs[cellIndex(x, y)] = static_cast<uint16_t>(attr & 0xFF);
    }
}

void fillAttrColumn(int x, int y1, int y2, int attr) {
    if (x < 1 || x > pc98::VRAM_COLUMNS) {
        return;
    }
    const Span ys = clipped(y1, y2, pc98::VRAM_ROWS);
    for (int y = ys.first; y <= ys.last; ++y) {
        pc98::textVram().attrs[cellIndex(x, y)] = static_cast<uint16_t>(attr & 0xFF);
    }
}

void clearRect(int x1, int y1, int x2, int y2, int attr) {
    // The attribute stays current afterwards, even if the rectangle is wholly clipped away, so
    // text printed next takes it.
    textScreen.attr = attr;
    const Span xs = clipped(x1, x2, pc98::VRAM_COLUMNS);
    const Span ys = clipped(y1, y2, pc98::VRAM_ROWS);
    for (int y = ys.first; y <= ys.last; ++y) {
        blankRowSpan(y, xs.first, xs.last, attr);
    }
}

void clearWindow(int attr) {
    const TextScreen& s = textScreen;
    clearRect(s.left, s.top, s.right, s.bottom, attr);
    setCursor(s.left, s.top);
}

// Runs on through the following rows as the text memory does.
void blankCells(int n) {
    pc98::TextVram& vram = pc98::textVram();
    // Cells are numbered row after row. With the cursor at (79, 1) and n = 4, cells 78 to 81 are
    // blanked: the last two of row 1 and the first two of row 2. A negative n blanks nothing, and
    // the end of the page stops the run.
    const int first = cellIndex(textScreen.cursorX, textScreen.cursorY);
    if (first < 0) {
        return;
    }
    const int end = std::min(first + std::max(n, 0), pc98::VRAM_CELLS);
    for (int i = first; i < end; ++i) {
        vram.chars[i] = CHAR_BLANK;
        vram.attrs[i] = static_cast<uint16_t>(textScreen.attr & 0xFF);
    }
}

void scrollWindowUp() {
    const TextScreen& s = textScreen;
    const Span xs = clipped(s.left, s.right, pc98::VRAM_COLUMNS);
    const Span ys = clipped(s.top, s.bottom, pc98::VRAM_ROWS);
    // Goes from top to bottom, so each row is copied before the row below it overwrites it. A
    // window of one row skips the loop and is only blanked.
    for (int y = ys.first + 1; y <= ys.last; ++y) {
        copyRowSpan(y, y - 1, xs.first, xs.last);
    }
    blankRowSpan(ys.last, xs.first, xs.last, s.attr);
}

void scrollWindowDown() {
    const TextScreen& s = textScreen;
    const Span xs = clipped(s.left, s.right, pc98::VRAM_COLUMNS);
    const Span ys = clipped(s.top, s.bottom, pc98::VRAM_ROWS);
    // The opposite order to scrollWindowUp: starting at the top would copy the first row into all
    // the others.
    for (int y = ys.last - 1; y >= ys.first; --y) {
        copyRowSpan(y, y + 1, xs.first, xs.last);
    }
    blankRowSpan(ys.first, xs.first, xs.last, s.attr);
}

int savedRectWords(int x1, int y1, int x2, int y2) {
    // Each cell takes one word for its character and one for its attribute: 10 columns by 3 rows
    // need 60 words.
    return 2 * (x2 - x1 + 1) * (y2 - y1 + 1);
}

void saveRect(int x1, int y1, int x2, int y2, uint16_t* buffer) {
    const pc98::TextVram& vram = pc98::textVram();
    const int w = x2 - x1 + 1;
    for (int y = y1; y <= y2; ++y) {
        // Each row is stored as its w characters followed by its w attributes. restoreRect relies
        // on this layout and needs the same rectangle to put the cells back in place.
        buffer = std::copy_n(vram.chars + cellIndex(x1, y), w, buffer);
        buffer = std::copy_n(vram.attrs + cellIndex(x1, y), w, buffer);
    }
}

void restoreRect(int x1, int y1, int x2, int y2, const uint16_t* buffer) {
    pc98::TextVram& vram = pc98::textVram();
    const int w = x2 - x1 + 1;
    for (int y = y1; y <= y2; ++y) {
        std::copy_n(buffer, w, vram.chars + cellIndex(x1, y));
        std::copy_n(buffer + w, w, vram.attrs + cellIndex(x1, y));
        buffer += 2 * w;
    }
}

int readCell(int x, int y) {
    if (!onScreen(x, y)) {
        return 0;
    }
    const uint16_t word = pc98::textVram().chars[cellIndex(x, y)];
    if ((word >> 8) == 0) {
        return word;
    }
    // The low 7 bits hold the JIS row less 0x20, and the high byte holds the second JIS byte. Word
    // 0x2104 gives 0x2421; its right half, 0x2184, gives 0xA421, so a caller can tell the halves
    // apart.
    const int jis = (((word & 0x7F) + 0x20) << 8) | (word >> 8);
    return (word & 0x80) ? jis + 0x8000 : jis;
}

} // namespace orventa
