// The shared lines of the written play and batch files.
#include "play/batch_lines.h"

#include "catalogue/song_table.h"
#include "platform/codepage/sjis_text.h"
#include "play/switch_source.h"

namespace orventa {

namespace {

void appendLine(std::string& out, std::string_view text) {
    out.append(text);
    out.push_back('\n');
}

} // namespace

// Any playerVersion but 1 selects peluxv3.exe. The trailing blank is part of the result, as
// songCommand appends the next word directly.
std::string_view playerCommand() {
    return settingsState.playerVersion == 1 ? "peluxv4.exe " : "peluxv3.exe ";
}

std::string songCommand(const SongFile& song, const SwitchList& switches) {
    std::string command;
    if (!song.isBatch()) {
        command = playerCommand();
        for (int i = 0; i < switches.count; ++i) {
            // An unsafe switch is dropped on its own; the others and the song still make up the
            // command.
            if (isSafeSwitch(switches.entries[i])) {
                command += switches.entries[i];
                command.push_back(' ');
            }
        }
    }
    // No directory is given here: the caller's text has to make the song's directory current
    // first.
    return command + song.name + song.ext;
}

std::string cdTarget(std::string_view drive, std::string_view dir) {
    // "\MUSIC\" becomes "\MUSIC", while the root "\" has size 1 and stays. The last byte goes
    // unchecked, so a longer dir must end in its backslash.
    if (dir.size() > 1) {
        dir.remove_suffix(1);
    }
    return std::string(drive) + std::string(dir);
}

std::string batchText(std::string_view sjisText) {
    std::string out;
    std::size_t from = 0;
    // Each pass copies up to and including the '%', then adds a second: "50%OFF" gives "50%%OFF".
    // After a final '%' from equals the size, and substr yields an empty tail.
    for (std::size_t at; (at = codepage::findByte(sjisText, "%", from)) != std::string_view::npos;
         from = at + 1) {
        out.append(sjisText.substr(from, at + 1 - from));
        out.push_back('%');
    }
    out.append(sjisText.substr(from));
    return out;
}

void appendBatchSongLines(std::string& out, const SongFile& song, const SwitchList& switches) {
    // The drive comes first because cd sets a drive's directory without switching to that drive.
    appendLine(out, song.drive);
    appendLine(out, "cd " + batchText(cdTarget(song.drive, song.dir)));
    appendLine(out, batchText(songCommand(song, switches)));
    // ERRORLEVEL 2 holds for exit codes of 2 and above, so 0 and 1 go on to the next song. The
    // caller must write the FINISH label.
    appendLine(out, "if ERRORLEVEL 2 goto FINISH");
}

void appendReturnToStartDir(std::string& out) {
    codepage::PathParts start = codepage::splitPath(songTable.startDir);
    appendLine(out, start.drive);
    appendLine(out, "cd " + batchText(cdTarget(start.drive, start.dir)));
}

} // namespace orventa
