// Writing the option files of the marked songs.
#include "play/option_files.h"

#include "platform/codepage/sjis_text.h"
#include "play/marked_songs.h"
#include "play/switch_source.h"
#include "play/written_text.h"
#include "settings/player_options.h"

#include <string>

namespace orventa {

namespace {

std::string optionFileText() {
    // Has to run before the list is read, as the result is picked up from the shared
    // settingsState.
    buildSwitchList();
    const SwitchList& switches = settingsState.switchList;
    std::string text;
    for (int i = 0; i < switches.count; ++i) {
        // Switches go in unfiltered; songCommand applies isSafeSwitch when it builds a command
        // line. With no switches the text is "END" alone.
        text += switches.entries[i];
        text.push_back('\n');
    }
    return text + "END\n";
}

} // namespace

int writeOptionFiles() {
    if (!anySongMarked()) {
        return 0;
    }
    // Built once, since each song gets the same text.
    const std::string text = optionFileText();
    // The whole list is gathered, and each file tried for reading, before the first option file is
    // written. If none can be reached, the result is still 0.
    for (const SongFile& song : markedSongFiles()) {
        const std::string path = optionFilePath(song);
        if (!writeTextWhole(path, text)) {
            showNotWritten(codepage::fileNameOf(path));
            return 1;
        }
    }
    return 0;
}

} // namespace orventa
