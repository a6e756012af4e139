// The terminal backend: ncursesw on the controlling terminal, the renderer
// for output and the terminal key map for input.
#pragma once

#include "platform/pc98/key_map.h"

namespace orventa::pc98 {

// 0, or -1 with a message on stderr when there is no usable terminal.
int startTerminal();
void stopTerminal();
void presentTerminal();
// Waits for the next key that means something to the PC-9801 side.
KeyPress readTerminalKey();

} // namespace orventa::pc98
