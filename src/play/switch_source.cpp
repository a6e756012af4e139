// Option files read back, and the live options as the fallback.
#include "play/switch_source.h"

#include "catalogue/read_line.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"

#include <cstring>

namespace orventa {

namespace {

// Bytes that would turn a switch into shell syntax in a batch file.
bool isUnsafeByte(unsigned char b) {
    // The parameter is unsigned so that bytes from 0x80 up do not compare as negative and fall
    // below 0x20.
    return b < 0x20 || b == 0x7F || b == '<' || b == '>' || b == '|' || b == '"';
}

} // namespace

std::string optionFilePath(const SongFile& song) {
    // No separator is put in between, so dir has to bring its own backslashes.
    return song.drive + song.dir + song.name + ".OPT";
}

bool isSafeSwitch(std::string_view sjisSwitch) {
    for (std::size_t i = 0; i < sjisSwitch.size(); ++i) {
        const auto b = static_cast<unsigned char>(sjisSwitch[i]);
        if (codepage::PRINTER_LEAD_BYTES.contains(b)) {
            // The end test must come first, because the second test steps i onto the trail byte.
            // That byte is thereby consumed and does not reach isUnsafeByte.
            if (i + 1 == sjisSwitch.size() ||
                !codepage::isTrailByte(static_cast<unsigned char>(sjisSwitch[++i]))) {
                return false;
            }
        } else if (isUnsafeByte(b)) {
            return false;
        }
    }
    return true;
}

void readOptionFile(dos::DosFile* file, SwitchList& switches) {
    switches.count = 0;
    char line[READ_LINE_BYTES];
    // Capacity is tested before the read, so a full list takes no further line from the file.
    while (switches.count < SWITCH_LIST_CAPACITY && readLine(line, file) == 0) {
        if (std::strcmp(line, "END") == 0) {
            break;
        }
        const std::size_t length = std::strlen(line);
        // A dropped line uses up no entry; an empty line does, as an empty switch.
        if (length <= OPTION_LINE_MAX) {
            switches.entries[switches.count++].assign(line, length);
        }
    }
}

SwitchList switchesFor(const SongFile& song) {
    if (settingsState.liveOptions.slots[slot::optFileMode] == 0) {
        // A file that opens settles the matter: even with no usable line its empty list is
        // returned, without falling back to the live options.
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
