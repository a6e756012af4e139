// The hook through which menus and editors open help, which builds above the
// screen and registers itself at start-up.
#include "screen/help_hook.h"

#include "screen/fields.h"

namespace orventa {

namespace {
HelpViewer registeredViewer = nullptr;
} // namespace

void setHelpViewer(HelpViewer viewer) {
    registeredViewer = viewer;
}

void openHelpTopic(int topic) {
    if (registeredViewer == nullptr) {
        return;
    }
    const int attr = textScreen.attr;
    const int x = textScreen.cursorX;
    const int y = textScreen.cursorY;
    registeredViewer(topic);
    textScreen.attr = attr;
    // The viewer's printing leaves the hardware cursor inside its closed
    // window; an editor that reads on at once must show it in its field.
    setCursor(x, y);
}

} // namespace orventa
