// Printing texts at a place, padded to a field or from a fixed offset, and
// the busy message window that stays up while long work runs.
#include "platform/pc98/pc98.h"
#include "screen/fields.h"

#include <algorithm>
#include <array>
#include <string>

namespace orventa {

namespace {

// Lengths of the switch prefixes (such as the 5 bytes of "/I0  ") that the
// settings screens hide in front of an option's description.
constexpr std::array<int, 27> SKIP_TABLE = {5, 4, 5, 3, 7, 3, 4, 5, 4, 5, 4, 4, 5, 3,
                                            4, 3, 5, 5, 5, 5, 4, 3, 9, 4, 4, 4, 3};

} // namespace

void printAt(int x, int y, std::string_view sjisText) {
    setCursor(x, y);
    printText(sjisText);
}

void printPadded(int x, int y, std::string_view sjisText, int width) {
    std::string field(sjisText);
    if (static_cast<int>(field.size()) < width) {
        field.append(static_cast<size_t>(width) - field.size(), ' ');
    }
    printAt(x, y, field);
}

void printSkipping(int x, int y, std::string_view sjisText, int item) {
    const size_t skip =
        item >= 0 && item < static_cast<int>(SKIP_TABLE.size()) ? SKIP_TABLE[item] : 0;
    printAt(x, y, sjisText.substr(std::min(skip, sjisText.size())));
}

int showBusyMessage(std::string_view sjisText) {
    const int length = static_cast<int>(sjisText.size());
    const int left = (80 - length) / 2 - 2;
    const int right = std::min(81 - left, 80);
    if (openWindow(left, 10, right, 12, FRAME_BAR, ATTR_RED_REV, ATTR_YELLOW_REV_BLINK,
                   ATTR_RED_REV, ATTR_RED_REV, "", "") != 0) {
        return -1;
    }
    printAt(left + 2, 11, sjisText);
    pc98::presentVram();
    return 0;
}

} // namespace orventa
