// The main list loop: one key at a time, looked up in the list's key table
// and handed to the operation bound to it, until the quit is confirmed. The
// play command ends the program from inside the loop.
#pragma once

#include <cstdint>

namespace orventa {

// Returns when the user confirmed the quit question; listTop and listRow are
// the restored cursor (replaced by 0 and 0 when they do not fit the list).
// Pass listView.listTop and listView.listRow: the display mode key redraws
// the page from there.
void mainListLoop(int& listTop, int& listRow);

// The quit question: 27 when the user chose to quit, 0 to stay.
int confirmQuit();

} // namespace orventa
