// What a menu or dialog ends with: the place chosen with RETURN, or nothing
// when it was cancelled (ESC, or a window that could not open).
#pragma once

#include <optional>

namespace orventa {

using DialogChoice = std::optional<int>;

} // namespace orventa
