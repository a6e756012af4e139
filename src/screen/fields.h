// The building blocks of every dialog: printing a text at a place, padded or
// from an offset; the busy message window and the message window that waits
// for a key; the vertical menu; the line editors for an unsigned number, a
// signed number and a Shift-JIS string; and the hook through which menus and
// editors open the help viewer. Coordinates are the screen's, absolute and
// 1-based; texts are Shift-JIS bytes.
#pragma once

#include "screen/dialog_choice.h"
#include "screen/text_screen.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orventa {

// Help builds on the screen, so the viewer is registered at start-up (none
// registered: HELP does nothing and the menu or editor goes on).
using HelpViewer = void (*)(int topic);
void setHelpViewer(HelpViewer viewer);

// setCursor(x, y), then printText(text).
void printAt(int x, int y, std::string_view sjisText);
// The text at (x, y), left-aligned and padded with blanks to width bytes;
// longer text is printed whole.
void printPadded(int x, int y, std::string_view sjisText, int width);
// printAt of the text without its switch prefix: the first bytes of the
// skip table's count for item 0-26.
void printSkipping(int x, int y, std::string_view sjisText, int item);

// Opens the centred message window on rows 10-12 (blinking yellow on a red
// bar frame), prints the text and makes the screen visible at once, for long
// work. Returns openWindow's result: on 0 the caller closes the window with
// closeWindow when the work is done; texts up to 72 bytes always fit.
int showBusyMessage(std::string_view sjisText);

// A centred one-line window (rows 10-12) holding sjisText, which waits for
// any key and closes again. The text is Shift-JIS bytes, at most 74 of them.
void showMessageWait(std::string_view sjisText);

// "↑↓：カーソル移動   改行：決定   ＥＳＣ：中止" in Shift-JIS: the key line of a
// vertical menu and of a choice list.
const std::string& menuMessage();

// The vertical menu in a window (15, top)-(66, bottom): item i printed at
// (itemColumn, top + 1 + i), a highlight bar moved by cursor up and down
// (wrapping at both ends), HELP opens the help topic, RETURN chooses, ESC
// cancels. The window is closed again before it returns. The chosen item's
// index; nothing after ESC, when the window cannot open or there are no items.
DialogChoice runMenu(int top, int bottom, std::string_view sjisTitle, std::string_view sjisMessage,
                     std::span<const std::string> sjisItems, int itemColumn, int helpTopic);

// A Yes/No question in the window (18, 10)-(62, 12) with a bar frame in
// windowAttr: the question printed at (20, 11) ends with "   Yes   No  ",
// whose chosen word is shown in choiceAttr (No at first). Y or N answers at
// once, the cursor keys left and right switch, RETURN takes the shown
// answer, ESC cancels, HELP opens the topic unless it is -1. True only for
// Yes; false also when the window cannot open.
struct YesNoQuestion {
    int windowAttr;
    std::string_view sjisTitle;
    std::string_view sjisQuestion;
    int choiceAttr;
    int helpTopic;
};
bool askYesNo(const YesNoQuestion& question);

// Number editors for a right-aligned field of width (1-9) cells at (x, y),
// in ATTR_RED_REV with the cursor shown. Digits build a new value from 0
// (editSignedNumber: "-" makes it negative and width - 1 digits fit); the
// input ends on a key whose character is below 0x20 or when the field is
// full. The variable takes the typed value whatever key ended the input (ESC
// included) and keeps its value when no digit was typed. HELP opens the topic
// unless it is 0. Result: the KeyCode that ended the input (the last digit's
// when the field filled); the cursor is hidden and ATTR_RED current again.
KeyCode editNumber(int& variable, int width, int x, int y, int helpTopic);
KeyCode editSignedNumber(int& variable, int width, int x, int y, int helpTopic);

// Result of editString.
constexpr int EDIT_CANCELLED = 27;
constexpr int EDIT_ENTERED = 13;

// String editor at (x, y), in the current attribute, with the cursor shown.
// It starts empty and takes at most maxLength (up to 80) bytes, never half of
// a two-byte character; BS removes the last character. RETURN copies the text
// to destination and returns 13; ESC returns 27 and leaves destination alone.
// HELP opens the topic unless it is -1.
int editString(std::string& destination, int maxLength, int x, int y, int helpTopic);

// One byte of typed text from the console, without echo: Shift-JIS bytes,
// 0x0D RETURN, 0x1B ESC, 0x08 BS, 0x09 TAB, 0x1F HELP.
uint8_t readConsoleByte();

} // namespace orventa
