// The interrupt hooks in their Linux form: Ctrl-C (SIGINT), the stop key
// (SIGQUIT, SIGTSTP) do nothing between hook and unhook.
#include "platform/pc98/layer_state.h"

namespace orventa::pc98 {

void hookInterrupts() {
    if (layerState.interruptsHooked) {
        return;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int i = 0; i < HOOKED_COUNT; ++i) {
        sigaction(HOOKED_SIGNALS[i], &ignore, &layerState.savedHooked[i]);
    }
    layerState.interruptsHooked = true;
}

void unhookInterrupts() {
    if (!layerState.interruptsHooked) {
        return;
    }
    for (int i = 0; i < HOOKED_COUNT; ++i) {
        sigaction(HOOKED_SIGNALS[i], &layerState.savedHooked[i], nullptr);
    }
    layerState.interruptsHooked = false;
}

} // namespace orventa::pc98
