// The layer's global state, one instance: the VRAM, the CRT and console
// flags, the pending key presses and the signal dispositions to give back.
// Private to the layer; tests of the layer reset it through resetLayerState.
#pragma once

#include "platform/pc98/key_map.h"
#include "platform/pc98/pc98.h"

#include <csignal>
#include <deque>
#include <string>

namespace orventa::pc98 {

enum class Backend { None, Headless, Terminal };

// The signals whose dispositions the layer changes and gives back.
constexpr int HOOKED_SIGNALS[] = {SIGINT, SIGQUIT, SIGTSTP};
// Signals whose default action ends the program, beside the real-time ones
// (SIGRTMIN to SIGRTMAX, which are no constants): the terminal must come back
// after each of them all the same. A fault strikes again at its instruction
// once the handler returns; every other one is raised again.
constexpr int FAULT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int ENDING_SIGNALS[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM,   SIGABRT, SIGTRAP,
                                  SIGSYS,  SIGUSR1,   SIGUSR2, SIGPIPE,   SIGALRM, SIGXCPU,
                                  SIGXFSZ, SIGVTALRM, SIGPROF, SIGSTKFLT, SIGPWR,  SIGIO};
constexpr int HOOKED_COUNT = sizeof HOOKED_SIGNALS / sizeof HOOKED_SIGNALS[0];

// Blank white cells, the screen DOS leaves behind.
constexpr TextVram blankVram() {
    TextVram vram{};
    for (int i = 0; i < VRAM_CELLS; ++i) {
        vram.chars[i] = 0x20;
        vram.attrs[i] = 0xE1;
    }
    return vram;
}

struct LayerState {
    TextVram vram = blankVram();
    Backend backend = Backend::None;
    int cursorOffset = 0;
    bool cursorShown = true;
    bool functionKeyRowShown = true;
    int shortTerminalRow = VRAM_ROWS; // setShortTerminalRow
    std::deque<KeyPress> keys;
    std::string pendingConsoleBytes;
    bool interruptsHooked = false;
    struct sigaction savedHooked[HOOKED_COUNT];
    bool exitSignalsCaught = false;
    // By signal number: whether the layer catches it, and what it replaced.
    bool exitCaught[NSIG] = {};
    struct sigaction savedExit[NSIG];
    // Set by the exit signal handlers: the clean-up then only gives the
    // terminal back and frees nothing, as the program was stopped anywhere.
    volatile std::sig_atomic_t leavingBySignal = 0;
};

extern LayerState layerState;

// Back to the state before any start: used by the layer's own tests.
void resetLayerState();

// The one clean-up of every way out (stopPlatform, the end of the key
// script, atexit, every signal that ends the program): terminal given back,
// interrupts unhooked, signal dispositions restored. Safe to call more than
// once.
void restoreMachine();

// The next key press from the backend, after presenting the VRAM.
KeyPress nextKeyPress();

// The headless backend from ORVENTA_KEYS; 0, or -1 with a message.
int startHeadlessFromEnvironment();

// The key script is used up while the program waits for a key: the screen
// goes to ORVENTA_DUMP, then the clean-up of every exit and the exit with
// ScriptsUsedUp (DumpNotWritten when the dump failed).
[[noreturn]] void endOfKeyScript();

} // namespace orventa::pc98
