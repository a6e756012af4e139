// Rows 2 and 3 and the FM BIOS field on row 25. They lie outside the list
// area that is the current window while the list is shown, so each draw
// works on the whole screen for its duration.
#include "listview/status_line.h"

#include "listview/sort_list.h"
#include "platform/codepage/sjis_text.h"
#include "screen/fields.h"
#include "screen/text_screen.h"
#include "settings/player_options.h"

#include <cstdio>
#include <string>

namespace orventa {

namespace {

// Paints the current options over fixed columns: the labels go down first as one string, then each
// value is printed into the gap behind its label. The column numbers in drawStatusLine therefore
// depend on the spacing of this text, and the two must change together. The toggles write
// liveOptions first and then redraw everything through the same function.
constexpr char STATUS_LABELS[] =
    "I/F:   MU:     DOM:    GS:    PA:    TB:    DIR:    BAT:    REP:    MODE:";
// Two characters per interface, 1 first.
constexpr char INTERFACE_NAMES[] = "0 1 2 3 31325152535455568182838485868788";
// Indexed by the ORDER_ values 0 to 4, so the sequence must match them. All are five characters
// wide, so a shorter name wipes out a longer one.
constexpr const char* ORDER_NAMES[] = {"NORM ", "RAND ", "FNAME", "TITLE", "TIME "};
constexpr const char* FM_BIOS_NAMES[] = {"C0", "C8", "CC", "D0", "D4"};

void printValue(int x, int y, const std::string& text, int attr) {
    setAttribute(attr);
    printAt(x, y, text);
}

// Only exactly 1 counts as on. The blank after On overwrites the last letter of an earlier Off.
void printOnOff(int x, int value) {
    if (value == 1) {
        printValue(x, 2, "On ", ATTR_RED_REV);
    } else {
        printValue(x, 2, "Off", ATTR_YELLOW_REV);
    }
}

std::string interfaceName(int midiInterface) {
    if (midiInterface == 0) {
        return "AT";
    }
    // Interface 5 starts at offset 8 and gives 31. The table holds 20 pairs, so midiInterface must
    // lie in 1 to 20 here.
    return std::string(INTERFACE_NAMES + (midiInterface - 1) * 2, 2);
}

int orderModeAttr(int orderMode) {
    if (orderMode == ORDER_SHUFFLED) {
        return ATTR_RED_REV;
    }
    return orderMode == ORDER_LOAD ? ATTR_YELLOW_REV : ATTR_GREEN_REV;
}

// A value outside 0/1 shows as Off, so one press turns it On.
void flipMode(int slotIndex) {
    PlayerOptions& options = settingsState.liveOptions;
    options.slots[slotIndex] = static_cast<std::int16_t>(1 - slotValue(options, slotIndex));
    drawStatusLine();
}

// format must take exactly one unsigned value; the result is cut to 15 characters.
std::string formatted(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

void drawStatusLine() {
    const PlayerOptions& options = settingsState.liveOptions;
    {
        // The inner block ends the whole-screen drawing before setCursor runs, so the cursor is
        // placed with the previous window current again.
        WholeScreenDrawing whole;
        printValue(2, 2, STATUS_LABELS, ATTR_GREEN);
        printValue(6, 2, interfaceName(slotValue(options, slot::midiInterface)), ATTR_YELLOW_REV);
        printValue(12, 2, formatted("%04x", options.trackPlayMask), ATTR_YELLOW_REV);
        printOnOff(21, slotValue(options, slot::tg100DomMode));
        printOnOff(28, slotValue(options, slot::gsVoiceDisplay));
        printOnOff(35, slotValue(options, slot::pauseAtStart));
        // The slot is a signed 16-bit value; without the cast a stored -1 would widen to a
        // ten-digit number instead of 65535.
        printValue(42, 2,
                   formatted("%03u", static_cast<std::uint16_t>(options.slots[slot::timeBase])),
                   ATTR_YELLOW_REV);
        if (settingsState.allDriveMode == 1) {
            printValue(50, 2, "Ful", ATTR_RED_REV);
        } else {
            printValue(50, 2, "Cur", ATTR_YELLOW_REV);
        }
        printOnOff(58, slotValue(options, slot::batchPlayMode));
        printOnOff(66, slotValue(options, slot::repeatMode));
        const int orderMode = slotValue(options, slot::orderMode);
        printValue(75, 2, ORDER_NAMES[orderMode], orderModeAttr(orderMode));
        printValue(40, 25, FM_BIOS_NAMES[slotValue(options, slot::fmBiosSegment)], ATTR_YELLOW_REV);
    }
    setCursor(10, 10);
}

void drawDirectoryLine(std::string_view listDir) {
    WholeScreenDrawing whole;
    std::string shown;
    if (settingsState.allDriveMode == 1) {
        shown = "All Drive Mode...";
    } else {
        shown = codepage::withBackslash(listDir);
    }
    char text[160];
    // The leading blank and the padding to 78 fill columns 2 to 80, so a shorter directory erases
    // a longer one drawn before it.
    std::snprintf(text, sizeof text, " %-78s", shown.c_str());
    printValue(2, 3, text, ATTR_WHITE_REV);
}

void toggleBatchMode() {
    flipMode(slot::batchPlayMode);
}

void toggleRepeatMode() {
    flipMode(slot::repeatMode);
}

} // namespace orventa
