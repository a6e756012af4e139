// The two settings pages: every field of liveOptions on one row each, with
// the dialog of the row under the highlight on RETURN, TAB or XFER to the
// other page, and the buttons that reset, keep or cancel the visit.
#pragma once

namespace orventa {

// The visit from the main list: saves the options for cancel, runs the pages
// from settingsScreen on until one is left, remembers the page left in
// settingsScreen and sets filterChanged when formatFilter is not what it was.
void runSettingsScreens();

// Result of a page: the other page's number after TAB, or its own number
// negated when the visit ends.
int settingsPage1();
int settingsPage2();

} // namespace orventa
