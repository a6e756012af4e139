// The help window and its scrolling. Works in screen coordinates: the text of
// line i of the page stands at column 6, row top + 1 + i.
#include "help/help_page.h"

#include "platform/codepage/codepage.h"
#include "screen/text_screen.h"

#include <algorithm>

namespace orventa {

namespace {

constexpr int PAGE_LEFT = 4;
constexpr int PAGE_RIGHT = 77;
constexpr int TEXT_COLUMN = 6;
constexpr std::size_t TEXT_WIDTH = 72;

const std::string& scrollMessage() {
    static const std::string text =
        codepage::sjis("ＥＳＣ，ＲＥＴ：Ｈｅｌｐ終了   ↑，↓：カーソル移動    ");
    return text;
}

const std::string& plainMessage() {
    static const std::string text =
        codepage::sjis("ＥＳＣ，ＲＥＴ：Ｈｅｌｐ終了                           ");
    return text;
}

// "%-72s": padded, never cut.
void printHelpLine(const std::string& line, int y) {
    std::string padded = line;
    if (padded.size() < TEXT_WIDTH) {
        padded.append(TEXT_WIDTH - padded.size(), ' ');
    }
    setCursor(TEXT_COLUMN, y);
    printText(padded);
}

bool isLeaveKey(KeyCode key) {
    return key == KEYCODE_RETURN || key == KEYCODE_ESC;
}

void waitForLeaveKey() {
    while (!isLeaveKey(readKey())) {
    }
}

// ROLL UP goes back a page and ROLL DOWN on, as they do in the song list;
// both stop at the page that shows the first or the last line.
void printHelpPage(const HelpTopic& topic, int top, int first) {
    for (int i = 0; i < HELP_PAGE_ROWS; ++i) {
        printHelpLine(topic.lines[first + i], top + 1 + i);
    }
}

void scrollHelpLines(const HelpTopic& topic, int top) {
    const int n = static_cast<int>(topic.lines.size());
    const int lastFirst = n - HELP_PAGE_ROWS;
    int first = 0;
    for (KeyCode key = readKey(); !isLeaveKey(key); key = readKey()) {
        if (key == KEYCODE_ROLL_UP && first > 0) {
            first = std::max(first - HELP_PAGE_ROWS, 0);
            printHelpPage(topic, top, first);
        } else if (key == KEYCODE_ROLL_DOWN && first < lastFirst) {
            first = std::min(first + HELP_PAGE_ROWS, lastFirst);
            printHelpPage(topic, top, first);
        } else if (key == KEYCODE_UP && first > 0) {
            --first;
            scrollWindowDown();
            printHelpLine(topic.lines[first], top + 1);
        } else if (key == KEYCODE_DOWN && first + HELP_PAGE_ROWS < n) {
            ++first;
            scrollWindowUp();
            printHelpLine(topic.lines[first + HELP_PAGE_ROWS - 1], top + HELP_PAGE_ROWS);
        }
    }
}

} // namespace

void showHelpPage(const HelpTopic& topic) {
    const int n = static_cast<int>(topic.lines.size());
    const int rows = std::min(n, HELP_PAGE_ROWS);
    const int top = (25 - rows) / 2 + 1;
    const int bottom = top + rows + 1;
    const bool scrolls = n > HELP_PAGE_ROWS;
    // Without its window the page would be drawn over the caller's screen and
    // its closeWindow would take the caller's window away.
    if (openWindow(PAGE_LEFT, top, PAGE_RIGHT, bottom, FRAME_BAR, ATTR_CYAN_REV, ATTR_GREEN,
                   ATTR_CYAN_REV, ATTR_CYAN_REV, topic.title,
                   scrolls ? scrollMessage() : plainMessage()) != 0) {
        return;
    }
    for (int i = 0; i < rows; ++i) {
        printHelpLine(topic.lines[i], top + 1 + i);
    }
    if (scrolls) {
        scrollHelpLines(topic, top);
    } else {
        waitForLeaveKey();
    }
    closeWindow();
}

} // namespace orventa
