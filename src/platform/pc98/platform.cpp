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

// The dispositions from before the start are back when this returns: a real
// fault strikes again and a sent signal is raised again, now reaching them.
void onFatalSignal(int sig, siginfo_t* info, void*) {
    layerState.leavingBySignal = 1;
    restoreMachine();
    if (info == nullptr || info->si_code <= 0) {
        raise(sig);
    }
}

// A signal the parent ignores (nohup) stays ignored.
void catchExitSignals() {
    if (layerState.exitSignalsCaught) {
        return;
    }
    for (int i = 0; i < EXIT_COUNT; ++i) {
        struct sigaction catcher {};
        if (i < FIRST_FATAL_SIGNAL) {
            catcher.sa_handler = onExitSignal;
        } else {
            catcher.sa_sigaction = onFatalSignal;
            catcher.sa_flags = SA_SIGINFO;
        }
        sigemptyset(&catcher.sa_mask);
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
