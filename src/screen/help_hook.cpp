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
    registeredViewer(topic);
    textScreen.attr = attr;
}

} // namespace orventa
