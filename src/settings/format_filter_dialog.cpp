// The format filter editor: one row per song kind, listed or not.
#include "platform/codepage/codepage.h"
#include "screen/bar_loop.h"
#include "screen/fields.h"
#include "screen/help_topics.h"
#include "settings/option_dialogs.h"
#include "settings/player_options.h"

#include <algorithm>
#include <array>

namespace orventa {

namespace {

// Edits a copy of the format filter, a bit mask in which a set bit means that kind is listed. The
// row texts are converted to Shift-JIS on first use; after that each row's bit decides which of
// its two texts is printed and in which colour. Space flips the bit of the row under the bar and
// reprints that row. Only an accepted dialog writes the copy back to the live options.
struct FilterRowText {
    std::uint16_t bit;
    const char* shown;
    const char* hidden;
};

// Row order is screen order, but the bit is not 1 << row: the last row, index 11, carries 0x8000.
// Look the bit up through the table.
constexpr FilterRowText FILTER_ROW_TEXTS[] = {
    {0x0001, "　ＳＮＧ ミュージ君／郎／バラード系／EXPERT", "　ＳＮＧ 表示しない"},
    {0x0002, "　ＳＴＤ 標準 ＭＩＤＩ Ｆｉｌｅ", "　ＳＴＤ 表示しない"},
    {0x0004, "　ＭＩＤ 標準 ＭＩＤＩ Ｆｉｌｅ", "　ＭＩＤ 表示しない"},
    {0x0008, "　ＭＦＦ 標準 ＭＩＤＩ Ｆｉｌｅ", "　ＭＦＦ 表示しない"},
    {0x0010, "　ＭＭＣ マイクロミュージシャン", "　ＭＭＣ 表示しない"},
    {0x0020, "　ＭＭ２ マイクロミュージシャン２／Ｈｅｌｌｏ！Ｍｕｓｉｃ", "　ＭＭ２ 表示しない"},
    {0x0040, "　ＭＣＰ ＲＣＭ Ver.１", "　ＭＣＰ 表示しない"},
    {0x0080, "　ＲＣＰ ＲＣＭ Ver.２／レコンポーザ/９８", "　ＲＣＰ 表示しない"},
    {0x0100, "　ＳＥＱ 芸達者", "　ＳＥＱ 表示しない"},
    {0x0200, "　ＲＭＦ リットーミュージック、ＭＩＤＩデータ", "　ＲＭＦ 表示しない"},
    {0x0400, "ＥＳＥＱ ＹＡＭＡＨＡ ＥＳＥＱデータ", "ＥＳＥＱ 表示しない"},
    {0x8000, "　ＢＡＴ Reviviv演奏用バッチファイル", "　ＢＡＴ 表示しない"},
};
// 12 rows fill screen rows 6-17, exactly the body of the window opened at rows 5-18. Another row
// needs a taller window.
constexpr int FILTER_ROWS = static_cast<int>(std::size(FILTER_ROW_TEXTS));

struct FilterRow {
    std::uint16_t bit;
    std::string shown; // Shift-JIS, both padded to one length
    std::string hidden;
};

// Built by the first call and kept until the program ends, so references to its rows stay valid.
const std::array<FilterRow, FILTER_ROWS>& filterRows() {
    static const std::array<FilterRow, FILTER_ROWS> rows = [] {
        std::array<FilterRow, FILTER_ROWS> made;
        for (int r = 0; r < FILTER_ROWS; ++r) {
            const FilterRowText& text = FILTER_ROW_TEXTS[r];
            FilterRow& row = made[static_cast<std::size_t>(r)];
            row = {text.bit, codepage::sjis(text.shown), codepage::sjis(text.hidden)};
            // Measured after conversion, where a byte is a screen cell. With equal lengths, the
            // shorter text wipes out the longer one when a row is switched.
            const std::size_t length = std::max(row.shown.size(), row.hidden.size());
            row.shown.resize(length, ' ');
            row.hidden.resize(length, ' ');
        }
        return made;
    }();
    return rows;
}

int rowAttr(std::uint16_t filter, int r) {
    return (filter & filterRows()[static_cast<std::size_t>(r)].bit) != 0 ? ATTR_YELLOW : ATTR_BLUE;
}

void showFilterRow(std::uint16_t filter, int r) {
    const FilterRow& row = filterRows()[static_cast<std::size_t>(r)];
    setAttribute(rowAttr(filter, r));
    printAt(11, 6 + r, (filter & row.bit) != 0 ? row.shown : row.hidden);
}

} // namespace

void formatFilterDialog() {
    if (openWindow(9, 5, 71, 18, FRAME_BAR, ATTR_MAGENTA_REV, ATTR_YELLOW, ATTR_MAGENTA_REV,
                   ATTR_MAGENTA_REV, codepage::sjis("表示するＭＩＤＩデータフォーマット"),
                   codepage::sjis("↑↓：カーソル移動   空白：切換   改行：決定   ＥＳＣ：中止")) !=
        0) {
        return;
    }
    // Work on a copy, so that cancelling leaves the live filter as it was.
    std::uint16_t filter = settingsState.liveOptions.formatFilter;
    for (int r = 0; r < FILTER_ROWS; ++r) {
        showFilterRow(filter, r);
    }
    const DialogChoice chosen =
        runBarLoop({.count = FILTER_ROWS,
                    .moves = BarMoves::upDownWrapping,
                    .helpTopic = help_topic::formatFilter,
                    .paint =
                        [&filter](int r, bool on) {
                            // Attributes only, over the whole body width; a row the bar leaves
                            // gets back the colour its bit asks for.
                            fillAttrRow(10, 70, 6 + r, on ? ATTR_RED_REV : rowAttr(filter, r));
                        },
                    .otherKey =
                        [&filter](KeyCode key, int r) {
                            if (key == KEYCODE_SPACE) {
                                // 0x0003 on row 1 (bit 0x0002) becomes 0x0001, and a second press
                                // restores it. Bits that no row names pass through unchanged.
                                filter = static_cast<std::uint16_t>(
                                    filter ^ filterRows()[static_cast<std::size_t>(r)].bit);
                                showFilterRow(filter, r);
                            }
                            // The bar stays on the row it has switched.
                            return r;
                        }});
    closeWindow();
    if (chosen) {
        settingsState.liveOptions.formatFilter = filter;
    }
}

} // namespace orventa
