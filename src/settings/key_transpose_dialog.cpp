// The key slider: 29 two-cell steps for -14 ... +14 on row 11.
#include "platform/codepage/codepage.h"
#include "screen/bar_loop.h"
#include "screen/fields.h"
#include "screen/help_topics.h"
#include "settings/option_dialogs.h"
#include "settings/player_options.h"

namespace orventa {

// Picks a key shift with a bar that moves over a row of numbers. The bar counts places from 0 to
// 28 while the option holds -14 to +14, so KEY_LOWEST is subtracted on the way in and added on the
// way out. A cancelled dialog stores nothing.
constexpr int KEY_LOWEST = -14;
constexpr int KEY_STEPS = 29;

void keyTransposeDialog() {
    if (openWindow(11, 10, 70, 12, FRAME_BAR, ATTR_MAGENTA_REV, ATTR_CYAN, ATTR_MAGENTA_REV,
                   ATTR_MAGENTA_REV, codepage::sjis("音程を下げる  ←↓→  音程を上げる"),
                   codepage::sjis("←→：カーソル移動   改行：決定   ＥＳＣ：中止")) != 0) {
        return;
    }
    // The magnitude of each step, not its sign.
    printAt(12, 11, "1413121110 9 8 7 6 5 4 3 2 1 0 1 2 3 4 5 6 7 8 91011121314");
    const DialogChoice chosen =
        runBarLoop({.count = KEY_STEPS,
                    .start = slotValue(settingsState.liveOptions, slot::keyTranspose) - KEY_LOWEST,
                    .moves = BarMoves::leftRightStopping,
                    .helpTopic = help_topic::keyTranspose,
                    .paint = [](int n, bool on) {
                        // Step n covers columns 2n + 12 and 2n + 13: a stored +3 is step 17,
                        // columns 46-47, over the right-hand 3.
                        fillAttrRow(2 * n + 12, 2 * n + 13, 11, on ? ATTR_RED_REV : ATTR_CYAN);
                    }});
    closeWindow();
    if (chosen) {
        settingsState.liveOptions.slots[slot::keyTranspose] =
            static_cast<std::int16_t>(*chosen + KEY_LOWEST);
    }
}

} // namespace orventa
