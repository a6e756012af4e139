// Bytes the renderer sends to a terminal for moving the list's cursor bar by
// one row, against a full repaint of the same main screen (the baseline). The
// screen is the program's own: the frame, the status line, the directory row
// and a page of a 1200-song table with Shift-JIS titles, drawn by the code
// that draws them in a run. The terminal is a file, so every byte ncurses
// writes is counted.
#include "catalogue/song_table.h"
#include "control/main_screen.h"
#include "listview/list_view.h"
#include "pc98/main_screen_bench.h"
#include "platform/codepage/codepage.h"
#include "platform/pc98/pc98.h"
#include "platform/pc98/renderer.h"
#include "screen/text_screen.h"
#include "settings/player_options.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace orventa {
namespace {

using bench::drawWholeMainScreen;
using bench::fillSongs;
using bench::SONGS;

long bytesOfPresent(pc98::TerminalRenderer& renderer, std::FILE* out) {
    // Bytes still in the stdio buffer are not in the file yet, so it is flushed before both size
    // readings; the result is the growth of the file.
    std::fflush(out);
    off_t before = lseek(fileno(out), 0, SEEK_END);
    renderer.present(pc98::textVram(), 0, false);
    std::fflush(out);
    return static_cast<long>(lseek(fileno(out), 0, SEEK_END) - before);
}

} // namespace
} // namespace orventa

int main() {
    using namespace orventa;
    std::setlocale(LC_CTYPE, "C.UTF-8");
    setenv("COLUMNS", "80", 1);
    setenv("LINES", "25", 1);
    std::FILE* out = std::tmpfile();
    std::FILE* in = std::fopen("/dev/null", "r");
    if (out == nullptr || in == nullptr) {
        std::perror("pc98_bar_move_bench");
        return 1;
    }
    if (pc98::startHeadless("") != 0) {
        return 1;
    }
    auto renderer = pc98::TerminalRenderer::open("xterm-256color", out, in);
    if (!renderer) {
        return 1;
    }
    buildDefaultOptions();
    resetOptionsToDefaults();
    fillSongs();
    listView = ListViewState{};
    drawWholeMainScreen();
    bytesOfPresent(*renderer, out);

    constexpr int REPAINTS = 10;
    long repaintBytes = 0;
    for (int i = 0; i < REPAINTS; ++i) {
        renderer->invalidate();
        repaintBytes += bytesOfPresent(*renderer, out);
    }
    repaintBytes /= REPAINTS;

    // A DOWN key as the main loop handles it, on every row of the page.
    constexpr int MOVES = LIST_PAGE_ROWS - 1;
    long moveBytes = 0;
    for (int i = 0; i < MOVES; ++i) {
        hideCursorBar(listView.listRow, listView.listTop);
        listCursorDown(listView.listTop, listView.listRow);
        showCursorBar(listView.listRow, listView.listTop);
        moveBytes += bytesOfPresent(*renderer, out);
    }
    moveBytes /= MOVES;
    renderer.reset();

    std::printf("main screen, %d songs\n", SONGS);
    std::printf("  full repaint (baseline): %ld bytes\n", repaintBytes);
    std::printf("  bar move by one row:     %ld bytes\n", moveBytes);
    std::printf("  ratio: %.1f%% of a full repaint (goal: at most 10%%)\n",
                100.0 * static_cast<double>(moveBytes) / static_cast<double>(repaintBytes));
    std::fclose(out);
    std::fclose(in);
    freeSongTable();
    return 0;
}
