// The channel map editor: the output channel of each input channel, one
// character under each of the channels 1-G on row 12.
#include "platform/codepage/codepage.h"
#include "screen/bar_loop.h"
#include "screen/fields.h"
#include "screen/help_topics.h"
#include "settings/option_dialogs.h"
#include "settings/player_options.h"

#include <cstring>

namespace orventa {

namespace {

// The dialog edits a local copy of the map as a line of text: characters are appended or removed
// at its end, and j is both the length and the cursor's place. Return copies the line into the
// live options; ESC leaves them untouched.
constexpr int MAP_CHANNELS = 16;
constexpr int MAP_ROW = 12;

constexpr int mapColumn(int k) {
    // Channel index 0 stands in column 27 and index 15 in column 57. A full map asks for column
    // 59, which setCursor clamps to the body's last column, 58.
    return 27 + 2 * k;
}

char upperCase(int ch) {
    return codepage::upperAscii(static_cast<char>(ch));
}

bool isChannelCharacter(char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'G');
}

void showMapCell(int k, char ch, int attr) {
    setAttribute(attr);
    printAt(mapColumn(k), MAP_ROW, std::string(1, ch));
}

// A typed key at the cursor k: a channel character stored there, BS taking
// the character before it away (nothing on an empty map). Returns the
// cursor's new place.
int typedKey(char* buffer, KeyCode key, int k) {
    const char ch = upperCase(key & 0xFF);
    if (key == KEYCODE_BS) {
        if (k > 0) {
            --k;
            showMapCell(k, ' ', ATTR_CYAN);
        }
    } else if (isChannelCharacter(ch) && k < MAP_CHANNELS) {
        buffer[k] = ch;
        showMapCell(k, ch, ATTR_RED_REV);
        ++k;
    }
    return k;
}

} // namespace

void channelMapDialog() {
    if (openWindow(22, 10, 59, 13, FRAME_BAR, ATTR_MAGENTA_REV, ATTR_CYAN, ATTR_MAGENTA_REV,
                   ATTR_MAGENTA_REV, codepage::sjis("ＭＩＤＩチャンネルの変更"), "") != 0) {
        return;
    }
    setAttribute(ATTR_CYAN);
    printAt(24, 11, "   1 2 3 4 5 6 7 8 9 A B C D E F G");
    setAttribute(ATTR_WHITE);
    printAt(24, MAP_ROW, "/# ");
    char buffer[MAP_CHANNELS];
    const char* map = settingsState.liveOptions.channelMap;
    int j = static_cast<int>(strnlen(map, MAP_CHANNELS));
    std::memcpy(buffer, map, static_cast<std::size_t>(j));
    for (int k = 0; k < j; ++k) {
        showMapCell(k, buffer[k], ATTR_RED_REV);
    }
    showCursor(1);
    // The bar is the hardware cursor after the last character: typing moves
    // it, the cursor keys do not.
    const DialogChoice length = runBarLoop(
        {.count = MAP_CHANNELS + 1,
         .start = j,
         .moves = BarMoves::byCallerKeys,
         .helpTopic = help_topic::channelMap,
         .paint =
             [](int k, bool on) {
                 if (on) {
                     setCursor(mapColumn(k), MAP_ROW);
                 }
             },
         .otherKey = [&buffer](KeyCode key, int k) { return typedKey(buffer, key, k); }});
    showCursor(0);
    closeWindow();
    if (length) {
        char* stored = settingsState.liveOptions.channelMap;
        std::memset(stored, 0, CHANNEL_MAP_BYTES);
        std::memcpy(stored, buffer, static_cast<std::size_t>(*length));
    }
}

} // namespace orventa
