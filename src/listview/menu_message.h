// The key line that the list's menus share (internal to the list view).
#pragma once

#include <string>

namespace orventa {

// "↑↓：カーソル移動   改行：決定   ＥＳＣ：中止" in Shift-JIS.
const std::string& menuMessage();

} // namespace orventa
