// The settings pages' key loop and the visit that alternates between them.
#include "settings/settings_screens.h"

#include "platform/codepage/codepage.h"
#include "screen/fields.h"
#include "screen/help_hook.h"
#include "settings/player_options.h"
#include "settings/settings_page_values.h"

namespace orventa {

namespace {

// Runs a visit to the settings as a loop over pages, each page being a key loop over its rows. The
// options are saved once, before the first page, so cancelling on either page also takes back what
// was changed on the other. A page returns a positive number to go on to or a negative one to end
// the visit, and settingsScreen carries that number from turn to turn.
constexpr int FIRST_RIGHT_ROW = 19; // page 1: /RM, /RL, /RT, /BAR
constexpr int FIRST_LEFT_ROW = 15;  // page 1: /CK, /G, /GS, /GSD
constexpr int COLUMN_ROWS = 4;

// Gives the first row with the action, or 0 when there is none, so the result is a valid index on
// a page that has rows.
int positionOf(const SettingsPage& page, RowAction action) {
    for (int pos = 0; pos < static_cast<int>(page.rows.size()); ++pos) {
        if (page.rows[static_cast<std::size_t>(pos)].action == action) {
            return pos;
        }
    }
    return 0;
}

// Adding count first keeps the remainder from going negative: with 23 rows, -1 gives 22 and 23
// gives 0. An empty page would divide by zero.
int wrapped(int pos, int count) {
    return (pos + count) % count;
}

// Page 1's left and right: across the two columns of rows 19-22, else as up
// and down.
int sideways(const SettingsPage& page, int pos, int step) {
    const int count = static_cast<int>(page.rows.size());
    if (page.twoColumns) {
        // The step plays no part here: left and right both cross to the partner row, so 16 goes to
        // 20 and 20 back to 16.
        if (pos >= FIRST_LEFT_ROW && pos < FIRST_LEFT_ROW + COLUMN_ROWS) {
            return pos + COLUMN_ROWS;
        }
        if (pos >= FIRST_RIGHT_ROW && pos < FIRST_RIGHT_ROW + COLUMN_ROWS) {
            return pos - COLUMN_ROWS;
        }
    }
    return wrapped(pos + step, count);
}

int runPage(const SettingsPage& page) {
    const int left = -page.number;
    const int other = page.number == 1 ? 2 : 1;
    if (openWindow(1, 3, 80, 24, FRAME_BAR, ATTR_GREEN_REV, ATTR_WHITE, ATTR_GREEN_REV,
                   ATTR_GREEN_REV, codepage::sjis(page.title), codepage::sjis(page.message)) != 0) {
        // Nothing was opened, so closeWindow is skipped and the visit ends.
        return left;
    }
    drawPageLabels(page);
    drawPageValues(page);
    const int count = static_cast<int>(page.rows.size());
    int pos = 0;
    for (;;) {
        const SettingsRow& row = page.rows[static_cast<std::size_t>(pos)];
        markRow(row, true);
        const KeyCode key = readKey();
        // The highlight goes off before the key is handled, so no marked row stays behind when pos
        // moves; the next turn marks the row at the new pos.
        markRow(row, false);
        if (key == KEYCODE_UP) {
            pos = wrapped(pos - 1, count);
        } else if (key == KEYCODE_DOWN) {
            pos = wrapped(pos + 1, count);
        } else if (key == KEYCODE_LEFT) {
            pos = sideways(page, pos, -1);
        } else if (key == KEYCODE_RIGHT) {
            pos = sideways(page, pos, 1);
        } else if (key == KEYCODE_RETURN) {
            if (row.action == RowAction::option) {
                openRowDialog(row);
                continue;
            }
            // Each button leaves the page: reset with the defaults drawn, cancel with the saved
            // options back, decide with the options as they stand.
            if (row.action == RowAction::reset) {
                resetOptionsToDefaults();
                drawPageValues(page);
            } else if (row.action == RowAction::cancel) {
                restoreSavedOptions();
            }
            break;
        } else if (key == KEYCODE_ESC) {
            // On an option row ESC only moves to the decide button; a second ESC there cancels.
            if (row.action == RowAction::option) {
                pos = positionOf(page, RowAction::decide);
                continue;
            }
            restoreSavedOptions();
            break;
        } else if (key == KEYCODE_HELP) {
            openHelpTopic(page.helpTopic);
        } else if (key == KEYCODE_TAB || key == KEYCODE_XFER) {
            closeWindow();
            return other;
        }
    }
    closeWindow();
    return left;
}

} // namespace

int settingsPage1() {
    return runPage(settingsPage(1));
}

int settingsPage2() {
    return runPage(settingsPage(2));
}

void runSettingsScreens() {
    const std::uint16_t filter = settingsState.liveOptions.formatFilter;
    saveOptionsForCancel();
    std::int16_t& screen = settingsState.settingsScreen;
    do {
        if (screen == 1) {
            screen = static_cast<std::int16_t>(settingsPage1());
        }
        // A 2 from page 1 is taken up in the same turn, while a 1 from page 2 needs another turn
        // of the loop.
        if (screen == 2) {
            screen = static_cast<std::int16_t>(settingsPage2());
        }
        redrawStatusLine();
    } while (screen > 0);
    // Leaving page 2 gives -2, which is stored as 2, so the next visit starts there.
    screen = static_cast<std::int16_t>(-screen);
    if (settingsState.liveOptions.formatFilter != filter) {
        settingsState.filterChanged = 1;
    }
}

} // namespace orventa
