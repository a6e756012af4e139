// The frame of the main screen, drawn once at start-up around the list area:
// rows 1 to 3, the colours of rows 4 to 23, and rows 24 and 25.
#include "control/main_screen.h"

#include "catalogue/song_table.h"
#include "listview/status_line.h"
#include "screen/fields.h"
#include "screen/text_screen.h"

#include <array>

namespace orventa {

// Where the keys a PC keyboard lacks sit on the terminal.
const std::string_view BANNER_TEXT = " Orventa  PgUp/PgDn=ROLL UP/DOWN  F1-F10=f\xA5"
                                     "1-f\xA5"
                                     "10  End/F11=HELP  F12=XFER";

namespace {

constexpr std::array<std::string_view, 10> FUNCTION_KEY_LABELS = {
    "PELUX ", "CHOICE", "SELECT", "SEARCH", " PLAY ",
    "RANDOM", " SORT ", "BAT_MD", " FILE ", "DRIVE ",
};

// The gap after the fifth label holds the FM BIOS field of the status line.
int functionKeyLabelColumn(int i) {
    return i < 5 ? 7 * i + 5 : 7 * i + 8;
}

} // namespace

void drawFunctionKeyLabels() {
    setAttribute(ATTR_CYAN_REV);
    for (int i = 0; i < static_cast<int>(FUNCTION_KEY_LABELS.size()); ++i) {
        printAt(functionKeyLabelColumn(i), 25, FUNCTION_KEY_LABELS[i]);
    }
}

void drawMainScreen() {
    setAttribute(ATTR_WHITE);
    printAt(2, 1, "Pelux Utility REVIVIV  Ver.3.2");
    fillAttrRow(1, 80, 1, ATTR_WHITE_REV);

    setAttribute(ATTR_WHITE);
    setCursor(1, 2);
    fillAttrRow(1, 80, 3, ATTR_WHITE_REV);
    drawDirectoryLine(songTable.listDir);

    for (int row = 4; row <= 23; ++row) {
        fillAttrRow(1, 6, row, ATTR_GREEN);
        fillAttrRow(8, 80, row, ATTR_WHITE);
    }

    setAttribute(ATTR_WHITE_REV);
    printAt(1, 24, BANNER_TEXT);
    // The banner bar spans the row, as the title bar does.
    fillAttrRow(1, 80, 24, ATTR_WHITE_REV);

    drawStatusLine();
    drawFunctionKeyLabels();
}

} // namespace orventa
