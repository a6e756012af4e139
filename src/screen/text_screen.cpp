// The layer's state and its window, cursor and attribute; the function-key row
// and the hardware cursor belong to the PC-9801 layer and are forwarded there.
#include "screen/text_screen.h"

#include "platform/pc98/pc98.h"
#include "screen/cell_access.h"

#include <algorithm>

namespace orventa {

TextScreen textScreen;

void initScreen() {
    TextScreen& s = textScreen;
    s.depth = 0;
    for (TextWindow& w : s.windows) {
        // Frees what the windows had saved without putting it back on the screen.
        w.savedCells.reset();
    }
    // The bottom row is left out of the base window while the function keys occupy it.
    const int bottom = functionKeyRowShown() ? 24 : 25;
    setBaseWindow(1, 1, 80, bottom, ATTR_WHITE);
    s.attr = ATTR_WHITE;
    s.writePage = 0;
    s.shownPage = 0;
    pc98::setShortTerminalRow(pc98::VRAM_ROWS);
}

void setBaseWindow(int left, int top, int right, int bottom, int bodyAttr) {
    TextWindow& base = textScreen.windows[0];
    base.left = base.savedLeft = left;
    base.top = base.savedTop = top;
    base.right = base.savedRight = right;
    base.bottom = base.savedBottom = bottom;
    base.bodyAttr = bodyAttr;
    setWindow(left, top, right, bottom);
}

int cellOffset(int x, int y) {
    // A byte offset, with 2 bytes a cell and 80 cells a row: (3, 2) gives 160 + 4 = 164. cellIndex
    // counts cells instead.
    return (y - 1) * 160 + (x - 1) * 2;
}

void setWindow(int left, int top, int right, int bottom) {
    TextScreen& s = textScreen;
    s.left = left;
    s.top = top;
    s.right = right;
    s.bottom = bottom;
    // Only the layer's cursor goes to the top left corner here; the hardware cursor stays until
    // moveHardwareCursor runs.
    s.cursorX = left;
    s.cursorY = top;
}

void moveHardwareCursor() {
    pc98::setHardwareCursor(cellOffset(textScreen.cursorX, textScreen.cursorY));
}

void setCursor(int x, int y) {
    TextScreen& s = textScreen;
    // std::clamp needs an upper bound no lower than the lower one. The max provides it when right
    // is less than left, and x then becomes left.
    s.cursorX = std::clamp(x, s.left, std::max(s.left, s.right));
    s.cursorY = std::clamp(y, s.top, std::max(s.top, s.bottom));
    moveHardwareCursor();
}

WholeScreenDrawing::WholeScreenDrawing()
    : left_(textScreen.left), top_(textScreen.top), right_(textScreen.right),
      bottom_(textScreen.bottom), cursorX_(textScreen.cursorX), cursorY_(textScreen.cursorY),
      attr_(textScreen.attr) {
    setWindow(1, 1, 80, 25);
}

WholeScreenDrawing::~WholeScreenDrawing() {
    // The window has to come back first: setWindow resets the cursor, and setCursor clamps to the
    // bounds then in force.
    setWindow(left_, top_, right_, bottom_);
    setCursor(cursorX_, cursorY_);
    textScreen.attr = attr_;
}

void setAttribute(int attr) {
    // Bit 0 is always set here, so 0xE0 is stored as 0xE1; code that assigns textScreen.attr
    // directly, as the destructor above does, keeps its value unchanged.
    textScreen.attr = attr | 0x01;
}

void showCursor(int on) {
    pc98::showHardwareCursor(on != 0);
}

void hideFunctionKeyRow() {
    pc98::hideFunctionKeyRow();
}

void showFunctionKeyRow() {
    pc98::showFunctionKeyRow();
}

int functionKeyRowShown() {
    return pc98::functionKeyRowShown() ? 1 : 0;
}

KeyCode readKey() {
    return pc98::readKeyCode();
}

} // namespace orventa
