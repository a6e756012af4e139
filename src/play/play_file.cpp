// The two forms of the play file and the paired write with the session
// state file.
#include "play/play_file.h"

#include "catalogue/song_table.h"
#include "platform/dos/dos.h"
#include "play/batch_lines.h"
#include "play/marked_songs.h"
#include "play/play_paths.h"
#include "play/switch_source.h"
#include "settings/player_options.h"

#include <string>

namespace orventa {

namespace {

void appendLine(std::string& out, std::string_view text) {
    out.append(text);
    out.push_back('\n');
}

bool repeatModeOn() {
    return settingsState.liveOptions.slots[slot::repeatMode] == 1;
}

std::string playListText(const std::vector<SongFile>& songs) {
    std::string text;
    appendLine(text, repeatModeOn() ? "REPEATMODE" : "NOREPMODE");
    const bool shuffled = settingsState.liveOptions.slots[slot::orderMode] == ORDER_SHUFFLED;
    appendLine(text, shuffled ? "RANDOMMODE" : "NORANDMODE");
    for (const SongFile& song : songs) {
        appendLine(text, "DR:" + song.drive + song.dir);
        appendLine(text, songCommand(song, switchesFor(song)));
    }
    appendLine(text, "DR:" + songTable.listDir);
    appendLine(text, "END:");
    return text;
}

// Empty when repeat mode would loop over no song at all.
std::string batchPlayText(const std::vector<SongFile>& songs) {
    std::string text;
    appendLine(text, "ECHO OFF");
    appendLine(text, ":TTLAutoplay Bat File.");
    if (repeatModeOn()) {
        appendLine(text, ":LOOP");
    }
    bool anySong = false;
    for (const SongFile& song : songs) {
        if (!song.isBatch()) {
            appendBatchSongLines(text, song, switchesFor(song));
            anySong = true;
        }
    }
    if (repeatModeOn()) {
        if (!anySong) {
            return {};
        }
        appendLine(text, "goto LOOP");
    }
    appendLine(text, ":FINISH");
    appendReturnToStartDir(text);
    appendLine(text, settingsState.allDriveMode == 1 ? "orventa.exe ALL" : "orventa.exe CUR");
    return text;
}

// Every byte of both files is on the disk before either replaces its old
// one. The session state file goes first; when the play file then cannot be
// put in place, the new session state file is taken away again, so that it
// never stands beside an older play file as if they were one run's.
int writePlayFilePair(int listTop, int listRow, SessionStateWriter writeSession,
                      const std::string& playText) {
    const std::string sessionPath = sessionStatePath();
    dos::DosFile* session = dos::openWholeFile(sessionPath, "w");
    if (session == nullptr) {
        return PLAY_SESSION_NOT_WRITTEN;
    }
    if (writeSession(listTop, listRow, session) != 0 || dos::syncWholeFile(session) != 0) {
        dos::abandonWholeFile(session);
        return PLAY_SESSION_NOT_WRITTEN;
    }
    dos::DosFile* play = dos::openWholeFile(playFilePath(), "w");
    if (play == nullptr) {
        dos::abandonWholeFile(session);
        return PLAY_FILE_NOT_WRITTEN;
    }
    if (dos::writeText(playText, play) != 0 || dos::syncWholeFile(play) != 0) {
        dos::abandonWholeFile(play);
        dos::abandonWholeFile(session);
        return PLAY_FILE_NOT_WRITTEN;
    }
    if (dos::commitWholeFile(session) != 0) {
        dos::abandonWholeFile(play);
        return PLAY_SESSION_NOT_WRITTEN;
    }
    if (dos::commitWholeFile(play) != 0) {
        dos::deleteFile(sessionPath);
        return PLAY_FILE_NOT_WRITTEN;
    }
    return PLAY_WRITTEN;
}

} // namespace

int writePlayList(int listTop, int listRow, SessionStateWriter writeSession) {
    if (!anySongMarked()) {
        return PLAY_NO_SONG;
    }
    return writePlayFilePair(listTop, listRow, writeSession, playListText(markedSongFiles()));
}

int writeBatchPlayFile(int listTop, int listRow, SessionStateWriter writeSession) {
    if (!anySongMarked()) {
        return PLAY_NO_SONG;
    }
    const std::string text = batchPlayText(markedSongFiles());
    if (text.empty()) {
        return PLAY_NO_SONG;
    }
    return writePlayFilePair(listTop, listRow, writeSession, text);
}

} // namespace orventa
