// The one-line message window that waits for any key.
#include "screen/fields.h"
#include "screen/text_screen.h"

#include <algorithm>

namespace orventa {

void showMessageWait(std::string_view sjisText) {
    const int len = static_cast<int>(sjisText.size());
    const int left = (80 - len) / 2 - 2;
    const int right = std::min(81 - left, 80);
    // A text too long for the window is not shown, and then there is nothing
    // to wait for.
    if (openWindow(left, 10, right, 12, FRAME_BAR, ATTR_RED_REV, ATTR_YELLOW_REV_BLINK,
                   ATTR_RED_REV, ATTR_RED_REV, {}, {}) != 0) {
        return;
    }
    setCursor(left + 2, 11);
    printText(sjisText);
    readKey();
    closeWindow();
}

} // namespace orventa
