// The terminal backend: the renderer on the controlling terminal and the key
// loop over it. ncurses would install handlers of its own for the signals the
// layer answers for; they are put back at once, except its resize handler.
// A stop from outside (SIGSTOP) gives the terminal to whatever runs next, in
// its own modes: on SIGCONT the program takes it back and repaints it all.
#include "platform/pc98/terminal.h"

#include "contract/exit_codes.h"
#include "platform/pc98/alt_chords.h"
#include "platform/pc98/layer_state.h"
#include "platform/pc98/renderer.h"
#include "platform/pc98/terminal_keys.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace orventa::pc98 {
namespace {

constexpr int LEFT_ALONE[] = {SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP};
constexpr int LEFT_ALONE_COUNT = sizeof LEFT_ALONE / sizeof LEFT_ALONE[0];

// Ctrl-L, which no PC-9801 key gives: the layer's own key to draw the whole
// screen again after something else wrote on the terminal.
constexpr char32_t REPAINT_CHARACTER = 0x0C;

struct TerminalBackend {
    std::unique_ptr<TerminalRenderer> renderer;
    TypedUtf8 typed;
    AltChordFilter chords;
    // Whether more input was there when the last key was read.
    bool lastKeyHadCompany = false;
    struct sigaction savedResize {};
    struct sigaction savedContinue {};
    volatile std::sig_atomic_t continued = 0;
};

TerminalBackend terminalBackend;

// Glyphs go out as UTF-8 whatever the user's locale says about the rest.
void useUtf8Characters() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

[[noreturn]] void terminalLost() {
    restoreMachine();
    std::fprintf(stderr, "orventa: the terminal has gone\n");
    std::exit(exitValue(ExitCode::TerminalGone));
}

void onContinue(int) {
    terminalBackend.continued = 1;
}

void catchContinue() {
    struct sigaction catcher {};
    catcher.sa_handler = onContinue;
    catcher.sa_flags = SA_RESTART;
    sigemptyset(&catcher.sa_mask);
    terminalBackend.continued = 0;
    sigaction(SIGCONT, &catcher, &terminalBackend.savedContinue);
}

// Back from a stop: the program's terminal modes and the whole screen again.
void takeTerminalBack() {
    if (terminalBackend.continued == 0) {
        return;
    }
    terminalBackend.continued = 0;
    terminalBackend.renderer->resume();
    presentTerminal();
}

int bytesWaiting() {
    int count = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &count) == 0 ? count : 0;
}

// A key ncurses reports, and whether more input was already there when it
// was read: that tells a terminal's Alt chord from ESC typed on its own.
struct CursesKey {
    int key;
    bool company;
};

// ncurses reads the terminal a byte at a time, so the bytes waiting just
// before a key is read are that key and the rest of its burst. wait false:
// ERR when nothing is there now.
CursesKey readCursesKey(bool wait) {
    for (;;) {
        takeTerminalBack();
        int waiting = bytesWaiting();
        if (waiting == 0) {
            // What ncurses read ahead after an ESC, or a resize it reports.
            nodelay(stdscr, TRUE);
            int key = getch();
            nodelay(stdscr, FALSE);
            if (key != ERR || !wait) {
                return {key, true};
            }
            pollfd input{STDIN_FILENO, POLLIN, 0};
            if (poll(&input, 1, -1) < 0) {
                if (errno != EINTR) {
                    terminalLost();
                }
                continue;
            }
            waiting = bytesWaiting();
        }
        // A read at end of file leaves errno alone; a stale EINTR would spin.
        errno = 0;
        int key = getch();
        if (key != ERR) {
            return {key, waiting >= 2};
        }
        if (errno != EINTR) {
            terminalLost();
        }
    }
}

// The next key with Alt chords taken out.
int nextCursesKey() {
    for (;;) {
        if (std::optional<int> key = terminalBackend.chords.take()) {
            return *key;
        }
        CursesKey read = readCursesKey(!terminalBackend.chords.holdsEscape());
        if (read.key == ERR) {
            terminalBackend.chords.idle();
            continue;
        }
        terminalBackend.chords.feed(read.key, terminalBackend.lastKeyHadCompany);
        terminalBackend.lastKeyHadCompany = read.company;
    }
}

} // namespace

int startTerminal() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        std::fprintf(stderr, "orventa: needs a terminal (or ORVENTA_SCREEN=headless)\n");
        return -1;
    }
    useUtf8Characters();
    struct sigaction before[LEFT_ALONE_COUNT];
    for (int i = 0; i < LEFT_ALONE_COUNT; ++i) {
        sigaction(LEFT_ALONE[i], nullptr, &before[i]);
    }
    sigaction(SIGWINCH, nullptr, &terminalBackend.savedResize);
    terminalBackend.renderer = TerminalRenderer::open(nullptr, stdout, stdin);
    for (int i = 0; i < LEFT_ALONE_COUNT; ++i) {
        sigaction(LEFT_ALONE[i], &before[i], nullptr);
    }
    if (!terminalBackend.renderer) {
        sigaction(SIGWINCH, &terminalBackend.savedResize, nullptr);
        return -1;
    }
    defineKeypadKeys();
    catchContinue();
    terminalBackend.typed = TypedUtf8{};
    terminalBackend.chords = AltChordFilter{};
    layerState.backend = Backend::Terminal;
    return 0;
}

void stopTerminal() {
    if (!terminalBackend.renderer) {
        return;
    }
    if (layerState.leavingBySignal != 0) {
        // Freeing from a signal handler could meet a half-done allocation.
        terminalBackend.renderer.release()->leaveTerminal();
    } else {
        terminalBackend.renderer.reset();
    }
    sigaction(SIGWINCH, &terminalBackend.savedResize, nullptr);
    sigaction(SIGCONT, &terminalBackend.savedContinue, nullptr);
}

void presentTerminal() {
    takeTerminalBack();
    terminalBackend.renderer->setShortTerminalRow(layerState.shortTerminalRow);
    terminalBackend.renderer->present(layerState.vram, layerState.cursorOffset,
                                      layerState.cursorShown);
}

KeyPress readTerminalKey() {
    for (;;) {
        int ch = nextCursesKey();
        std::optional<char32_t> typed;
        if (ch <= 0xFF) {
            typed = terminalBackend.typed.feed(static_cast<uint8_t>(ch));
        }
        if (ch == KEY_RESIZE || typed == REPAINT_CHARACTER) {
            terminalBackend.renderer->invalidate();
            presentTerminal();
            continue;
        }
        // Keys still count while the notice of a small terminal hides the
        // screen: it tells how to quit, and that has to work.
        std::optional<KeyPress> press;
        if (ch > 0xFF) {
            press = terminalKeyPress(true, static_cast<uint32_t>(ch));
        } else if (typed) {
            press = terminalKeyPress(false, *typed);
            // A character with no Shift-JIS form (an emoji, most of
            // Unicode) cannot reach the system; the bell tells it was
            // refused rather than lost.
            if (!press && *typed >= 0x80) {
                terminalBackend.renderer->ringBell();
            }
        }
        if (press) {
            return *press;
        }
    }
}

} // namespace orventa::pc98
