// The one-line Yes/No question on rows 10-12 that the quit and the cache
// rebuild ask. Screen coordinates are absolute and 1-based.
#include "screen/fields.h"
#include "screen/help_hook.h"
#include "screen/keys.h"
#include "screen/text_screen.h"

namespace orventa {

namespace {

// The answer lives in one flag that the arrow keys flip and that this bar display follows. Y or N
// sets it and ends the question at once, Return accepts it as it stands, and ESC ends with a
// refusal. A window that cannot be opened also counts as No.
void showChoice(bool yes, int choiceAttr) {
    fillAttrRow(46, 50, 11, yes ? choiceAttr : ATTR_BLUE);
    fillAttrRow(52, 55, 11, yes ? ATTR_BLUE : choiceAttr);
}

} // namespace

bool askYesNo(const YesNoQuestion& question) {
    if (openWindow(18, 10, 62, 12, FRAME_BAR, question.windowAttr, ATTR_WHITE, question.windowAttr,
                   question.windowAttr, question.sjisTitle, "") != 0) {
        return false;
    }
    printAt(20, 11, question.sjisQuestion);
    // No is the starting choice, so Return pressed straight away declines.
    bool yes = false;
    bool cancelled = false;
    for (bool finished = false; !finished;) {
        showChoice(yes, question.choiceAttr);
        const KeyCode key = readKey();
        if (isLetterKey(key, 'Y') || isLetterKey(key, 'N')) {
            yes = isLetterKey(key, 'Y');
            finished = true;
        } else if (key == KEYCODE_LEFT || key == KEYCODE_RIGHT) {
            yes = !yes;
        } else if (key == KEYCODE_RETURN) {
            finished = true;
        } else if (key == KEYCODE_HELP && question.helpTopic >= 0) {
            openHelpTopic(question.helpTopic);
        } else if (key == KEYCODE_ESC) {
            cancelled = true;
            finished = true;
        }
    }
    closeWindow();
    // ESC declines even while Yes is highlighted.
    return yes && !cancelled;
}

} // namespace orventa
