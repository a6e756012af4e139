// The rows of both settings pages as data, and the renderers of their values.
// Page 1 holds the switches chosen from a list; page 2 the numbers, texts,
// bit sets and the system's own settings. A value that no dialog can give
// (a hand-edited session file) is shown as 0, within its field.
#include "settings/settings_page_rows.h"

#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "screen/fields.h"
#include "screen/help_topics.h"
#include "settings/option_descriptions.h"
#include "settings/option_dialogs.h"
#include "settings/option_file_chooser.h"
#include "settings/player_options.h"
#include "settings/settings_page_values.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace orventa {

namespace {

// Describes the two settings pages as tables of rows and draws their labels, values and
// highlights. settingsPage hands out a page, drawPageLabels prints its fixed parts, markRow
// switches a row's highlight, and openRowDialog runs a row's dialog and then redraws its value. A
// choice row carries an option number, while the other value rows carry their own draw and dialog
// functions. The renderers read liveOptions at the moment they run and never write to it, so a
// change shows once its row is drawn again. Columns in the tables must agree with those the
// renderers print at.
PlayerOptions& live() {
    return settingsState.liveOptions;
}

// The result is cut to 15 characters, more than the formats used here need. The "%03u" and "%02u"
// formats take an int, so their callers pass no negative value.
std::string formatted(const char* format, int value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A slot shown in a number field: its value when the field's dialog can
// give it, else 0.
int fieldValue(int slotIndex, int low, int high) {
    // The replacement is for display alone; the record keeps what it holds. A repeat count of 1500
    // is shown as 000, where printing it would need a fourth column.
    const int value = live().slots[slotIndex];
    return value >= low && value <= high ? value : 0;
}

// The largest numbers that fit "%03u" and the four digits after the sign in drawTempoAdjust.
constexpr int THREE_DIGITS = 999;
constexpr int SIGNED_FOUR_DIGITS = 9999;

void printWhite(int x, int y, std::string_view sjisText) {
    setAttribute(ATTR_WHITE);
    printAt(x, y, sjisText);
}

// ---- Page 1 -----------------------------------------------------------------

constexpr SettingsRow choiceRow(const char* label, int labelX, int y, int option, int valueX,
                                int spanRight) {
    SettingsRow row;
    row.label = label;
    row.labelX = labelX;
    row.y = y;
    row.labelAttr = ATTR_YELLOW_REV;
    row.choiceOption = option;
    row.valueX = valueX;
    row.spans = {Span{valueX, spanRight}, Span{}};
    return row;
}

// Marks the six columns between a button's brackets. The row gets no label of its own, because
// drawButtons prints the texts of the three buttons in one string.
constexpr SettingsRow button(RowAction action, int x1) {
    SettingsRow row;
    row.action = action;
    row.y = 23;
    row.spans = {Span{x1, x1 + 5}, Span{}};
    return row;
}

// Rows 19-22 hold two options side by side, so the left spans end at column 34, before the labels
// at 36.
constexpr SettingsRow PAGE_1_ROWS[] = {
    choiceRow("/CMD", 3, 4, choice::cm64PartsOff, 8, 78),
    choiceRow("/DOM", 3, 5, choice::tg100DomMode, 8, 78),
    choiceRow("/FS:", 3, 6, choice::fmBiosSegment, 8, 78),
    choiceRow("/HM ", 3, 7, choice::helloMusicData, 8, 78),
    choiceRow("/I  ", 3, 8, choice::midiInterface, 8, 78),
    choiceRow("/LA ", 3, 9, choice::pcmPartToLa, 8, 78),
    choiceRow("/MT ", 3, 10, choice::keepGsPartOn, 8, 78),
    choiceRow("/MV ", 3, 11, choice::masterVolumeConversion, 8, 78),
    choiceRow("/N  ", 3, 12, choice::noRcmToneSend, 8, 78),
    choiceRow("/R  ", 3, 13, choice::noReset, 8, 78),
    choiceRow("/PA ", 3, 14, choice::pauseAtStart, 8, 78),
    choiceRow("/SC ", 3, 15, choice::gsCm64Simulation, 8, 78),
    choiceRow("/TC ", 3, 16, choice::trackToChannel, 8, 78),
    choiceRow("/U  ", 3, 17, choice::pcmPartToCh11to16, 8, 78),
    choiceRow("/E  ", 3, 18, choice::waitKeyAfterPlay, 8, 78),
    choiceRow("/CK ", 3, 19, choice::showVoiceCount, 8, 34),
    choiceRow("/G  ", 3, 20, choice::hidePlayerScreen, 8, 34),
    choiceRow("/GS ", 3, 21, choice::gsVoiceDisplay, 8, 34),
    choiceRow("/GSD", 3, 22, choice::gsPartOff, 8, 34),
    choiceRow("/RM ", 36, 19, choice::reverbMode, 41, 78),
    choiceRow("/RL ", 36, 20, choice::reverbLevel, 41, 78),
    choiceRow("/RT ", 36, 21, choice::reverbTime, 41, 78),
    choiceRow("/BAR", 36, 22, choice::barNumberPosition, 41, 78),
    button(RowAction::reset, 46),
    button(RowAction::decide, 58),
    button(RowAction::cancel, 70),
};

void drawButtons() {
    // The columns follow from the double-width characters: the first bracket takes 44-45 and its
    // text 46-51, the next texts start at 58 and 70. The button rows of both tables use these
    // numbers, so a change to this string must be carried over to them.
    printWhite(44, 23, codepage::sjis("【初期化】  【決  定】  【中  止】"));
}

// ---- Page 2 -----------------------------------------------------------------

constexpr int TRACKS = 16;

// Track 1 (t = 0) is at column 8 and track 16 at 4 * 15 + 8 = 68. Three columns are used and the
// fourth is a gap.
constexpr int muteColumn(int t) {
    return 4 * t + 8;
}

bool trackPlays(int t) {
    return (live().trackPlayMask & (1u << t)) != 0;
}

void drawMuteCells() {
    // The cell tells whether the mute is on, the reverse of the mask: a set bit means the track
    // plays and shows OFF. Both texts are three columns wide, so one covers the other.
    for (int t = 0; t < TRACKS; ++t) {
        setAttribute(trackPlays(t) ? ATTR_YELLOW : ATTR_BLUE);
        printAt(muteColumn(t), 5, trackPlays(t) ? "OFF" : " ON");
    }
}

// Taking the highlight away has to restore a colour per track, which markRow's plain spans, always
// reset to white, could not do.
void markMuteCells(bool on) {
    for (int t = 0; t < TRACKS; ++t) {
        const int attr = on ? ATTR_RED_REV : (trackPlays(t) ? ATTR_YELLOW : ATTR_BLUE);
        fillAttrRow(muteColumn(t), muteColumn(t) + 2, 5, attr);
    }
}

void drawFastForward() {
    printWhite(8, 8, formatted("%03u", fieldValue(slot::fastForwardBars, 0, THREE_DIGITS)));
    printWhite(21, 8, formatted("%03u", fieldValue(slot::fastForwardTempo, 0, THREE_DIGITS)));
}

void drawChannelMap() {
    const char* map = live().channelMap;
    // strnlen keeps the read inside the array even if the field has no NUL. The cut to 16 bytes
    // drops a double-byte character that would be split, and the padding wipes what a longer map
    // left behind.
    const std::string shown =
        codepage::cutText(std::string_view(map, strnlen(map, CHANNEL_MAP_BYTES)), 16,
                          codepage::PRINTER_LEAD_BYTES, codepage::SplitCharacter::drop);
    setAttribute(ATTR_WHITE);
    printPadded(8, 9, shown, 16);
}

void drawKeyTranspose() {
    // slotValue gives 0 for a value outside -14 ... +14, so two digits are enough. The sign and
    // the size are printed apart: -3 gives the flat sign and 03, and 0 takes the sharp sign.
    const int key = slotValue(live(), slot::keyTranspose);
    // The flat and sharp signs are the two characters defined at start-up.
    printWhite(8, 10, key < 0 ? "\xEB\x9F" : "\xEB\xA0");
    printWhite(14, 10, formatted("%02u", key < 0 ? -key : key));
}

void drawRepeatCount() {
    printWhite(8, 11, formatted("%03u", fieldValue(slot::repeatCount, 0, THREE_DIGITS)));
}

void drawTimeBase() {
    printWhite(8, 12, formatted("%03u", fieldValue(slot::timeBase, 0, THREE_DIGITS)));
}

void drawTempoAdjust() {
    // The sign is printed separately from the size, so the field stays five columns wide: -25
    // gives -0025 and 0 gives +0000.
    const int tempo = fieldValue(slot::tempoAdjust, -SIGNED_FOUR_DIGITS, SIGNED_FOUR_DIGITS);
    printWhite(8, 13, tempo < 0 ? formatted("-%04d", -tempo) : formatted("+%04d", tempo));
}

// A stored file name, cut to its 12 bytes and padded to them.
void drawFileName(int y, const char* field) {
    // Bounded by the array as in drawChannelMap, so a field filled to its last byte is not read
    // past its end.
    const std::string shown =
        codepage::cutText(std::string_view(field, strnlen(field, OPTION_FILE_NAME_BYTES)), 12,
                          codepage::PRINTER_LEAD_BYTES, codepage::SplitCharacter::drop);
    setAttribute(ATTR_WHITE);
    printPadded(8, y, shown, 12);
}

void drawDrumAssignFile() {
    drawFileName(14, live().drumAssignFile);
}
void drawPhoFile() {
    drawFileName(15, live().phoFile);
}
void drawPcmToneFile() {
    drawFileName(16, live().pcmToneFile);
}
void drawDefFile() {
    drawFileName(17, live().defFile);
}
void drawWrdFile() {
    drawFileName(18, live().wrdFile);
}

// One cell of the Data row. The cleared text must be as long as the name, since either is printed
// over the other without padding.
struct FormatCell {
    int x;
    const char* name;
    const char* cleared;
};

// Bits 0-15 in order; bits 11-14 belong to no song kind.
constexpr FormatCell FORMAT_CELLS[16] = {
    {8, "SNG", "---"},  {12, "STD", "---"}, {16, "MID", "---"},   {20, "MFF", "---"},
    {24, "MMC", "---"}, {28, "MM2", "---"}, {32, "MCP", "---"},   {36, "RCP", "---"},
    {40, "SEQ", "---"}, {44, "RMF", "---"}, {48, "ESEQ", "----"}, {53, "xxx", "xxx"},
    {57, "xxx", "xxx"}, {61, "xxx", "xxx"}, {65, "xxx", "xxx"},   {69, "BAT", "---"},
};

bool formatShown(int bit) {
    return (live().formatFilter & (1u << bit)) != 0;
}

void drawFormatCells() {
    for (int bit = 0; bit < 16; ++bit) {
        const FormatCell& cell = FORMAT_CELLS[bit];
        setAttribute(formatShown(bit) ? ATTR_YELLOW : ATTR_BLUE);
        printAt(cell.x, 19, formatShown(bit) ? cell.name : cell.cleared);
    }
}

void markFormatCells(bool on) {
    for (int bit = 0; bit < 16; ++bit) {
        const FormatCell& cell = FORMAT_CELLS[bit];
        // The name's length gives the width: ESEQ at 48 is marked over 48-51. Without the
        // highlight, the colour must match the one drawFormatCells chose.
        const int attr = on ? ATTR_RED_REV : (formatShown(bit) ? ATTR_YELLOW : ATTR_BLUE);
        fillAttrRow(cell.x, cell.x + static_cast<int>(std::strlen(cell.name)) - 1, 19, attr);
    }
}

// Gives driveModeDialog the void signature that openDialog needs. Its result can be dropped
// because openRowDialog redraws the value whether or not the choice was offered.
void openDriveModeDialog() {
    driveModeDialog();
}

constexpr SettingsRow valueRow(const char* label, int y, Span first, Span second,
                               void (*drawValue)(), void (*openDialog)()) {
    SettingsRow row;
    row.label = label;
    row.labelX = 3;
    row.y = y;
    row.labelAttr = ATTR_YELLOW_REV;
    row.spans = {first, second};
    row.drawValue = drawValue;
    row.openDialog = openDialog;
    return row;
}

// The spans stay empty because markRow leaves through markCells before it looks at them.
constexpr SettingsRow cellsRow(const char* label, int y, void (*drawValue)(), void (*openDialog)(),
                               void (*markCells)(bool)) {
    SettingsRow row = valueRow(label, y, Span{}, Span{}, drawValue, openDialog);
    row.markCells = markCells;
    return row;
}

constexpr SettingsRow systemRow(const char* label, int labelX, int y, int option, int valueX,
                                int spanRight, int labelAttr) {
    SettingsRow row = choiceRow(label, labelX, y, option, valueX, spanRight);
    row.labelAttr = labelAttr;
    return row;
}

// The one row here with both a choice option and a dialog of its own. openRowDialog tries
// openDialog first, so the drive mode goes through driveModeDialog and not through
// runChoiceOption.
constexpr SettingsRow driveModeRow() {
    SettingsRow row = systemRow("[DIR]", 38, 22, choice::allDriveMode, 44, 78, ATTR_YELLOW);
    row.openDialog = openDriveModeDialog;
    return row;
}

constexpr SettingsRow PAGE_2_ROWS[] = {
    cellsRow("/M  ", 4, drawMuteCells, muteDialog, markMuteCells),
    choiceRow("/MM ", 3, 6, choice::microMusicianExclusive, 8, 78),
    choiceRow("/TD ", 3, 7, choice::tempoChangeDelay, 8, 78),
    valueRow("/Z  ", 8, Span{8, 10}, Span{21, 23}, drawFastForward, fastForwardDialog),
    valueRow("/#  ", 9, Span{8, 23}, Span{}, drawChannelMap, channelMapDialog),
    valueRow("/KT ", 10, Span{8, 9}, Span{14, 15}, drawKeyTranspose, keyTransposeDialog),
    valueRow("/L  ", 11, Span{8, 10}, Span{}, drawRepeatCount, repeatCountDialog),
    valueRow("/TB ", 12, Span{8, 10}, Span{}, drawTimeBase, timeBaseDialog),
    valueRow("/T  ", 13, Span{8, 12}, Span{}, drawTempoAdjust, tempoAdjustDialog),
    valueRow("/DR:", 14, Span{8, 19}, Span{}, drawDrumAssignFile, chooseDrumAssignFile),
    valueRow("/P: ", 15, Span{8, 19}, Span{}, drawPhoFile, choosePhoFile),
    valueRow("/PT:", 16, Span{8, 19}, Span{}, drawPcmToneFile, choosePcmToneFile),
    valueRow("/T: ", 17, Span{8, 19}, Span{}, drawDefFile, chooseDefFile),
    valueRow("/W: ", 18, Span{8, 19}, Span{}, drawWrdFile, chooseWrdFile),
    cellsRow("Data", 19, drawFormatCells, formatFilterDialog, markFormatCells),
    systemRow("[OPT]", 3, 20, choice::optFileMode, 9, 36, ATTR_YELLOW),
    choiceRow("/TF ", 38, 20, choice::sendGsdCm6, 44, 78),
    systemRow("[BAT]", 3, 21, choice::batchPlayMode, 9, 36, ATTR_YELLOW),
    choiceRow("/$  ", 38, 21, choice::fixRolandDeviceId, 44, 78),
    systemRow("[RPT]", 3, 22, choice::repeatMode, 9, 36, ATTR_YELLOW),
    driveModeRow(),
    button(RowAction::reset, 46),
    button(RowAction::decide, 58),
    button(RowAction::cancel, 70),
};

struct StaticText {
    int x, y;
    const char* text;
};

constexpr StaticText PAGE_2_TEXTS[] = {
    {72, 4, "Track"},
    {72, 5, "Mute"},
    {12, 8, "小節まで"},
    {25, 8, "のテンポで早送り"},
    {25, 9, "送信ＭＩＤＩチャンネルの設定"},
    {11, 10, "×"},
    {25, 10, "演奏時のキーを指定"},
    {25, 11, "繰り返し回数設定"},
    {25, 12, "タイムベースの変更"},
    {25, 13, "テンポの微調整"},
    {25, 14, "ドラムアサインファイルの指定"},
    {25, 15, "ＰＨＯファイルの指定"},
    {25, 16, "バラード２のＰＣＭユーザ音色ファイルの指定"},
    {25, 17, "初期設定や音色変換の定義ファイル指定"},
    {25, 18, "ＷＲＤファイルの指定"},
};

void drawPage2Statics() {
    setAttribute(ATTR_CYAN_REV);
    for (int t = 0; t < TRACKS; ++t) {
        // Uses the same columns as the mute cells, so each track number stands right above its
        // cell.
        printAt(muteColumn(t), 4, formatted("%03u", t + 1));
    }
    for (const StaticText& text : PAGE_2_TEXTS) {
        printWhite(text.x, text.y, codepage::sjis(text.text));
    }
}

const SettingsPage PAGES[] = {
    {"ZAVIVパラメータの設定（１）",
     "↑↓←→：カーソル移動   改行：選択   ＥＳＣ：中止   ＴＡＢ：設定２へ", PAGE_1_ROWS,
     help_topic::settingsPage1, 1, true, nullptr},
    {"ZAVIVパラメータの設定（２）",
     "↑↓←→：カーソル移動   改行：選択   ＥＳＣ：中止   ＴＡＢ：設定１へ", PAGE_2_ROWS,
     help_topic::settingsPage2, 2, false, drawPage2Statics},
};

} // namespace

const SettingsPage& settingsPage(int number) {
    // A number other than 2 gives page 1, so no value can index outside the array.
    return PAGES[number == 2 ? 1 : 0];
}

void drawPageLabels(const SettingsPage& page) {
    for (const SettingsRow& row : page.rows) {
        // The buttons have no label to print.
        if (row.label != nullptr) {
            setAttribute(row.labelAttr);
            // Labels are printed without a conversion to Shift-JIS, unlike the texts of
            // drawPage2Statics, so they must stay plain ASCII.
            printAt(row.labelX, row.y, row.label);
        }
    }
    if (page.drawStatics != nullptr) {
        page.drawStatics();
    }
    drawButtons();
}

void markRow(const SettingsRow& row, bool on) {
    if (row.markCells != nullptr) {
        row.markCells(on);
        return;
    }
    for (const Span& span : row.spans) {
        // Both ends are included, so a span with equal ends is one cell wide and still marked. A
        // span that ends before it starts counts as unused.
        if (span.x2 >= span.x1) {
            fillAttrRow(span.x1, span.x2, row.y, on ? ATTR_RED_REV : ATTR_WHITE);
        }
    }
}

void openRowDialog(const SettingsRow& row) {
    if (row.openDialog != nullptr) {
        row.openDialog();
    } else if (row.choiceOption != NO_CHOICE) {
        runChoiceOption(row.choiceOption);
    }
    // Done after a cancel too, since the number editors store what was typed even on ESC. A button
    // row has neither kind of dialog and comes straight here.
    drawRowValue(row);
}

} // namespace orventa
