// The choice dialog: a window sized to its texts, centred, one value a row.
#include "platform/codepage/codepage.h"
#include "screen/bar_loop.h"
#include "screen/fields.h"
#include "settings/option_descriptions.h"
#include "settings/option_dialogs.h"
#include "settings/player_options.h"

#include <algorithm>

namespace orventa {

// Sizes a framed window to the widest of its texts, title and key message, prints one text a row
// and lets a bar pick one. The result is the row's index, or current unchanged on cancel, with no
// texts, or when the window cannot open. runChoiceOption feeds it an option's description and raw
// stored value, then writes back only a different result.
int choiceDialog(std::string_view sjisTitle, std::span<const std::string> sjisTexts, int current,
                 int helpTopic) {
    const std::string& message = menuMessage();
    const int count = static_cast<int>(sjisTexts.size());
    std::size_t widest = std::max(message.size(), sjisTitle.size());
    for (const std::string& text : sjisTexts) {
        widest = std::max(widest, text.size());
    }
    const int width = static_cast<int>(widest) + 4;
    // Columns left and 81 - left mirror each other: widest 40 gives width 44, left 19 and right
    // 62.
    int left = (80 - width) / 2 + 1;
    if (left <= 2) {
        left = 1;
    }
    const int right = 81 - left;
    // 2 rows give top 8 and bottom 11; 21 rows give top 2 and bottom 24, the lowest openWindow
    // takes.
    const int top = count > 19 ? (23 - count) / 2 + 1 : (21 - count) / 2 - 1;
    const int bottom = top + count + 1;
    if (count == 0 || openWindow(left, top, right, bottom, FRAME_BAR, ATTR_MAGENTA_REV, ATTR_CYAN,
                                 ATTR_MAGENTA_REV, ATTR_MAGENTA_REV, sjisTitle, message) != 0) {
        return current;
    }
    for (int i = 0; i < count; ++i) {
        printAt(left + 2, top + 1 + i, sjisTexts[static_cast<std::size_t>(i)]);
    }
    // A current outside the rows starts the bar on row 0, yet cancelling still returns it as it
    // was.
    const DialogChoice chosen = runBarLoop({.count = count,
                                            .start = current >= 0 && current < count ? current : 0,
                                            .moves = BarMoves::upDownWrapping,
                                            .helpTopic = helpTopic,
                                            .paint = [left, right, top](int place, bool on) {
                                                fillAttrRow(left + 1, right - 1, top + 1 + place,
                                                            on ? ATTR_GREEN_REV : ATTR_CYAN);
                                            }});
    closeWindow();
    return chosen.value_or(current);
}

void runChoiceOption(int option) {
    const OptionDescription& description = optionDescriptions()[static_cast<std::size_t>(option)];
    const int current = storedChoiceValue(option);
    const int chosen =
        choiceDialog(description.title, description.texts, current, description.helpTopic);
    if (chosen != current) {
        setChoiceValue(option, chosen);
    }
    // Redrawn even after a cancel or an unchanged choice.
    if (description.redrawsStatusLine) {
        redrawStatusLine();
    }
}

} // namespace orventa
