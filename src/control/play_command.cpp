// The play command: the writer of the chosen form, with the session state
// file, and the way out of the program.
#include "control/play_command.h"

#include "control/session_state.h"
#include "listview/list_view.h"
#include "listview/marks.h"
#include "platform/codepage/codepage.h"
#include "play/marked_songs.h"
#include "play/play_file.h"
#include "play/play_paths.h"
#include "play/written_text.h"
#include "screen/fields.h"
#include "settings/player_options.h"

namespace orventa {

namespace {

// Results other than the two write failures are reported as no song to play.
void reportNotPlayed(int result) {
    static const std::string noSong = codepage::sjis("演奏できる曲がありません");
    switch (result) {
    case PLAY_SESSION_NOT_WRITTEN:
        showNotWritten(SESSION_FILE_NAME);
        break;
    case PLAY_FILE_NOT_WRITTEN:
        showNotWritten(PLAY_FILE_NAME);
        break;
    default:
        showMessageWait(noSong);
        break;
    }
}

} // namespace

// Only the value 1 turns either mode on: batchPlayMode 1 with allDriveMode 0 gives BatchPlay, and
// a batchPlayMode of 0 or 2 gives a play list form.
ExitCode playExitCode(int batchPlayMode, int allDriveMode) {
    if (batchPlayMode == 1) {
        return allDriveMode == 1 ? ExitCode::BatchPlayAllDrives : ExitCode::BatchPlay;
    }
    return allDriveMode == 1 ? ExitCode::PlayListAllDrives : ExitCode::PlayList;
}

ListReactions playCommand() {
    const int cursor = listView.listTop + listView.listRow;
    // Remembers whether the mark is the command's own, so that a failure never clears marks that
    // were there before.
    const bool markedHere = !anySongMarked();
    if (markedHere) {
        markEntry(cursor);
    }
    // Read once, so that the form written and the exit code agree.
    const int batchPlayMode = settingsState.liveOptions.slots[slot::batchPlayMode];
    const int result =
        batchPlayMode == 1
            ? writeBatchPlayFile(listView.listTop, listView.listRow, writeSessionState)
            : writePlayList(listView.listTop, listView.listRow, writeSessionState);
    if (result != PLAY_WRITTEN) {
        // A mark left behind would make anySongMarked true, and the next play would take this song
        // instead of the one then under the cursor.
        if (markedHere) {
            unmarkEntry(cursor);
        }
        reportNotPlayed(result);
        return {};
    }
    return endProgramWith(exitValue(playExitCode(batchPlayMode, settingsState.allDriveMode)));
}

} // namespace orventa
