// Bytes the renderer sends to a terminal for moving the list's highlight bar
// by one row, against a full repaint of the same full screen (the baseline).
// The terminal is a file, so every byte ncurses writes is counted.
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/pc98/renderer.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace pc98 = orventa::pc98;

namespace {

constexpr uint16_t ATTR_WHITE = 0xE1;
constexpr uint16_t ATTR_WHITE_REV = 0xE5;
constexpr uint16_t ATTR_GREEN = 0x81;
constexpr uint16_t ATTR_CYAN_REV = 0xA5;

// Columns and rows count from 1, so (1, 1) is cell 0 and (1, 2) is cell VRAM_COLUMNS. Nothing is
// range-checked here; callers keep x and y on the screen.
void put(int x, int y, uint16_t word, uint16_t attr) {
    int i = (y - 1) * pc98::VRAM_COLUMNS + (x - 1);
    pc98::textVram().chars[i] = word;
    pc98::textVram().attrs[i] = attr;
}

void print(int x, int y, const std::string& sjis, uint16_t attr) {
    for (size_t i = 0; i < sjis.size() && x <= pc98::VRAM_COLUMNS; ++i) {
        auto s1 = static_cast<unsigned char>(sjis[i]);
        if (!orventa::codepage::PRINTER_LEAD_BYTES.contains(s1)) {
            put(x++, y, s1, attr);
            continue;
        }
        auto s2 = static_cast<unsigned char>(sjis[++i]);
        // Shift-JIS to JIS: each lead byte covers two JIS rows, and a trail byte below 0x9F
        // selects the first of them. The separator 86 45 gives j1 = 0x16 * 2 - 1 = 0x2B and j2 =
        // 0x45 - 0x1F = 0x26, hence the word 0x260B.
        int j1 = (s1 - (s1 >= 0xE0 ? 0xB0 : 0x70)) * 2 - (s2 < 0x9F ? 1 : 0);
        // Trail bytes skip 0x7F, so those from 0x80 up subtract one more to keep j2 continuous:
        // 0x7E gives 0x5F and 0x80 gives 0x60.
        int j2 = s2 < 0x9F ? s2 - (s2 >= 0x80 ? 0x20 : 0x1F) : s2 - 0x7E;
        auto word = static_cast<uint16_t>(j2 << 8 | (j1 - 0x20));
        put(x++, y, word, attr);
        // Rows 9 to 11 take a single cell, so the separator (row 11) advances x by one. Any other
        // row takes a second cell, holding the same word with bit 0x80 set.
        if (j1 - 0x20 < 9 || j1 - 0x20 > 11) {
            put(x++, y, static_cast<uint16_t>(word | 0x80), attr);
        }
    }
}

// Both end columns are included. Characters stay as they are, so moving the bar changes attributes
// only.
void fillAttrRow(int x1, int x2, int y, uint16_t attr) {
    for (int x = x1; x <= x2; ++x) {
        pc98::textVram().attrs[(y - 1) * pc98::VRAM_COLUMNS + (x - 1)] = attr;
    }
}

// A full list screen: title, status, directory, 20 songs with Japanese
// titles and separators, banner and function-key labels.
void drawListScreen() {
    for (int y = 1; y <= pc98::VRAM_ROWS; ++y) {
        print(1, y, std::string(80, ' '), ATTR_WHITE);
    }
    print(2, 1, "Pelux Utility REVIVIV  Ver.3.2", ATTR_WHITE);
    fillAttrRow(1, 80, 1, ATTR_WHITE_REV);
    print(1, 2, "SC-55  GS  REV:0  KEY:+0  TEMPO:100  BATCH:OFF  REPEAT:OFF", ATTR_WHITE);
    print(1, 3, std::string("A:\\MUSIC\\GAME") + std::string(66, ' '), ATTR_WHITE_REV);
    std::string sep = "\x86\x45";
    std::string title = orventa::codepage::sjis("交響組曲「ドラゴン」序曲とマーチ");
    for (int row = 0; row < 20; ++row) {
        char number[8];
        std::snprintf(number, sizeof number, "%5d", row + 1);
        print(1, 4 + row, number, ATTR_GREEN);
        print(8, 4 + row,
              "SONG" + std::to_string(1000 + row) + ".MID" + sep + title + sep + "95-03-12 " + sep +
                  "21:04",
              ATTR_WHITE);
    }
    print(1, 24,
          std::string(" Orventa  f11/End: HELP  f12: XFER  PgUp/PgDn: ROLL") + std::string(29, ' '),
          ATTR_WHITE_REV);
    const char* labels[] = {"PELUX ", "CHOICE", "SELECT", "SEARCH", " PLAY ",
                            "RANDOM", " SORT ", "BAT_MD", " FILE ", "DRIVE "};
    for (int i = 0; i < 10; ++i) {
        // Labels are six cells wide at a pitch of seven; the second five start three columns
        // further right, at column 43 instead of 40.
        print(i < 5 ? 7 * i + 5 : 7 * i + 8, 25, labels[i], ATTR_CYAN_REV);
    }
    // Comes last because it must override the green and white that the first song row was drawn
    // with.
    fillAttrRow(1, 80, 4, ATTR_WHITE_REV);
}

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

int main() {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    // A file has no window size to ask for, so ncurses takes the size from these variables.
    setenv("COLUMNS", "80", 1);
    setenv("LINES", "25", 1);
    std::FILE* out = std::tmpfile();
    std::FILE* in = std::fopen("/dev/null", "r");
    if (out == nullptr || in == nullptr) {
        std::perror("pc98_bar_move_bench");
        return 1;
    }
    auto renderer = pc98::TerminalRenderer::open("xterm-256color", out, in);
    if (!renderer) {
        return 1;
    }
    drawListScreen();
    // The first drawing is left out of both averages.
    bytesOfPresent(*renderer, out);

    constexpr int REPAINTS = 10;
    long repaintBytes = 0;
    for (int i = 0; i < REPAINTS; ++i) {
        // The screen is the same in every round; without this there would be no change to send.
        renderer->invalidate();
        repaintBytes += bytesOfPresent(*renderer, out);
    }
    repaintBytes /= REPAINTS;

    constexpr int MOVES = 19;
    long moveBytes = 0;
    // The bar starts on row 4 and ends on row 23, the last of the 20 songs.
    for (int row = 4; row < 4 + MOVES; ++row) {
        fillAttrRow(1, 80, row, ATTR_WHITE);
        // After the white fill, which also covered the number column.
        fillAttrRow(1, 6, row, ATTR_GREEN);
        fillAttrRow(1, 80, row + 1, ATTR_WHITE_REV);
        moveBytes += bytesOfPresent(*renderer, out);
    }
    moveBytes /= MOVES;
    // The renderer goes while its two files are still open, and after the last byte count.
    renderer.reset();

    std::printf("full repaint (baseline): %ld bytes\n", repaintBytes);
    std::printf("bar move by one row:     %ld bytes\n", moveBytes);
    std::printf("ratio: %.1f%% of a full repaint (goal: at most 10%%)\n",
                100.0 * static_cast<double>(moveBytes) / static_cast<double>(repaintBytes));
    std::fclose(out);
    std::fclose(in);
    return 0;
}
