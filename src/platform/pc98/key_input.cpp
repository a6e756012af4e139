// The keyboard BIOS and the DOS console byte input over whichever backend
// runs. Both present the VRAM before they wait, as the screen is otherwise
// never shown.
#include "platform/pc98/layer_state.h"
#include "platform/pc98/terminal.h"

#include <utility>

namespace orventa::pc98 {

void presentVram() {
    if (layerState.backend == Backend::Terminal) {
        presentTerminal();
    }
}

KeyPress nextKeyPress() {
    presentVram();
    if (layerState.backend == Backend::Terminal) {
        return readTerminalKey();
    }
    if (layerState.keys.empty()) {
        endOfKeyScript();
    }
    KeyPress press = std::move(layerState.keys.front());
    layerState.keys.pop_front();
    return press;
}

uint16_t readKeyCode() {
    for (;;) {
        KeyPress press = nextKeyPress();
        if (press.keyCode != 0) {
            return press.keyCode;
        }
    }
}

uint8_t readConsoleByte() {
    std::string& pending = layerState.pendingConsoleBytes;
    while (pending.empty()) {
        pending = nextKeyPress().consoleBytes;
    }
    auto byte = static_cast<uint8_t>(pending.front());
    pending.erase(0, 1);
    return byte;
}

} // namespace orventa::pc98
