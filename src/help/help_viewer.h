// The help viewer: one numbered topic of the help file ORVE320.HLP in a
// pop-up window over the calling screen, scrolling when it is long. Nothing is
// cached: the file is found, read and closed on every call, so an edited file
// shows at once.
#pragma once

#include <string>
#include <string_view>

namespace orventa {

// Where the help file is looked for last, after the current directory and
// PATH: the DOS directory the program was started in. Help builds below the
// catalogue, so start-up hands the value in (setHelpStartDir) instead of help
// reading the song table.
struct HelpState {
    std::string startDir; // DOS path, Shift-JIS; empty: no last resort
};
extern HelpState helpState;

// Start-up calls this once with the song table's start directory (a DOS path
// such as "A:\MUSIC", with or without the trailing backslash).
void setHelpStartDir(std::string_view dosDir);

// Shows the topic and returns when the user leaves it (RETURN or ESC). Shows
// nothing when the file has no such topic; shows the missing-file message in
// showMessageWait when the file is found nowhere. Fits screen/fields.h's
// HelpViewer, so start-up registers it with setHelpViewer(showHelp).
void showHelp(int topic);

} // namespace orventa
