// The terminal backend. The ncurses renderer lands in the next step; until
// then only the headless backend starts.
#include "platform/pc98/terminal.h"

#include <cstdio>

namespace orventa::pc98 {

int startTerminal() {
    std::fprintf(stderr,
                 "orventa: the terminal backend is not built yet; use ORVENTA_SCREEN=headless\n");
    return -1;
}

void stopTerminal() {}

void presentTerminal() {}

KeyPress readTerminalKey() {
    return {};
}

} // namespace orventa::pc98
