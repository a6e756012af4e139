// The now-playing screen. Coordinates are the screen layer's: absolute,
// 1-based. The levels of the activity display fall by one step per update
// and jump up with each note.
#include "player/now_playing.h"

#include "platform/codepage/codepage.h"
#include "platform/pc98/key_map.h"
#include "platform/pc98/pc98.h"
#include "screen/fields.h"

#include <algorithm>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace orventa::player {
namespace {

constexpr int BOX_LEFT = 3, BOX_TOP = 3, BOX_RIGHT = 78, BOX_BOTTOM = 22;
constexpr int BAR_X = 6, BAR_Y = 11, BAR_CELLS = 70;
constexpr int CHANNEL_X = 8, CHANNEL_STEP = 4, LEVEL_BOTTOM = 19, LEVEL_ROWS = 3;
// Levels count in eighths of a character cell, so three rows make 24 steps.
constexpr int LEVEL_MAX = LEVEL_ROWS * 8;
constexpr int CHAR_FULL_BLOCK = 0x87;
constexpr int CHAR_LOWER_EIGHTH = 0x80;

constexpr int GAIN_X = 16, GAIN_Y = 15, GAIN_CELLS = 20;
constexpr double GAIN_SHOWN_MAX = 2.0; // a full bar

struct KeyAction {
    uint16_t key;
    PlayerAction action;
};

// Letters are listed in both cases because the lookup compares key codes exactly.
constexpr KeyAction KEY_ACTIONS[] = {
    {pc98::KEYCODE_ESC, PlayerAction::Stop},        {pc98::KEYCODE_SPACE, PlayerAction::Next},
    {pc98::asciiKeyCode('P'), PlayerAction::Pause}, {pc98::asciiKeyCode('p'), PlayerAction::Pause},
    {pc98::KEYCODE_LEFT, PlayerAction::Back},       {pc98::KEYCODE_RIGHT, PlayerAction::Forward},
    {pc98::KEYCODE_UP, PlayerAction::Louder},       {pc98::KEYCODE_DOWN, PlayerAction::Softer},
};

// Kept from one update to the next so that the columns can fall gradually; openNowPlaying zeroes
// it for a new screen.
std::array<int, CHANNELS> levels{};

std::string clock(double seconds) {
    int whole = static_cast<int>(std::max(seconds, 0.0));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60 % 100, whole % 60);
    return text;
}

// Drawn once at opening. The fields that change while playing (time, pause, gain, bar and levels)
// are left to updateNowPlaying.
void drawLabels(const NowPlayingText& text) {
    setAttribute(ATTR_CYAN);
    printAt(6, 5, codepage::sjis("曲名　　："));
    printAt(6, 6, codepage::sjis("ファイル："));
    printAt(6, 9, codepage::sjis("演奏時間："));
    printAt(6, 13, codepage::sjis("スイッチ："));
    printAt(6, 14, codepage::sjis("未適用　："));
    printAt(6, 7, codepage::sjis("出力　　："));
    printAt(6, GAIN_Y, codepage::sjis("音量　　："));
    setAttribute(ATTR_YELLOW);
    printAt(16, 5, text.sjisTitle);
    setAttribute(ATTR_WHITE);
    printAt(16, 6, text.dosPath);
    // Cut to 60 so that the text, starting at column 16, ends before the frame at column 78.
    printAt(16, 7, text.outputName.substr(0, 60));
    if (text.placeCount > 0) {
        printAt(60, 9, std::to_string(text.placeNumber) + "/" + std::to_string(text.placeCount));
    }
    setAttribute(ATTR_GREEN);
    printAt(16, 13, text.applied.substr(0, 60));
    setAttribute(ATTR_RED);
    printAt(16, 14, text.notApplied.substr(0, 44));
    if (!text.notApplied.empty()) {
        printText(codepage::sjis(" (not applied here)"));
    }
    setAttribute(ATTR_CYAN_REV);
    for (int ch = 0; ch < CHANNELS; ++ch) {
        char label[4];
        std::snprintf(label, sizeof label, "%2d", ch + 1);
        printAt(CHANNEL_X + CHANNEL_STEP * ch, LEVEL_BOTTOM + 1, label);
    }
}

void drawLevels() {
    for (int ch = 0; ch < CHANNELS; ++ch) {
        int x = CHANNEL_X + CHANNEL_STEP * ch;
        for (int row = 0; row < LEVEL_ROWS; ++row) {
            // Each row shows its own eight steps of the level. A level of 20 fills the two lower
            // rows and leaves 4 for the top one, drawn with code 0x83; a full 8 gives 0x87, the
            // full block.
            int fill = std::clamp(levels[ch] - row * 8, 0, 8);
            setAttribute(row == LEVEL_ROWS - 1 ? ATTR_RED : row == 1 ? ATTR_YELLOW : ATTR_GREEN);
            setCursor(x, LEVEL_BOTTOM - row);
            int code = fill == 0 ? CHAR_BLANK : CHAR_LOWER_EIGHTH + fill - 1;
            // Written twice to make the column two cells wide, like the channel number below it.
            putCharInRow(code);
            putCharInRow(code);
        }
    }
}

void drawGain(double gain) {
    // Rounded to the nearest cell: a gain of 1.0 fills 10 of 20. Above GAIN_SHOWN_MAX the bar
    // stays full while the number beside it goes on rising.
    int filled = static_cast<int>(GAIN_CELLS * std::min(gain / GAIN_SHOWN_MAX, 1.0) + 0.5);
    setCursor(GAIN_X, GAIN_Y);
    for (int i = 0; i < GAIN_CELLS; ++i) {
        setAttribute(i < filled ? ATTR_GREEN : ATTR_BLUE);
        putCharInRow(i < filled ? CHAR_FULL_BLOCK : CHAR_HLINE);
    }
    char value[16];
    std::snprintf(value, sizeof value, " %.2f", gain);
    setAttribute(ATTR_WHITE);
    printText(value);
}

} // namespace

PlayerAction playerActionOf(uint16_t key) {
    for (const KeyAction& entry : KEY_ACTIONS) {
        if (entry.key == key) {
            return entry.action;
        }
    }
    return PlayerAction::None;
}

int openNowPlaying(const NowPlayingText& text) {
    // Nothing has been hooked or drawn at this point, so after -1 there is no screen to close.
    if (pc98::startPlatform() != 0) {
        return -1;
    }
    pc98::hookInterrupts();
    initScreen();
    showCursor(0);
    clearWindow(ATTR_WHITE);
    setAttribute(ATTR_WHITE);
    printAt(2, 1, "PELUX  MIDI Player");
    fillAttrRow(1, 80, 1, ATTR_WHITE_REV);
    openWindow(
        BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM, FRAME_LINE, ATTR_CYAN, ATTR_WHITE, ATTR_CYAN_REV,
        ATTR_CYAN_REV, codepage::sjis(" 演奏中 "),
        codepage::sjis(" ＥＳＣ：中止　スペース：次の曲　Ｐ：一時停止　←→：10秒　↑↓：音量 "));
    levels.fill(0);
    drawLabels(text);
    pc98::presentVram();
    return 0;
}

void updateNowPlaying(const NowPlayingState& state) {
    const double elapsed = state.elapsedSeconds;
    const double total = state.totalSeconds;
    setAttribute(ATTR_WHITE);
    printAt(16, 9, clock(elapsed) + " / " + clock(total));
    setAttribute(ATTR_YELLOW);
    // The blanks are as wide as the pause label and so erase it when playing goes on.
    printAt(32, 9, codepage::sjis(state.paused ? "一時停止中" : "　　　　　"));
    drawGain(state.gain);
    // A total of 0 gives an empty bar and avoids the division. 30 of 120 seconds give 17.5, cut to
    // 17 cells.
    int filled = total > 0 ? static_cast<int>(BAR_CELLS * std::min(elapsed / total, 1.0)) : 0;
    setCursor(BAR_X, BAR_Y);
    for (int i = 0; i < BAR_CELLS; ++i) {
        setAttribute(i < filled ? ATTR_CYAN : ATTR_BLUE);
        putCharInRow(i < filled ? CHAR_FULL_BLOCK : CHAR_HLINE);
    }
    for (int ch = 0; ch < CHANNELS; ++ch) {
        // One note or several lift the column to the top alike. Without a new one it loses 2 of 24
        // per update and is empty after twelve.
        levels[ch] = state.notes[ch] > 0 ? LEVEL_MAX : std::max(levels[ch] - 2, 0);
    }
    drawLevels();
    pc98::presentVram();
}

void showAfterPlayPrompt() {
    setAttribute(ATTR_YELLOW);
    printAt(6, 16, codepage::sjis("演奏終了　何かキーを押してください"));
    pc98::presentVram();
}

// Returns 0 when the time runs out, when poll fails or when stdin has no input to read, so a key
// is read only once input is there. A negative timeout waits without limit.
uint16_t pollPlayerKey(int timeoutMs) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, timeoutMs) <= 0 || (input.revents & POLLIN) == 0) {
        return 0;
    }
    return pc98::readKeyCode();
}

uint16_t waitPlayerKey() {
    return pc98::readKeyCode();
}

// Undoes openNowPlaying in reverse: the cleared screen is presented while the platform still runs,
// then the interrupts are unhooked before it stops.
void closeNowPlaying() {
    initScreen();
    clearWindow(ATTR_WHITE);
    pc98::presentVram();
    pc98::unhookInterrupts();
    pc98::stopPlatform();
}

} // namespace orventa::player
