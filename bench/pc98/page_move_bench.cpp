// Bytes sent to a terminal for one page move of the list (ROLL DOWN, then
// ROLL UP back), by the renderer against a minimal ncursesw list program
// that shows the same cells (the baseline), measured in the same run: the
// minimal list draws every cell of the new page into its own ncurses screen
// and refreshes, leaving the choice of what to send to ncurses (with idlok,
// so that it may scroll where the terminal can). Both terminals are files,
// so every byte is counted.
#include "catalogue/song_table.h"
#include "control/main_screen.h"
#include "listview/list_view.h"
#include "pc98/main_screen_bench.h"
#include "platform/codepage/codepage.h"
#include "platform/pc98/glyphs.h"
#include "platform/pc98/pc98.h"
#include "platform/pc98/renderer.h"
#include "screen/text_screen.h"
#include "settings/player_options.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ncursesw/curses.h>
#include <string>
#include <unistd.h>

namespace orventa {
namespace {

using bench::drawWholeMainScreen;
using bench::fillSongs;
using bench::SONGS;

long bytesWritten(std::FILE* out, off_t& mark) {
    std::fflush(out);
    const off_t end = lseek(fileno(out), 0, SEEK_END);
    const long bytes = static_cast<long>(end - mark);
    mark = end;
    return bytes;
}

// The minimal list: its own ncurses screen, plain colour pairs (colour n on
// the background, black on colour n for reverse), every cell drawn anew.
class MinimalList {
  public:
    MinimalList(std::FILE* out, std::FILE* in) : out_(out) {
        screen_ = newterm("xterm-256color", out, in);
        set_term(screen_);
        start_color();
        use_default_colors();
        for (short c = 0; c < 8; ++c) {
            init_pair(static_cast<short>(1 + c), c == 0 ? COLOR_BLACK : COLORS_OF[c], -1);
            init_pair(static_cast<short>(9 + c), COLOR_BLACK, COLORS_OF[c]);
        }
        idlok(stdscr, TRUE);
        leaveok(stdscr, TRUE);
        curs_set(0);
    }
    ~MinimalList() {
        set_term(screen_);
        endwin();
        delscreen(screen_);
    }
    long show(const pc98::ScreenImage& image) {
        set_term(screen_);
        for (int i = 0; i < pc98::VRAM_CELLS; ++i) {
            const pc98::TermCell& cell = image[i];
            if (cell.continuation) {
                continue;
            }
            const int colour = cell.attr >> 5;
            const bool reverse = (cell.attr & 0x04) != 0;
            wchar_t text[3] = {static_cast<wchar_t>(cell.glyph.base),
                               static_cast<wchar_t>(cell.glyph.mark), 0};
            cchar_t cc;
            setcchar(&cc, text, A_NORMAL, static_cast<short>((reverse ? 9 : 1) + colour), nullptr);
            mvadd_wch(i / pc98::VRAM_COLUMNS, i % pc98::VRAM_COLUMNS, &cc);
        }
        refresh();
        return bytesWritten(out_, mark_);
    }

  private:
    static constexpr short COLORS_OF[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_RED,    COLOR_MAGENTA,
                                           COLOR_GREEN, COLOR_CYAN, COLOR_YELLOW, COLOR_WHITE};
    SCREEN* screen_;
    std::FILE* out_;
    off_t mark_ = 0;
};

} // namespace
} // namespace orventa

int main() {
    using namespace orventa;
    std::setlocale(LC_CTYPE, "C.UTF-8");
    setenv("COLUMNS", "80", 1);
    setenv("LINES", "25", 1);
    std::FILE* out = std::tmpfile();
    std::FILE* minimalOut = std::tmpfile();
    std::FILE* in = std::fopen("/dev/null", "r");
    if (out == nullptr || minimalOut == nullptr || in == nullptr) {
        std::perror("pc98_page_move_bench");
        return 1;
    }
    if (pc98::startHeadless("") != 0) {
        return 1;
    }
    auto renderer = pc98::TerminalRenderer::open("xterm-256color", out, in);
    if (!renderer) {
        return 1;
    }
    MinimalList minimal(minimalOut, in);
    buildDefaultOptions();
    resetOptionsToDefaults();
    fillSongs();
    listView = ListViewState{};
    drawWholeMainScreen();
    off_t mark = 0;
    pc98::ScreenImage image{};
    auto presentBoth = [&](long& ours, long& theirs) {
        renderer->present(pc98::textVram(), 0, false);
        ours += bytesWritten(out, mark);
        pc98::buildScreenImage(pc98::textVram(), true, image);
        theirs += minimal.show(image);
    };
    long ignored = 0;
    presentBoth(ignored, ignored);

    // ROLL DOWN page by page, then ROLL UP back, the bar hidden and shown
    // around each as the main loop does.
    constexpr int PAGES = 10;
    long ours = 0;
    long theirs = 0;
    for (int i = 0; i < 2 * PAGES; ++i) {
        hideCursorBar(listView.listRow, listView.listTop);
        if (i < PAGES) {
            listPageForward(listView.listTop, listView.listRow);
        } else {
            listPageBack(listView.listTop, listView.listRow);
        }
        showCursorBar(listView.listRow, listView.listTop);
        presentBoth(ours, theirs);
    }
    std::printf("main screen, %d songs, a page move (ROLL DOWN / ROLL UP), mean of %d\n", SONGS,
                2 * PAGES);
    std::printf("  minimal ncursesw list (baseline): %ld bytes\n", theirs / (2 * PAGES));
    std::printf("  renderer:                         %ld bytes\n", ours / (2 * PAGES));
    std::printf("  ratio %.2f (goal: at most 1.00)\n",
                static_cast<double>(ours) / static_cast<double>(theirs));

    // DOWN on the last row of the page: the list scrolls by one row.
    listView.listRow = LIST_PAGE_ROWS - 1;
    drawListPage(listView.listTop);
    showCursorBar(listView.listRow, listView.listTop);
    presentBoth(ignored, ignored);
    constexpr int SCROLLS = 20;
    ours = 0;
    theirs = 0;
    for (int i = 0; i < SCROLLS; ++i) {
        hideCursorBar(listView.listRow, listView.listTop);
        listCursorDown(listView.listTop, listView.listRow);
        showCursorBar(listView.listRow, listView.listTop);
        presentBoth(ours, theirs);
    }
    renderer.reset();
    std::printf("the list scrolled by one row (DOWN on the last row), mean of %d\n", SCROLLS);
    std::printf("  minimal ncursesw list (baseline): %ld bytes\n", theirs / SCROLLS);
    std::printf("  renderer:                         %ld bytes\n", ours / SCROLLS);
    std::printf("  ratio %.2f (goal: at most 1.00)\n",
                static_cast<double>(ours) / static_cast<double>(theirs));
    std::fclose(out);
    std::fclose(minimalOut);
    std::fclose(in);
    freeSongTable();
    return 0;
}
