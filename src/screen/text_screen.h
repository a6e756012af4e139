// The text screen: the 80 x 25 cells of VRAM page 0 seen as characters and
// attributes, the current window that clips and wraps output, the stack of
// pop-up windows that save and restore what they cover, frame lines that never
// leave half of a two-cell character behind, printing of Shift-JIS text and
// reading of keys. Every coordinate here is absolute and 1-based (column x
// 1-80, row y 1-25); the current window only limits the cursor and wrapping.
#pragma once

#include "screen/keys.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace orventa {

// Attribute bytes: bit 0 visible, 1 blink, 2 reverse, 3 underline, 4 vertical
// rule, bits 5-7 the colour (blue, red, green).
constexpr int ATTR_WHITE = 0xE1;
constexpr int ATTR_YELLOW = 0xC1;
constexpr int ATTR_CYAN = 0xA1;
constexpr int ATTR_GREEN = 0x81;
constexpr int ATTR_RED = 0x41;
constexpr int ATTR_BLUE = 0x21;
constexpr int ATTR_WHITE_REV = 0xE5;
constexpr int ATTR_YELLOW_REV = 0xC5;
constexpr int ATTR_YELLOW_REV_BLINK = 0xC7;
constexpr int ATTR_CYAN_REV = 0xA5;
constexpr int ATTR_GREEN_REV = 0x85;
constexpr int ATTR_MAGENTA_REV = 0x65;
constexpr int ATTR_RED_REV = 0x45;
constexpr int ATTR_SHADOW = 0x25;

// Frame styles of openWindow and the frame operations. Style 4 draws as 2 and
// style 9 as 7; styles above 4 cast a shadow.
using FrameStyle = int;
constexpr FrameStyle FRAME_NONE = 0;
constexpr FrameStyle FRAME_BAR = 1;
constexpr FrameStyle FRAME_LINE = 2;
constexpr FrameStyle FRAME_ROUND = 3;
constexpr FrameStyle FRAME_SHADOW = 5;
constexpr FrameStyle FRAME_BAR_SHADOW = 6;
constexpr FrameStyle FRAME_LINE_SHADOW = 7;
constexpr FrameStyle FRAME_ROUND_SHADOW = 8;

// One-byte graphic characters of the frames, and the blank.
constexpr int CHAR_BLANK = 0x20;
constexpr int CHAR_HLINE = 0x95;
constexpr int CHAR_VLINE = 0x96;
constexpr int CHAR_TOP_LEFT = 0x98;
constexpr int CHAR_TOP_RIGHT = 0x99;
constexpr int CHAR_BOTTOM_LEFT = 0x9A;
constexpr int CHAR_BOTTOM_RIGHT = 0x9B;
constexpr int CHAR_ROUND_TOP_LEFT = 0x9C;
constexpr int CHAR_ROUND_TOP_RIGHT = 0x9D;
constexpr int CHAR_ROUND_BOTTOM_LEFT = 0x9E;
constexpr int CHAR_ROUND_BOTTOM_RIGHT = 0x9F;

// One entry of the window stack. The body becomes the current window while
// the entry is on top; savedCells holds the saved rectangle row by row, each
// row's character words followed by its attribute words (saveRect layout).
struct TextWindow {
    int left = 1, top = 1, right = 80, bottom = 25;
    int savedLeft = 1, savedTop = 1, savedRight = 80, savedBottom = 25;
    int bodyAttr = ATTR_WHITE;
    std::unique_ptr<uint16_t[]> savedCells; // none for entry 0
};

constexpr int WINDOW_STACK_SIZE = 32;

// The layer's state, one instance. Tests reset it with initScreen.
struct TextScreen {
    int left = 1, top = 1, right = 80, bottom = 25; // current window, inclusive
    int cursorX = 1, cursorY = 1;
    int attr = ATTR_WHITE; // current attribute
    int writePage = 0, shownPage = 0;
    TextWindow windows[WINDOW_STACK_SIZE];
    int depth = 0; // index of the top entry; entry 0 is the base window
};
extern TextScreen textScreen;

// Resets the layer: no pop-ups, base window (1,1)-(80,24) while the
// function-key row is shown, else (1,1)-(80,25); cursor (1,1); ATTR_WHITE.
void initScreen();

// Entry 0's body and saved rectangle and its bodyAttr, so that closing every
// pop-up returns there (the list area while the list is shown). Makes it the
// current window as setWindow does.
void setBaseWindow(int left, int top, int right, int bottom, int bodyAttr);

// (y - 1) * 160 + (x - 1) * 2: the cell's BIOS byte offset.
int cellOffset(int x, int y);

// The rectangle becomes the current window, the cursor (not the hardware
// cursor) goes to (left, top).
void setWindow(int left, int top, int right, int bottom);
// Clamps (x, y) into the current window, stores it and moves the hardware
// cursor there; setCursor(0, 0) is the window's top-left cell.
void setCursor(int x, int y);

// Drawing outside the current window (rows 2, 3 and 25 while the list area
// is current): for its lifetime the whole screen is the current window; at
// its end the caller's window, cursor (the hardware cursor with it) and
// attribute come back.
class WholeScreenDrawing {
  public:
    WholeScreenDrawing();
    ~WholeScreenDrawing();
    WholeScreenDrawing(const WholeScreenDrawing&) = delete;
    WholeScreenDrawing& operator=(const WholeScreenDrawing&) = delete;

  private:
    int left_, top_, right_, bottom_, cursorX_, cursorY_, attr_;
};
// Current attribute := attr with bit 0 (visible) set.
void setAttribute(int attr);
// on != 0 shows the hardware cursor, 0 hides it.
void showCursor(int on);

// The console's function-key row on row 25, kept by the PC-9801 layer.
void hideFunctionKeyRow();
void showFunctionKeyRow();
int functionKeyRowShown(); // 1 while the row is shown, else 0

// Attributes of cells x1..x2 on row y (y1..y2 in column x) := attr; the
// characters and the current attribute are left alone.
void fillAttrRow(int x1, int x2, int y, int attr);
void fillAttrColumn(int x, int y1, int y2, int attr);
// Current attribute := attr (as given); every cell of the rectangle := a
// blank in attr.
void clearRect(int x1, int y1, int x2, int y2, int attr);
// clearRect of the current window, then the cursor to its top-left cell.
void clearWindow(int attr);
// n blanks in the current attribute from the cursor rightwards; the cursor
// stays.
void blankCells(int n);
// Move the current window's rows up (down) by one; the row that comes free is
// blanked in the current attribute. The cursor stays.
void scrollWindowUp();
void scrollWindowDown();

// Frame lines in a style (blanks for 1 and 6, lines for 2, 3, 7, 8, nothing
// for others) and attr; a line end that falls on half of a two-cell character
// blanks the other half, keeping that cell's attribute.
void drawHLine(int x1, int x2, int y, FrameStyle style, int attr);
void drawVLine(int x, int y1, int y2, FrameStyle style, int attr);
// Four lines and, for styles 2, 7 (square) and 3, 8 (round), four corners.
void drawFrame(int x1, int y1, int x2, int y2, FrameStyle style, int attr);
// The frame in frameAttr, the shadow for styles above 4 (ATTR_SHADOW below
// and right of the box, characters kept) and the body cleared in bodyAttr:
// the whole box for styles 0 and 5, inside the frame otherwise.
void drawWindowBox(int x1, int y1, int x2, int y2, FrameStyle style, int bodyAttr, int frameAttr);

// Words saveRect needs: 2 * width * height (character and attribute words).
// The rectangle must lie on the screen.
int savedRectWords(int x1, int y1, int x2, int y2);
void saveRect(int x1, int y1, int x2, int y2, uint16_t* buffer);
void restoreRect(int x1, int y1, int x2, int y2, const uint16_t* buffer);

// The code in cell (x, y): a one-byte character 0-0xFF, or a two-byte
// character's JIS code, plus 0x8000 in the right half of a two-cell one.
int readCell(int x, int y);

// Pushes a pop-up window: saves the cells it will touch, draws the box, the
// title centred on row top and the message centred on row bottom (Shift-JIS,
// both may be empty, not for styles 0 and 5), makes the body the current
// window with the cursor at its top-left and bodyAttr current. Returns 0, or
// -1 with nothing drawn and the stack unchanged when the box or the texts do
// not fit (left 1-78, right 3-80, top 1-22, bottom 3-24, at least 3 x 3,
// shadowed boxes end by column 79 and row 23, texts at most
// right - left - 2 bytes), the buffer cannot be had or the stack is full.
int openWindow(int left, int top, int right, int bottom, FrameStyle style, int frameAttr,
               int bodyAttr, int titleAttr, int messageAttr, std::string_view title,
               std::string_view message);
// Gives back the cells under the top pop-up and makes the entry below current
// (cursor at its top-left, its bodyAttr). The cursor from before the window
// opened is not restored. With no pop-up open only the cursor moves.
void closeWindow();

// Put one character at the cursor: code 0-0xFF is a one-byte character, from
// 0x100 a JIS code (rows 9-11 one cell, others two cells). putChar writes the
// current attribute and wraps to the next row, scrolling at the bottom;
// putCharInRow wraps within the row; putCharKeepAttr as putCharInRow but
// leaves attributes untouched. A two-cell character that meets the window's
// last column blanks it and starts the next row.
void putChar(int code);
void putCharInRow(int code);
void putCharKeepAttr(int code);
// Print Shift-JIS text (up to its end or a zero byte) through putChar,
// putCharInRow or putCharKeepAttr. An invalid pair prints as an empty cell.
void printScroll(std::string_view sjisText);
void printText(std::string_view sjisText);
void printKeepAttr(std::string_view sjisText);

// Waits for one key press (the VRAM is shown first); nothing is echoed.
KeyCode readKey();

// Shift-JIS two-byte code (lead << 8 | trail) to its JIS X 0208 code; 0 when
// the lead is not 0x81-0x9F or 0xE0-0xEF or the trail not 0x40-0x7E or
// 0x80-0xFC.
int sjisToJis(int sjisCode);

} // namespace orventa
