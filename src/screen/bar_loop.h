// The key loop of every menu and dialog with a highlight: the bar painted on
// its place, a key read, the bar taken off, the place moved, HELP on the
// dialog's topic, until RETURN or ESC. Places are indexes from 0; where one
// lies on the screen and how its bar looks is the caller's paint, so the loop
// works in no coordinates at all.
#pragma once

#include "screen/dialog_choice.h"
#include "screen/keys.h"

#include <functional>

namespace orventa {

// The cursor keys that move the bar, and what they do at the ends.
enum class BarMoves {
    upDownWrapping,    // up and down; past the last place to the first and back
    leftRightWrapping, // the same with left and right
    leftRightStopping, // left and right, never past the first or the last place
    byCallerKeys,      // no key of its own: otherKey moves the bar
};

struct BarLoop {
    int count = 0; // places 0 .. count - 1
    int start = 0; // the place the bar starts on
    BarMoves moves = BarMoves::upDownWrapping;
    int helpTopic = 0;
    // The bar on (before each key is read) or off (after it) at the place.
    std::function<void(int place, bool on)> paint = nullptr;
    // Every key that is no move, HELP, RETURN or ESC, after the bar is off:
    // what the caller does with it, and the place the bar goes to. None: such
    // keys are ignored.
    std::function<int(KeyCode key, int place)> otherKey = nullptr;
};

// Runs the loop. The place after RETURN, nothing after ESC; nothing at once,
// with no key read, when there are no places.
DialogChoice runBarLoop(const BarLoop& loop);

} // namespace orventa
