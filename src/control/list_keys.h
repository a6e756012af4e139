// The list's key bindings as one table: the keys of a command, whether it
// needs songs in the list, and its action on the list cursor.
#pragma once

#include "screen/text_screen.h"

#include <array>

namespace orventa {

// An action's result: LOOP_GO_ON, or LOOP_QUIT when the quit was confirmed.
constexpr int LOOP_GO_ON = 0;
constexpr int LOOP_QUIT = 27;

struct ListKeyBinding {
    std::array<KeyCode, 4> keys; // unused places hold 0
    bool needsSongs;
    int (*action)(int& listTop, int& listRow);
};

// The binding of the key, or nullptr: such keys do nothing.
const ListKeyBinding* findListKeyBinding(KeyCode key);

} // namespace orventa
