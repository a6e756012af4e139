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

bool isFault(int sig) {
    for (int fault : FAULT_SIGNALS) {
        if (sig == fault) {
            return true;
        }
    }
    return false;
}

// The dispositions from before the start are back when this returns: a fault
// the processor raised strikes again at its instruction, and every other
// signal (a fault sent by kill too) is raised again, now reaching them.
void onExitSignal(int sig, siginfo_t* info, void*) {
    layerState.leavingBySignal = 1;
    restoreMachine();
    if (!isFault(sig) || info == nullptr || info->si_code <= 0) {
        raise(sig);
    }
}

// A signal the parent ignores (nohup) stays ignored.
void catchExitSignal(int sig) {
    struct sigaction catcher {};
    catcher.sa_sigaction = onExitSignal;
    catcher.sa_flags = SA_SIGINFO;
    // A second signal waits until the first has given the terminal back.
    sigfillset(&catcher.sa_mask);
    sigaction(sig, nullptr, &layerState.savedExit[sig]);
    if (layerState.savedExit[sig].sa_handler != SIG_IGN) {
        sigaction(sig, &catcher, nullptr);
        layerState.exitCaught[sig] = true;
    }
}

void catchExitSignals() {
    if (layerState.exitSignalsCaught) {
        return;
    }
    for (int sig : FAULT_SIGNALS) {
        catchExitSignal(sig);
    }
    for (int sig : ENDING_SIGNALS) {
        catchExitSignal(sig);
    }
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
        catchExitSignal(sig);
    }
    layerState.exitSignalsCaught = true;
}

void releaseExitSignals() {
    if (!layerState.exitSignalsCaught) {
        return;
    }
    for (int sig = 1; sig < NSIG; ++sig) {
        if (layerState.exitCaught[sig]) {
            sigaction(sig, &layerState.savedExit[sig], nullptr);
            layerState.exitCaught[sig] = false;
        }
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
