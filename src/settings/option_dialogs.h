// The option dialogs: each edits one field of liveOptions (the drive-mode
// dialog allDriveMode) in a pop-up window of its own, closes it before it
// returns, writes the field when the user confirms and leaves it on ESC
// unless said otherwise, and opens its help topic on HELP. A dialog whose
// window cannot open returns at once without reading a key. Coordinates are
// the screen's, absolute and 1-based; texts are Shift-JIS.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orventa {

// The list of value texts under a title, with a highlight bar moved by the
// cursor keys (wrapping). Returns the chosen value after RETURN, current
// after ESC. A current value outside the list starts the bar on 0.
int choiceDialog(std::string_view sjisTitle, std::span<const std::string> sjisTexts, int current,
                 int helpTopic);
// choiceDialog on a choice option of optionDescriptions: stores the result in
// its field, then redraws the status line where the option says so.
void runChoiceOption(int option);

// The number dialogs. The editors store what was typed whatever key ended
// the input, ESC included, and keep the old value when no digit was typed.
void repeatCountDialog();
void tempoAdjustDialog();
void timeBaseDialog(); // redraws the status line
void fastForwardDialog();

// keyTranspose on a slider of -14 ... +14.
void keyTransposeDialog();
// channelMap, one character per channel, "0"-"9" and "A"-"G".
void channelMapDialog();
// trackPlayMask over 16 tracks; redraws the status line after RETURN.
void muteDialog();
// The formatFilter bits of the song kinds; the others stay as they are.
void formatFilterDialog();

// The choice of allDriveMode, only while RUVEZEV names a directory; redraws
// the status line. Returns whether it was offered. The directory line is the
// caller's to redraw, since over the settings pages it lies under the page.
bool driveModeDialog();

// The option dialog of a typed switch name ("/G" RETURN, "/GSD", "/#"): the
// window closes as soon as one dialog has run or a key continues no name.
void switchEntryDialog();

} // namespace orventa
