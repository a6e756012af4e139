// The frame around the song list: the title bar (row 1), the directory row
// (row 3), the colours of the list area (rows 4-23), the banner (row 24), the
// status line and the function-key labels (row 25). Coordinates are the
// screen's, 1-based.
#pragma once

#include <string_view>

namespace orventa {

// Row 24: the terminal's key map, in one row of at most 78 characters.
extern const std::string_view BANNER_TEXT;

void drawMainScreen();
void drawFunctionKeyLabels();

} // namespace orventa
