// Attribute bytes become colour pairs and video attributes by the rules of
// cell_colours.h, chosen by what the terminal can do.
#include "platform/pc98/renderer.h"

#include "platform/codepage/message_text.h"
#include "platform/pc98/cell_colours.h"
#include "platform/pc98/pc98.h"
#include "platform/pc98/size_notice.h"

#include <algorithm>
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

// The colour rules of the terminal in use and the pair of every colour
// combination they give, made once when the terminal starts.
struct ColourPairs {
    ColourRules rules = ColourRules::monochrome;
    short pairOf[9][9] = {}; // [foreground + 1][background + 1]
};
ColourPairs colourPairs;

void initColourPairs() {
    colourPairs = ColourPairs{};
    if (!has_colors() || start_color() == ERR) {
        return;
    }
    colourPairs.rules =
        use_default_colors() == OK ? ColourRules::defaultColours : ColourRules::eightColours;
    // The terminal's own colours get a pair of their own too: ncurses sends
    // a reset of every attribute (sgr0) on top of the colour change for each
    // return to pair 0, where another pair costs the colour change alone.
    // That pair comes last, so that a terminal of few pairs loses only the
    // saving; without default colours it cannot be made, and pair 0 serves.
    short next = 1;
    for (bool terminalDefaults : {false, true}) {
        for (int attr = 0; attr < 256; ++attr) {
            CellLook look = cellLookOf(static_cast<uint8_t>(attr), colourPairs.rules);
            short& pair = colourPairs.pairOf[look.foreground + 1][look.background + 1];
            bool isDefault = look.foreground == DEFAULT_COLOUR && look.background == DEFAULT_COLOUR;
            if (isDefault == terminalDefaults && pair == 0 && next < COLOR_PAIRS &&
                init_pair(next, look.foreground, look.background) == OK) {
                pair = next++;
            }
        }
    }
}

struct CursesAttr {
    attr_t attrs;
    short pair;
};

CursesAttr cursesAttrOf(uint8_t attr) {
    CellLook look = cellLookOf(attr, colourPairs.rules);
    CursesAttr out{A_NORMAL, colourPairs.pairOf[look.foreground + 1][look.background + 1]};
    if (look.reverse) {
        out.attrs |= A_REVERSE;
    }
    if (look.bold) {
        out.attrs |= A_BOLD;
    }
    if (look.blink) {
        out.attrs |= A_BLINK;
    }
    if (look.underline) {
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

// A type every terminal emulator of today understands, named to a user whose
// TERM cannot draw a full screen (dumb, as editors' shells set it).
constexpr const char* SUGGESTED_TERMINAL_TYPE = "xterm-256color";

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
        std::fprintf(stderr,
                     "orventa: the terminal type %s cannot draw a full screen (it lacks %s); "
                     "run it with TERM=%s or your terminal's own type\n",
                     codepage::escapedControls(name != nullptr ? name : "").c_str(),
                     missing.c_str(), SUGGESTED_TERMINAL_TYPE);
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
    renderer->handedTo_ = getppid();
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
    if (keepAlternateScreen_ && getppid() == handedTo_) {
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
    return LINES < MIN_TERMINAL_ROWS || COLS < VRAM_COLUMNS;
}

bool TerminalRenderer::shortTerminal() const {
    return LINES < VRAM_ROWS;
}

// The row shown last takes image row 24; image row 25 stays blank and is
// never drawn, so a change of the row shown redraws one terminal row.
void TerminalRenderer::placeShortTerminalRow() {
    if (!shortTerminal()) {
        return;
    }
    constexpr int LAST = (VRAM_ROWS - 2) * VRAM_COLUMNS;
    constexpr int HIDDEN = (VRAM_ROWS - 1) * VRAM_COLUMNS;
    if (shortTerminalRow_ == VRAM_ROWS) {
        std::copy_n(image_.begin() + HIDDEN, VRAM_COLUMNS, image_.begin() + LAST);
    }
    std::fill_n(image_.begin() + HIDDEN, VRAM_COLUMNS, TermCell{});
}

void TerminalRenderer::ringBell() {
    set_term(terminal_);
    beep();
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
    placeShortTerminalRow();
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
    if (y >= LINES) {
        return;
    }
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
    if (shortTerminal() && cell / VRAM_COLUMNS >= VRAM_ROWS - 2) {
        // On the row shown last, or on the row left out.
        cell = cell / VRAM_COLUMNS + 1 == shortTerminalRow_
                   ? (VRAM_ROWS - 2) * VRAM_COLUMNS + cell % VRAM_COLUMNS
                   : -1;
    }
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
