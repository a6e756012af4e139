// The mute editor: the 16 tracks in a row, each "OFF" while it plays and
// " ON" while it is muted.
#include "platform/codepage/codepage.h"
#include "screen/bar_loop.h"
#include "screen/fields.h"
#include "screen/help_topics.h"
#include "settings/option_dialogs.h"
#include "settings/player_options.h"

#include <cstdio>

namespace orventa {

namespace {

// Edits a copy of the track play mask, where bit t set means that track t + 1 plays. Text and
// colour of a cell both come from that bit through trackPlays, so they cannot disagree. Space
// flips the bit under the bar and reprints the cell. Accepting stores the mask and redraws the
// status line; cancelling does neither.
constexpr int TRACKS = 16;

// Each track takes three cells and a gap: track 1 has columns 13-15, track 16 has 73-75, inside
// the body that ends at column 76.
constexpr int trackColumn(int t) {
    return 4 * t + 13;
}

bool trackPlays(std::uint16_t mask, int t) {
    return (mask & (1u << t)) != 0;
}

int muteAttr(std::uint16_t mask, int t) {
    return trackPlays(mask, t) ? ATTR_YELLOW : ATTR_BLUE;
}

void showMuteCell(std::uint16_t mask, int t) {
    setAttribute(muteAttr(mask, t));
    // The label tells the mute state, the reverse of the bit: mask 0xFFFE shows \" ON\" for track
    // 1 only. Both labels are three cells wide, so each covers the other.
    printAt(trackColumn(t), 12, trackPlays(mask, t) ? "OFF" : " ON");
}

} // namespace

void muteDialog() {
    if (openWindow(
            4, 10, 77, 13, FRAME_BAR, ATTR_MAGENTA_REV, ATTR_WHITE, ATTR_MAGENTA_REV,
            ATTR_MAGENTA_REV, codepage::sjis("ミュートチャンネルの設定"),
            codepage::sjis("←→：カーソル移動  スペース：Ｏｎ／Ｏｆｆ  改行：決定  ＥＳＣ：中止")) !=
        0) {
        return;
    }
    setAttribute(ATTR_YELLOW_REV);
    printAt(6, 11, "Track:");
    printAt(6, 12, " Mute:");
    std::uint16_t mask = settingsState.liveOptions.trackPlayMask;
    for (int t = 0; t < TRACKS; ++t) {
        char number[8];
        std::snprintf(number, sizeof number, "%03u", static_cast<unsigned>(t + 1));
        setAttribute(ATTR_CYAN_REV);
        printAt(trackColumn(t), 11, number);
        showMuteCell(mask, t);
    }
    const DialogChoice chosen =
        runBarLoop({.count = TRACKS,
                    .moves = BarMoves::leftRightWrapping,
                    .helpTopic = help_topic::mute,
                    .paint =
                        [&mask](int t, bool on) {
                            // Where the bar leaves, the colour is worked out from the mask again,
                            // as Space may have changed it meanwhile.
                            fillAttrRow(trackColumn(t), trackColumn(t) + 2, 12,
                                        on ? ATTR_RED_REV : muteAttr(mask, t));
                        },
                    .otherKey =
                        [&mask](KeyCode key, int t) {
                            if (key == KEYCODE_SPACE) {
                                // Space on t = 2 turns 0xFFFF into 0xFFFB, muting track 3. The
                                // cast is needed because the XOR is done in unsigned int.
                                mask = static_cast<std::uint16_t>(mask ^ (1u << t));
                                showMuteCell(mask, t);
                            }
                            return t;
                        }});
    closeWindow();
    if (chosen) {
        settingsState.liveOptions.trackPlayMask = mask;
        redrawStatusLine();
    }
}

} // namespace orventa
