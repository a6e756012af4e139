// How menus, editors and the dialogs above the screen reach the registered help
// viewer.
#pragma once

namespace orventa {

// Calls the registered viewer on the topic; does nothing when none is. The
// caller's attribute and cursor survive, since the viewer's window leaves its
// own.
void openHelpTopic(int topic);

} // namespace orventa
