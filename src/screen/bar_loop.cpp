// The bar loop that menus and dialogs share.
#include "screen/bar_loop.h"

#include "screen/help_hook.h"
#include "screen/text_screen.h"

namespace orventa {

namespace {

// Adding count first keeps the remainder from going negative: with 5 places, -1 gives 4 and 5
// gives 0.
int wrapped(int place, int count) {
    return (place + count) % count;
}

// The place a cursor key leaves the bar on, or nothing when the key is no
// move of this loop.
std::optional<int> movedPlace(const BarLoop& loop, KeyCode key, int place) {
    const bool vertical = loop.moves == BarMoves::upDownWrapping;
    const bool horizontal =
        loop.moves == BarMoves::leftRightWrapping || loop.moves == BarMoves::leftRightStopping;
    int step = 0;
    if ((vertical && key == KEYCODE_UP) || (horizontal && key == KEYCODE_LEFT)) {
        step = -1;
    } else if ((vertical && key == KEYCODE_DOWN) || (horizontal && key == KEYCODE_RIGHT)) {
        step = 1;
    } else {
        // With byCallerKeys neither direction is set, so even the cursor keys end here and go on
        // to otherKey.
        return std::nullopt;
    }
    if (loop.moves == BarMoves::leftRightStopping) {
        const int next = place + step;
        // At either end the unchanged place is returned, not nothing, so the key counts as a move
        // and does not reach otherKey.
        return next >= 0 && next < loop.count ? next : place;
    }
    return wrapped(place + step, loop.count);
}

} // namespace

DialogChoice runBarLoop(const BarLoop& loop) {
    if (loop.count <= 0) {
        return std::nullopt;
    }
    int place = loop.start;
    for (;;) {
        loop.paint(place, true);
        const KeyCode key = readKey();
        // The bar comes off before the key is looked at, so every way out of the loop leaves the
        // row unhighlighted.
        loop.paint(place, false);
        if (key == KEYCODE_RETURN) {
            return place;
        }
        if (key == KEYCODE_ESC) {
            return std::nullopt;
        }
        if (key == KEYCODE_HELP) {
            openHelpTopic(loop.helpTopic);
        } else if (const std::optional<int> moved = movedPlace(loop, key, place)) {
            place = *moved;
        } else if (loop.otherKey) {
            // The result replaces the place as it stands, so a callback that ignores the key has
            // to return the place it was given.
            place = loop.otherKey(key, place);
        }
    }
}

} // namespace orventa
