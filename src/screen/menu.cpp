// The vertical menu that every menu of the system is: a bar frame window with
// one item per body row and a highlight bar over the body's whole width.
#include "platform/codepage/codepage.h"
#include "screen/bar_loop.h"
#include "screen/fields.h"

namespace orventa {

namespace {

constexpr int MENU_LEFT = 15;
constexpr int MENU_RIGHT = 66;

void paintBar(int row, int attr) {
    fillAttrRow(MENU_LEFT + 1, MENU_RIGHT - 1, row, attr);
}

} // namespace

const std::string& menuMessage() {
    static const std::string text = codepage::sjis("↑↓：カーソル移動   改行：決定   ＥＳＣ：中止");
    return text;
}

DialogChoice runMenu(int top, int bottom, std::string_view sjisTitle, std::string_view sjisMessage,
                     std::span<const std::string> sjisItems, int itemColumn, int helpTopic) {
    const int count = static_cast<int>(sjisItems.size());
    if (count == 0 ||
        openWindow(MENU_LEFT, top, MENU_RIGHT, bottom, FRAME_BAR, ATTR_MAGENTA_REV, ATTR_YELLOW,
                   ATTR_MAGENTA_REV, ATTR_MAGENTA_REV, sjisTitle, sjisMessage) != 0) {
        return std::nullopt;
    }
    for (int i = 0; i < count; ++i) {
        printAt(itemColumn, top + 1 + i, sjisItems[static_cast<size_t>(i)]);
    }
    const DialogChoice chosen =
        runBarLoop({.count = count,
                    .moves = BarMoves::upDownWrapping,
                    .helpTopic = helpTopic,
                    .paint = [top](int place, bool on) {
                        paintBar(top + 1 + place, on ? ATTR_RED_REV : ATTR_YELLOW);
                    }});
    closeWindow();
    return chosen;
}

} // namespace orventa
