// The help window: one topic's lines in a pop-up over the calling screen,
// 18 rows at most, scrolled line by line with the cursor keys when longer.
#pragma once

#include "help/help_file.h"

namespace orventa {

constexpr int HELP_PAGE_ROWS = 18;

// Opens the window (columns 4-77, centred on the screen by its height), waits
// for RETURN or ESC and closes it again. A topic that leaves no room for a
// window (no lines) shows nothing.
void showHelpPage(const HelpTopic& topic);

} // namespace orventa
