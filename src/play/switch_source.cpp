// Option files read back, and the live options as the fallback.
#include "play/switch_source.h"

#include "catalogue/read_line.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"

#include <cstring>

namespace orventa {

namespace {

// Bytes that would turn a switch into shell syntax in a batch file.
const std::string& unsafeSwitchBytes() {
    static const std::string bytes = [] {
        std::string text = "<>|\"\x7F";
        for (char c = 1; c < 0x20; ++c) {
            text.push_back(c);
        }
        return text;
    }();
    return bytes;
}

} // namespace

std::string optionFilePath(const SongFile& song) {
    return song.drive + song.dir + song.name + ".OPT";
}

bool isSafeSwitch(std::string_view sjisSwitch) {
    return codepage::findByte(sjisSwitch, unsafeSwitchBytes()) == std::string_view::npos;
}

void readOptionFile(dos::DosFile* file, SwitchList& switches) {
    switches.count = 0;
    char line[READ_LINE_BYTES];
    while (switches.count < SWITCH_LIST_CAPACITY && readLine(line, file) == 0) {
        if (std::strcmp(line, "END") == 0) {
            break;
        }
        const std::size_t length = std::strlen(line);
        if (length <= OPTION_LINE_MAX) {
            switches.entries[switches.count++].assign(line, length);
        }
    }
}

SwitchList switchesFor(const SongFile& song) {
    if (settingsState.liveOptions.slots[slot::optFileMode] == 0) {
        if (dos::DosFile* file = dos::openFile(optionFilePath(song), "r")) {
            SwitchList switches;
            readOptionFile(file, switches);
            dos::closeFile(file);
            return switches;
        }
    }
    buildSwitchList();
    return settingsState.switchList;
}

} // namespace orventa
