// The PC-9801 layer: what the system's screen code finds on the machine. Text
// VRAM page 0 (80 x 25 character words and attribute words), the CRT BIOS
// cursor, the keyboard BIOS, the DOS console byte input, the console's
// function-key row and the interrupt hooks. Everything here stands for
// firmware; how it reaches a terminal (or the headless backend) is private.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orventa::pc98 {

constexpr int VRAM_COLUMNS = 80;
constexpr int VRAM_ROWS = 25;
constexpr int VRAM_CELLS = VRAM_COLUMNS * VRAM_ROWS;

// Page 0 of text memory, indexed by cell: cell (x, y), 1-based, is
// (y - 1) * 80 + (x - 1), the BIOS byte offset divided by two. Character
// words follow the PC-9801 cell model; only the low byte of an attribute word
// is used. The screen subsystem writes here directly and nowhere else.
struct TextVram {
    uint16_t chars[VRAM_CELLS];
    uint16_t attrs[VRAM_CELLS];
};
TextVram& textVram();

// Start-up and shut-down of the layer. startPlatform chooses the backend
// (ORVENTA_SCREEN=headless, else the terminal) and returns 0, or -1 with a
// message on stderr when no backend can start. stopPlatform gives back the
// terminal and may be called more than once; it also runs on every exit.
int startPlatform();
void stopPlatform();

// While the launcher hands the terminal from one program to the next (the
// list, the player, the list again), it sets this variable: giving the
// terminal back then leaves it on the alternate screen, so that the shell's
// screen does not flash between them. The launcher notes each handover and
// leaves the alternate screen when the program ends or a message must be
// read; without a handover noted the call does nothing.
inline constexpr char SCREEN_HANDOVER_VARIABLE[] = "ORVENTA_SCREEN_HANDOVER";
void noteScreenHandedOver();
void leaveHandedOverScreen();

// CRT BIOS: the hardware cursor at a BIOS byte offset ((y-1)*160 + (x-1)*2),
// and whether it is shown.
void setHardwareCursor(int byteOffset);
void showHardwareCursor(bool on);

// Makes the VRAM visible now. Key waits do this by themselves; a busy message
// or a progress window that must be seen during long work calls it.
void presentVram();

// Keyboard BIOS (INT 18h AH=00h): waits for a key and returns its KeyCode
// (scan code << 8 | character code). Presents the VRAM first.
uint16_t readKeyCode();

// DOS direct console input (INT 21h function 07h): one byte of typed text in
// Shift-JIS, 0x0D RETURN, 0x1B ESC, 0x08 BS, 0x09 TAB, 0x1F HELP. Keys with no
// byte are skipped. Presents the VRAM first.
uint8_t readConsoleByte();

// The console's function-key row on row 25, as the DOS work area records it.
void hideFunctionKeyRow();
void showFunctionKeyRow();
bool functionKeyRowShown();

// A terminal of 24 rows shows rows 1-23 and then one of rows 24 and 25 on its
// last row: 25, the function-key row, unless the screen says that a window
// reaches down to row 24. Terminals of 25 rows or more show all of them.
void setShortTerminalRow(int row);

// Ctrl-C and the stop key do nothing between hook and unhook; the previous
// signal dispositions come back at unhook and on every exit.
void hookInterrupts();
void unhookInterrupts();

// Test seams of the headless backend. startHeadless selects it without the
// environment, with keyScript in the ORVENTA_KEYS syntax (later calls queue
// more keys); dumpVram gives the screen in the ORVENTA_DUMP format.
int startHeadless(std::string_view keyScript);
std::string dumpVram();

} // namespace orventa::pc98
