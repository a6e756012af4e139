// The item texts of the list's menus (internal to the list view).
#pragma once

#include "platform/codepage/codepage.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orventa {

// The Shift-JIS texts of a menu's table, whose rows hold their text in
// UTF-8 as utf8Text.
template <typename Item, std::size_t N>
std::vector<std::string> menuItemTexts(const Item (&items)[N]) {
    std::vector<std::string> texts;
    for (const Item& item : items) {
        texts.push_back(codepage::sjis(item.utf8Text));
    }
    return texts;
}

} // namespace orventa
