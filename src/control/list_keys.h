// The list's key bindings as one table: the keys of a command, whether it
// needs songs in the list, and its action. An action works on the cursor of
// listView and returns what the main loop must do after it.
#pragma once

#include "listview/list_reactions.h"
#include "screen/keys.h"

#include <array>

namespace orventa {

struct ListKeyBinding {
    std::array<KeyCode, 4> keys; // unused places hold 0
    bool needsSongs;
    ListReactions (*action)();
};

// The binding of the key, or nullptr: such keys do nothing.
const ListKeyBinding* findListKeyBinding(KeyCode key);

} // namespace orventa
