// A small program for the terminal test: fills the VRAM through the layer
// alone (Japanese text, a frame, a reverse bar) and shows the KeyCode of each
// key typed on row 20 (with how many came) until ESC; after f.1 it shows
// console bytes on row 21, after f.2 it presents without reading keys.
#include "platform/codepage/codepage.h"
#include "platform/pc98/pc98.h"
#include "vram_text.h"

#include <cstdio>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace pc98 = orventa::pc98;
using orventa::pc98::testing::putCell;
using orventa::pc98::testing::putText;

namespace {

void drawFrame(int x1, int y1, int x2, int y2, uint16_t attr) {
    for (int x = x1 + 1; x < x2; ++x) {
        putCell(x, y1, 0x95, attr);
        putCell(x, y2, 0x95, attr);
    }
    for (int y = y1 + 1; y < y2; ++y) {
        putCell(x1, y, 0x96, attr);
        putCell(x2, y, 0x96, attr);
    }
    putCell(x1, y1, 0x98, attr);
    putCell(x2, y1, 0x99, attr);
    putCell(x1, y2, 0x9A, attr);
    putCell(x2, y2, 0x9B, attr);
}

// f.1 switches to the console byte stream until RETURN.
void showConsoleBytes() {
    std::string line = "bytes";
    for (uint8_t b = pc98::readConsoleByte(); b != 0x0D; b = pc98::readConsoleByte()) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", b);
        line += hex;
    }
    putText(1, 21, line, 0xE1);
}

// f.2 keeps presenting the screen without reading a key, as the player's
// screen does while a song plays, until a key is waiting.
void presentWithoutKeys() {
    for (int tick = 0;; ++tick) {
        putText(1, 22, "tick " + std::to_string(tick), 0xE1);
        pc98::presentVram();
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 50) > 0) {
            return;
        }
    }
}

} // namespace

int main() {
    if (pc98::startPlatform() != 0) {
        return 2;
    }
    pc98::hookInterrupts();
    putText(5, 2, orventa::codepage::sjis("日本語のタイトル"), 0xE1);
    putText(30, 2,
            orventa::codepage::sjis("ﾊﾝｶｸ") + "\x86\x45"
                                              "end",
            0xC1);
    drawFrame(10, 4, 30, 7, 0xA1);
    putText(12, 5, "frame", 0xA1);
    for (int x = 1; x <= 80; ++x) {
        putCell(x, 9, 0x20, 0xE5);
    }
    putText(3, 9, orventa::codepage::sjis("反転 REVERSE"), 0xE5);
    putText(5, 11, "\xEB\x9F\xEB\xA0|", 0xE1);
    for (int count = 1;; ++count) {
        uint16_t key = pc98::readKeyCode();
        char text[32];
        std::snprintf(text, sizeof text, "key %04X (%d)", key, count);
        putText(1, 20, text, 0xE1);
        if (key == 0x001B) {
            break;
        }
        if (key == 0x6200) {
            showConsoleBytes();
        }
        if (key == 0x6300) {
            presentWithoutKeys();
        }
    }
    pc98::stopPlatform();
    return 0;
}
