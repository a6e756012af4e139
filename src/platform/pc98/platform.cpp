// Start and every way out of the layer. All exits, normal or not, meet in
// restoreMachine, so the terminal and the signal dispositions come back the
// same way whatever ends the program.
#include "platform/pc98/layer_state.h"
#include "platform/pc98/terminal.h"

#include <cstdlib>
#include <string_view>

namespace orventa::pc98 {
namespace {

bool atexitRegistered = false;

void onExitSignal(int sig) {
    layerState.leavingBySignal = 1;
    restoreMachine();
    signal(sig, SIG_DFL);
    raise(sig);
}

// A signal the parent ignores (nohup) stays ignored.
void catchExitSignals() {
    if (layerState.exitSignalsCaught) {
        return;
    }
    struct sigaction catcher {};
    catcher.sa_handler = onExitSignal;
    sigemptyset(&catcher.sa_mask);
    for (int i = 0; i < EXIT_COUNT; ++i) {
        sigaction(EXIT_SIGNALS[i], nullptr, &layerState.savedExit[i]);
        if (layerState.savedExit[i].sa_handler != SIG_IGN) {
            sigaction(EXIT_SIGNALS[i], &catcher, nullptr);
        }
    }
    layerState.exitSignalsCaught = true;
}

void releaseExitSignals() {
    if (!layerState.exitSignalsCaught) {
        return;
    }
    for (int i = 0; i < EXIT_COUNT; ++i) {
        sigaction(EXIT_SIGNALS[i], &layerState.savedExit[i], nullptr);
    }
    layerState.exitSignalsCaught = false;
}

void restoreAtExit() {
    restoreMachine();
}

} // namespace

int startPlatform() {
    if (layerState.backend != Backend::None) {
        return 0;
    }
    const char* screen = std::getenv("ORVENTA_SCREEN");
    bool headless = screen != nullptr && std::string_view(screen) == "headless";
    if ((headless ? startHeadlessFromEnvironment() : startTerminal()) != 0) {
        return -1;
    }
    catchExitSignals();
    if (!atexitRegistered) {
        std::atexit(restoreAtExit);
        atexitRegistered = true;
    }
    return 0;
}

void stopPlatform() {
    restoreMachine();
}

void restoreMachine() {
    if (layerState.backend == Backend::Terminal) {
        stopTerminal();
    }
    layerState.backend = Backend::None;
    unhookInterrupts();
    releaseExitSignals();
}

void resetLayerState() {
    restoreMachine();
    layerState = LayerState{};
}

} // namespace orventa::pc98
