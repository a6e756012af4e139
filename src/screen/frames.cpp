// Frame lines, frames and window boxes. A line that starts on the right half
// of a two-cell character, or ends on its left half, blanks the other half so
// that no half character stays on screen; that cell keeps its attribute.
#include "platform/pc98/pc98.h"
#include "screen/cell_access.h"
#include "screen/text_screen.h"

#include <algorithm>

namespace orventa {

namespace {

void blankKeepingAttr(int x, int y) {
    pc98::textVram().chars[cellIndex(x, y)] = CHAR_BLANK;
}

void blankLeftNeighbourHalf(int x, int y) {
    // Must run before the cell itself is overwritten, since the old word tells whether its other
    // half is in the column to the left. Column 1 has no such neighbour.
    if (x > 1 && isRightHalf(pc98::textVram().chars[cellIndex(x, y)])) {
        blankKeepingAttr(x - 1, y);
    }
}

void blankRightNeighbourHalf(int x, int y) {
    if (x < pc98::VRAM_COLUMNS && isLeftHalf(pc98::textVram().chars[cellIndex(x, y)])) {
        blankKeepingAttr(x + 1, y);
    }
}

// Styles 1 and 6 are reverse bars of blanks; styles 4 and 9 draw nothing here
// (openWindow turns them into 2 and 7 first).
int lineChar(FrameStyle style, int line) {
    switch (style) {
    case FRAME_BAR:
    case FRAME_BAR_SHADOW:
        return CHAR_BLANK;
    case FRAME_LINE:
    case FRAME_ROUND:
    case FRAME_LINE_SHADOW:
    case FRAME_ROUND_SHADOW:
        return line;
    default:
        // Callers skip the write on -1 but still blank split characters and set the current
        // attribute.
        return -1;
    }
}

void writeFrameCell(int x, int y, int code) {
    pc98::TextVram& vram = pc98::textVram();
    vram.chars[cellIndex(x, y)] = static_cast<uint16_t>(code);
    vram.attrs[cellIndex(x, y)] = static_cast<uint16_t>(textScreen.attr & 0xFF);
}

// Takes the corners clockwise from the top right. writeFrameCell does not clip, so all four must
// be on the screen.
void drawCorners(int x1, int y1, int x2, int y2, const int (&corners)[4]) {
    writeFrameCell(x2, y1, corners[0]);
    writeFrameCell(x2, y2, corners[1]);
    writeFrameCell(x1, y2, corners[2]);
    writeFrameCell(x1, y1, corners[3]);
}

} // namespace

void drawHLine(int x1, int x2, int y, FrameStyle style, int attr) {
    if (y < 1 || y > pc98::VRAM_ROWS) {
        return;
    }
    const int code = lineChar(style, CHAR_HLINE);
    for (int x = std::max(x1, 1); x <= std::min(x2, pc98::VRAM_COLUMNS); ++x) {
        // Only a true end can split a character; between the ends both halves are overwritten. An
        // end clipped off the screen never matches.
        if (x == x1) {
            blankLeftNeighbourHalf(x, y);
        }
        if (x == x2) {
            blankRightNeighbourHalf(x, y);
        }
        textScreen.attr = attr;
        if (code >= 0) {
            writeFrameCell(x, y, code);
        }
    }
}

void drawVLine(int x, int y1, int y2, FrameStyle style, int attr) {
    if (x < 1 || x > pc98::VRAM_COLUMNS) {
        return;
    }
    const int code = lineChar(style, CHAR_VLINE);
    for (int y = std::max(y1, 1); y <= std::min(y2, pc98::VRAM_ROWS); ++y) {
        // A vertical line is one cell wide, so each of its cells is both a left and a right end.
        blankLeftNeighbourHalf(x, y);
        blankRightNeighbourHalf(x, y);
        textScreen.attr = attr;
        if (code >= 0) {
            writeFrameCell(x, y, code);
        }
    }
}

void drawFrame(int x1, int y1, int x2, int y2, FrameStyle style, int attr) {
    textScreen.attr = attr;
    drawHLine(x1, x2, y1, style, attr);
    drawVLine(x2, y1, y2, style, attr);
    drawHLine(x1, x2, y2, style, attr);
    drawVLine(x1, y1, y2, style, attr);
    // Two opposite corners on the screen imply the other two. Otherwise the clipped lines stay
    // without corner characters.
    if (!onScreen(x1, y1) || !onScreen(x2, y2)) {
        return;
    }
    if (style == FRAME_LINE || style == FRAME_LINE_SHADOW) {
        drawCorners(x1, y1, x2, y2,
                    {CHAR_TOP_RIGHT, CHAR_BOTTOM_RIGHT, CHAR_BOTTOM_LEFT, CHAR_TOP_LEFT});
    } else if (style == FRAME_ROUND || style == FRAME_ROUND_SHADOW) {
        drawCorners(x1, y1, x2, y2,
                    {CHAR_ROUND_TOP_RIGHT, CHAR_ROUND_BOTTOM_RIGHT, CHAR_ROUND_BOTTOM_LEFT,
                     CHAR_ROUND_TOP_LEFT});
    }
}

void drawWindowBox(int x1, int y1, int x2, int y2, FrameStyle style, int bodyAttr, int frameAttr) {
    drawFrame(x1, y1, x2, y2, style, frameAttr);
    // The shadow lies one cell to the right and below. For a box (10, 5)-(20, 8) it covers row 9
    // from column 11 to 21 and column 21 from row 6 to 9.
    if (style > 4) {
        fillAttrRow(x1 + 1, x2 + 1, y2 + 1, ATTR_SHADOW);
        fillAttrColumn(x2 + 1, y1 + 1, y2 + 1, ATTR_SHADOW);
    }
    // With no frame to spare, the body fills the whole rectangle. drawFrame was still needed, as
    // it blanks the outer halves of characters that cross the edge. In both branches clearRect
    // comes last and leaves bodyAttr as the current attribute.
    if (style == FRAME_NONE || style == FRAME_SHADOW) {
        clearRect(x1, y1, x2, y2, bodyAttr);
    } else {
        clearRect(x1 + 1, y1 + 1, x2 - 1, y2 - 1, bodyAttr);
    }
}

} // namespace orventa
