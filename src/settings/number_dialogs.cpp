// The number dialogs: a label and one or two number fields on row 11 of a
// small window, edited by the screen's number editors.
#include "platform/codepage/codepage.h"
#include "screen/fields.h"
#include "screen/help_topics.h"
#include "settings/option_dialogs.h"
#include "settings/player_options.h"

namespace orventa {

namespace {

// The window of every number dialog, with its label at (26, 11). False when
// it cannot open.
bool openNumberWindow(const char* title, const char* label) {
    if (openWindow(24, 10, 57, 12, FRAME_BAR, ATTR_MAGENTA_REV, ATTR_CYAN, ATTR_MAGENTA_REV,
                   ATTR_MAGENTA_REV, codepage::sjis(title), "") != 0) {
        return false;
    }
    printAt(26, 11, codepage::sjis(label));
    return true;
}

using Editor = KeyCode (*)(int& variable, int width, int x, int y, int helpTopic);

// One field edited through a copy, whatever key ended the input.
void editSlot(int slotIndex, Editor editor, int width, int x, int helpTopic) {
    int value = settingsState.liveOptions.slots[slotIndex];
    editor(value, width, x, 11, helpTopic);
    settingsState.liveOptions.slots[slotIndex] = static_cast<std::int16_t>(value);
}

} // namespace

void repeatCountDialog() {
    if (!openNumberWindow("繰り返し回数を入力してください", "繰り返し回数 :")) {
        return;
    }
    editSlot(slot::repeatCount, editNumber, 3, 41, help_topic::repeatCount);
    closeWindow();
}

void tempoAdjustDialog() {
    if (!openNumberWindow("ＴＥＭＰＯ微調整", "ＴＥＭＰＯ :")) {
        return;
    }
    editSlot(slot::tempoAdjust, editSignedNumber, 5, 39, help_topic::tempoAdjust);
    closeWindow();
}

void timeBaseDialog() {
    if (!openNumberWindow("タイムベースの設定", "タイムベース :")) {
        return;
    }
    editSlot(slot::timeBase, editNumber, 3, 41, help_topic::timeBase);
    closeWindow();
    redrawStatusLine();
}

// The tempo field follows the bars field however that input ended.
void fastForwardDialog() {
    if (!openNumberWindow("早送りの指定", "小節数 :       テンポ :")) {
        return;
    }
    editSlot(slot::fastForwardBars, editNumber, 3, 35, help_topic::fastForward);
    editSlot(slot::fastForwardTempo, editNumber, 3, 50, help_topic::fastForward);
    closeWindow();
}

} // namespace orventa
