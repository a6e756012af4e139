// The stack of pop-up windows. Each entry saves one column beyond each side of
// its box (and the shadow's row and column) because the frame lines blank the
// outer halves of two-cell characters there; closing gives all of it back.
#include "platform/pc98/pc98.h"
#include "screen/text_screen.h"

#include <algorithm>
#include <new>

namespace orventa {

namespace {

// openWindow checks the box, saves the cells it will cover in the next stack entry, draws the
// frame and texts, and leaves the body as the current window. closeWindow reverses this for the
// top entry and makes the one below current. Windows must therefore be closed in the reverse order
// of opening, since each entry holds the screen as it was just before its own box was drawn.
bool hasShadow(FrameStyle style) {
    return style > 4;
}

bool windowFits(int left, int top, int right, int bottom, FrameStyle style, std::string_view title,
                std::string_view message) {
    // The shadow must stay on rows 1-24 and columns 1-80.
    if (hasShadow(style) && (right > 79 || bottom > 23)) {
        return false;
    }
    if (left < 1 || left > 78 || right < 3 || right > 80 || top < 1 || top > 22 || bottom < 3 ||
        bottom > 24) {
        return false;
    }
    if (right - left < 2 || bottom - top < 2) {
        return false;
    }
    const auto longest = static_cast<int>(std::max(title.size(), message.size()));
    // A box from column 18 to 62 takes texts of up to 42 bytes. Centred, they stay clear of both
    // corners, and printScroll cannot wrap out of the bottom row.
    return longest <= right - left - 2;
}

// Columns 18 to 62 save 17 to 63, or 17 to 64 with a shadow, where 63 is the shadow and 64 the
// cell beside it. At the screen's edge the extra column is left out.
void setSavedRect(TextWindow& w, int left, int top, int right, int bottom, FrameStyle style) {
    w.savedLeft = left == 1 ? 1 : left - 1;
    w.savedTop = top;
    if (hasShadow(style)) {
        w.savedRight = right == 79 ? 80 : right + 2;
        w.savedBottom = bottom + 1;
    } else {
        w.savedRight = right == 80 ? 80 : right + 1;
        w.savedBottom = bottom;
    }
}

void printCentred(int left, int right, int y, int attr, std::string_view sjisText) {
    const int length = static_cast<int>(sjisText.size());
    setAttribute(attr);
    // Bytes count as columns: 10 bytes in columns 18 to 62 start at 18 + 35 / 2 = 35.
    setCursor(left + (right - left + 1 - length) / 2, y);
    printScroll(sjisText);
}

// The banner on row 24 carries no state, so a terminal one row short leaves
// it out, except while a window (a settings screen, the directory chooser)
// has its frame or message line there.
void chooseShortTerminalRow() {
    bool reaches = false;
    for (int i = 1; i <= textScreen.depth; ++i) {
        reaches = reaches || textScreen.windows[i].savedBottom >= 24;
    }
    pc98::setShortTerminalRow(reaches ? 24 : 25);
}

void makeTopCurrent() {
    const TextWindow& w = textScreen.windows[textScreen.depth];
    setWindow(w.left, w.top, w.right, w.bottom);
    setAttribute(w.bodyAttr);
}

} // namespace

int openWindow(int left, int top, int right, int bottom, FrameStyle style, int frameAttr,
               int bodyAttr, int titleAttr, int messageAttr, std::string_view title,
               std::string_view message) {
    TextScreen& s = textScreen;
    if (!windowFits(left, top, right, bottom, style, title, message) ||
        s.depth + 1 >= WINDOW_STACK_SIZE) {
        return -1;
    }
    TextWindow& w = s.windows[s.depth + 1];
    setSavedRect(w, left, top, right, bottom, style);
    const int words = savedRectWords(w.savedLeft, w.savedTop, w.savedRight, w.savedBottom);
    w.savedCells.reset(new (std::nothrow) uint16_t[static_cast<size_t>(words)]);
    if (!w.savedCells) {
        return -1;
    }
    ++s.depth;
    saveRect(w.savedLeft, w.savedTop, w.savedRight, w.savedBottom, w.savedCells.get());

    if (style == FRAME_BAR || style == FRAME_BAR_SHADOW) {
        frameAttr |= 0x05;
    } else if (style == 4) {
        style = FRAME_LINE;
    } else if (style == 9) {
        style = FRAME_LINE_SHADOW;
    }
    const bool framed = style != FRAME_NONE && style != FRAME_SHADOW;
    w.left = framed ? left + 1 : left;
    w.top = framed ? top + 1 : top;
    w.right = framed ? right - 1 : right;
    w.bottom = framed ? bottom - 1 : bottom;
    w.bodyAttr = bodyAttr;

    drawWindowBox(left, top, right, bottom, style, bodyAttr, frameAttr);
    if (framed) {
        setWindow(left, top, right, bottom);
        printCentred(left, right, top, titleAttr, title);
        printCentred(left, right, bottom, messageAttr, message);
    }
    setWindow(w.left, w.top, w.right, w.bottom);
    s.attr = bodyAttr;
    chooseShortTerminalRow();
    return 0;
}

void closeWindow() {
    TextScreen& s = textScreen;
    if (s.depth == 0) {
        s.cursorX = s.windows[0].left;
        s.cursorY = s.windows[0].top;
        return;
    }
    TextWindow& w = s.windows[s.depth];
    restoreRect(w.savedLeft, w.savedTop, w.savedRight, w.savedBottom, w.savedCells.get());
    w.savedCells.reset();
    --s.depth;
    makeTopCurrent();
    chooseShortTerminalRow();
}

} // namespace orventa
