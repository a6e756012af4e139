// Attribute bytes become colour pairs: a normal cell is its colour on the
// terminal's background; a reverse cell is black on its colour (the PC-9801
// has no background colour, reverse fills the cell), never the terminal's
// reverse, whose look depends on the terminal's colours.
#include "platform/pc98/renderer.h"

#include "platform/codepage/message_text.h"
#include "platform/pc98/pc98.h"
#include "platform/pc98/size_notice.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace orventa::pc98 {
namespace {

constexpr short PC98_TO_CURSES[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_RED,    COLOR_MAGENTA,
                                     COLOR_GREEN, COLOR_CYAN, COLOR_YELLOW, COLOR_WHITE};

// Pairs 1-7: colour n on the background; 8-15: black on colour n - 8;
// 16: black on the background.
constexpr short PAIR_REVERSE = 8;
constexpr short PAIR_BLACK = 16;

constexpr uint8_t ATTR_VISIBLE = 0x01;
constexpr uint8_t ATTR_BLINK = 0x02;
constexpr uint8_t ATTR_REVERSE = 0x04;
constexpr uint8_t ATTR_UNDERLINE = 0x08;

// Reverse by colour on a terminal without colours, so that the list's rows
// stay apart: a mark (green, cyan) is bold and underlined, the bar (red)
// reverse, the bar on a marked row (magenta) reverse and underlined.
constexpr attr_t MONOCHROME_REVERSE[8] = {A_REVERSE,
                                          A_REVERSE,
                                          A_REVERSE,
                                          A_REVERSE | A_UNDERLINE,
                                          A_BOLD | A_UNDERLINE,
                                          A_BOLD | A_UNDERLINE,
                                          A_REVERSE,
                                          A_REVERSE};

void initColourPairs() {
    if (!has_colors() || start_color() == ERR) {
        return;
    }
    short background = use_default_colors() == OK ? -1 : COLOR_BLACK;
    for (short c = 1; c < 8; ++c) {
        init_pair(c, PC98_TO_CURSES[c], background);
    }
    for (short c = 0; c < 8; ++c) {
        init_pair(static_cast<short>(PAIR_REVERSE + c), COLOR_BLACK, PC98_TO_CURSES[c]);
    }
    init_pair(PAIR_BLACK, COLOR_BLACK, background);
}

struct CursesAttr {
    attr_t attrs;
    short pair;
};

CursesAttr cursesAttrOf(uint8_t attr) {
    if ((attr & ATTR_VISIBLE) == 0) {
        return {A_NORMAL, 0};
    }
    int colour = attr >> 5;
    CursesAttr out{A_NORMAL, static_cast<short>(colour == 0 ? PAIR_BLACK : colour)};
    if ((attr & ATTR_REVERSE) != 0) {
        out.pair = static_cast<short>(PAIR_REVERSE + colour);
        if (!has_colors()) {
            out.attrs |= MONOCHROME_REVERSE[colour];
        }
    }
    if ((attr & ATTR_BLINK) != 0) {
        out.attrs |= A_BLINK;
    }
    if ((attr & ATTR_UNDERLINE) != 0) {
        out.attrs |= A_UNDERLINE;
    }
    return out;
}

bool hasCapability(const char* name) {
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// What tputs gives for the clearing of the screen, gathered without
// allocating: the layer leaves the terminal from signal handlers too.
char clearBytes[64];
size_t clearLength = 0;

int gatherClearByte(int c) {
    if (clearLength < sizeof clearBytes) {
        clearBytes[clearLength++] = static_cast<char>(c);
    }
    return c;
}

// Cursor placing and screen clearing: ncurses starts all the same on a
// terminal that lacks them, and the cells come out as one run of text.
constexpr const char* NEEDED_CAPABILITIES[] = {"cup", "clear"};

// The needed capabilities the terminal lacks ("cup and clear"); empty if none.
std::string missingCapabilities() {
    std::string missing;
    for (const char* name : NEEDED_CAPABILITIES) {
        if (!hasCapability(name)) {
            missing += (missing.empty() ? "" : " and ") + std::string(name);
        }
    }
    return missing;
}

} // namespace

std::unique_ptr<TerminalRenderer> TerminalRenderer::open(const char* termType, std::FILE* out,
                                                         std::FILE* in) {
    SCREEN* terminal = newterm(termType, out, in);
    if (terminal == nullptr) {
        std::fprintf(stderr, "orventa: cannot start the terminal %s\n",
                     termType != nullptr ? codepage::escapedControls(termType).c_str()
                                         : "named by TERM");
        return nullptr;
    }
    set_term(terminal);
    if (std::string missing = missingCapabilities(); !missing.empty()) {
        const char* name = termType != nullptr ? termType : std::getenv("TERM");
        std::fprintf(
            stderr, "orventa: the terminal type %s cannot draw a full screen (it lacks %s)\n",
            codepage::escapedControls(name != nullptr ? name : "").c_str(), missing.c_str());
        endwin();
        delscreen(terminal);
        return nullptr;
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    // ESC is a key of its own here; a short delay is enough to tell it from
    // the start of a terminal's key sequence.
    set_escdelay(25);
    initColourPairs();
    auto renderer = std::unique_ptr<TerminalRenderer>(new TerminalRenderer(terminal, fileno(out)));
    const char* handover = std::getenv(SCREEN_HANDOVER_VARIABLE);
    renderer->keepAlternateScreen_ = handover != nullptr && handover[0] != '\0' &&
                                     hasCapability("smcup") && hasCapability("rmcup");
    return renderer;
}

TerminalRenderer::TerminalRenderer(screen* terminal, int outFd)
    : terminal_(terminal), outFd_(outFd) {}

TerminalRenderer::~TerminalRenderer() {
    leaveTerminal();
    delscreen(terminal_);
}

void TerminalRenderer::leaveTerminal() {
    if (left_) {
        return;
    }
    left_ = true;
    set_term(terminal_);
    if (keepAlternateScreen_) {
        // endwin sends rmcup, the text tigetstr points into: emptied for
        // the call, the terminal stays where the next program draws.
        char* exitAlternate = tigetstr("rmcup");
        const char first = exitAlternate[0];
        exitAlternate[0] = '\0';
        endwin();
        exitAlternate[0] = first;
        noteScreenHandedOver();
        return;
    }
    endwin();
    // Without an alternate screen the program's screen would stay under the
    // shell's prompt: as DOS leaves it, cleared with the cursor at the top.
    if (!hasCapability("smcup")) {
        clearLength = 0;
        tputs(tigetstr("clear"), LINES, gatherClearByte);
        ssize_t ignored = write(outFd_, clearBytes, clearLength);
        static_cast<void>(ignored);
    }
}

void TerminalRenderer::resume() {
    set_term(terminal_);
    // Leaving and drawing again sends every mode of the program anew.
    endwin();
    invalidate();
}

namespace {
volatile sig_atomic_t screenHandedOver = 0;
}

void noteScreenHandedOver() {
    screenHandedOver = 1;
}

void leaveHandedOverScreen() {
    if (screenHandedOver == 0) {
        return;
    }
    screenHandedOver = 0;
    int error = 0;
    TERMINAL* before = cur_term;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        return;
    }
    TERMINAL* own = cur_term;
    if (hasCapability("rmcup")) {
        putp(tigetstr("rmcup"));
        std::fflush(stdout);
    }
    set_curterm(before);
    del_curterm(own);
}

bool TerminalRenderer::tooSmall() const {
    set_term(terminal_);
    return LINES < VRAM_ROWS || COLS < VRAM_COLUMNS;
}

void TerminalRenderer::invalidate() {
    sentValid_ = false;
    noticeShown_ = false;
    set_term(terminal_);
    clearok(curscr, TRUE);
}

// ncurses learns of a resize only inside getch or refresh, and the notice of
// a small terminal is shown once without a refresh: a screen presented
// without reading keys (a song playing, a walk) would keep the notice after
// the terminal grew again. The size is taken from the terminal itself.
void TerminalRenderer::followTerminalSize() {
    winsize size{};
    if (ioctl(outFd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return;
    }
    if (size.ws_row != LINES || size.ws_col != COLS) {
        resizeterm(size.ws_row, size.ws_col);
        invalidate();
    }
}

void TerminalRenderer::present(const TextVram& vram, int cursorOffset, bool cursorShown) {
    set_term(terminal_);
    followTerminalSize();
    cellsSent_ = 0;
    if (tooSmall()) {
        showSizeNotice();
        return;
    }
    noticeShown_ = false;
    buildScreenImage(vram, true, image_);
    for (int i = 0; i < VRAM_CELLS; ++i) {
        if (image_[i].continuation) {
            continue;
        }
        bool changed = !sentValid_ || !(image_[i] == sent_[i]);
        bool rightChanged = (i + 1) % VRAM_COLUMNS != 0 && image_[i + 1].continuation &&
                            (!sentValid_ || !(image_[i + 1] == sent_[i + 1]));
        if (changed || rightChanged) {
            drawCell(i);
        }
    }
    sent_ = image_;
    sentValid_ = true;
    placeCursor(cursorOffset, cursorShown);
    refresh();
}

void TerminalRenderer::drawCell(int index) {
    const TermCell& cell = image_[index];
    int y = index / VRAM_COLUMNS;
    int x = index % VRAM_COLUMNS;
    CursesAttr attr = cursesAttrOf(cell.attr);
    wchar_t text[3] = {static_cast<wchar_t>(cell.glyph.base), static_cast<wchar_t>(cell.glyph.mark),
                       0};
    cchar_t cc;
    setcchar(&cc, text, attr.attrs, attr.pair, nullptr);
    mvadd_wch(y, x, &cc);
    ++cellsSent_;
    bool wide = x + 1 < VRAM_COLUMNS && image_[index + 1].continuation;
    // Our width table and the terminal's may disagree on a glyph; a blank
    // keeps the next column in place either way.
    if (wide && wcwidth(static_cast<wchar_t>(cell.glyph.base)) != 2) {
        wchar_t blank[2] = {L' ', 0};
        setcchar(&cc, blank, attr.attrs, attr.pair, nullptr);
        mvadd_wch(y, x + 1, &cc);
    }
}

void TerminalRenderer::showSizeNotice() {
    if (noticeShown_) {
        return;
    }
    noticeShown_ = true;
    sentValid_ = false;
    erase();
    attrset(A_NORMAL);
    std::vector<std::string> notice = sizeNotice(COLS, LINES);
    for (size_t y = 0; y < notice.size(); ++y) {
        mvaddstr(static_cast<int>(y), 0, notice[y].c_str());
    }
    curs_set(0);
    refresh();
}

void TerminalRenderer::placeCursor(int cursorOffset, bool cursorShown) {
    int cell = cursorOffset / 2;
    if (!cursorShown || cell < 0 || cell >= VRAM_CELLS) {
        curs_set(0);
        leaveok(stdscr, TRUE);
        return;
    }
    leaveok(stdscr, FALSE);
    curs_set(1);
    move(cell / VRAM_COLUMNS, cell % VRAM_COLUMNS);
}

} // namespace orventa::pc98
