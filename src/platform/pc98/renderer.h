// The terminal renderer: draws the VRAM through ncursesw, each VRAM cell at
// its own terminal cell (on a terminal of 24 rows, one of the last two rows
// goes on the last terminal row), and sends only the cells whose terminal
// form changed since the last present. Works on any output stream a terminal type can be
// written to (the controlling terminal, a pty, or a file for measuring).
#pragma once

#include "platform/pc98/glyphs.h"
#include "platform/pc98/pc98.h"

#include <cstdio>
#include <memory>
#include <sys/types.h>

struct screen;

namespace orventa::pc98 {

class TerminalRenderer {
  public:
    // Takes over the terminal on out and in; termType nullptr means $TERM.
    // nullptr (and a message on stderr) when ncurses cannot start on it or
    // the terminal cannot place the cursor or clear the screen.
    static std::unique_ptr<TerminalRenderer> open(const char* termType, std::FILE* out,
                                                  std::FILE* in);
    ~TerminalRenderer();
    TerminalRenderer(const TerminalRenderer&) = delete;
    TerminalRenderer& operator=(const TerminalRenderer&) = delete;

    // cursorOffset is the BIOS byte offset of the hardware cursor.
    void present(const TextVram& vram, int cursorOffset, bool cursorShown);
    // The next present redraws every cell (after a resize or for a repaint).
    void invalidate();
    // Whether the terminal is below 80 x 24 and shows the notice instead;
    // presents go on filling nothing but the notice until it grows.
    bool tooSmall() const;
    // Which VRAM row (24 or 25) a terminal of 24 rows shows on its last row.
    void setShortTerminalRow(int row) { shortTerminalRow_ = row; }
    // Gives the terminal back (modes, screen, cursor) without freeing
    // anything, for a program stopped by a signal; the renderer is done.
    // Where the terminal has no alternate screen it is left cleared with the
    // cursor at the top-left.
    void leaveTerminal();
    // Takes the terminal back after the program was stopped and continued:
    // its modes again, and the next present redraws every cell.
    void resume();
    // The terminal's bell (or its visible bell), at once.
    void ringBell();
    // Terminal cells written by the last present.
    int cellsSentLastPresent() const { return cellsSent_; }

  private:
    TerminalRenderer(screen* terminal, int outFd);
    bool shortTerminal() const;
    void placeShortTerminalRow();
    void drawCell(int index);
    void followTerminalSize();
    void showSizeNotice();
    void placeCursor(int cursorOffset, bool cursorShown);

    screen* terminal_;
    int outFd_;
    ScreenImage image_{};
    ScreenImage sent_{};
    bool sentValid_ = false;
    bool noticeShown_ = false;
    bool left_ = false;
    bool keepAlternateScreen_ = false;
    // The program the screen is handed to; once it is gone, nobody is.
    pid_t handedTo_ = 0;
    int cellsSent_ = 0;
    int shortTerminalRow_ = VRAM_ROWS;
};

} // namespace orventa::pc98
