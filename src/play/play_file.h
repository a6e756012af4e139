// The play file Orventa$.bat, as the play list file or as the looping batch
// file, written together with the session state file for one play run. Both
// go through the whole-file writer and are replaced as a pair: either both
// are this run's, or the play file is the one from before and no session
// state file of this run is left beside it.
#pragma once

namespace orventa {

namespace dos {
struct DosFile;
}

// The session state file is program control's: the play command hands its
// writer in. It writes the state to an open stream; 0, or nonzero when a
// write failed.
using SessionStateWriter = int (*)(int listTop, int listRow, dos::DosFile* file);

// What a play writer did. Anything but PLAY_WRITTEN wrote nothing.
enum PlayWriteResult : int {
    PLAY_WRITTEN = 0,
    PLAY_NO_SONG = 1,             // no marked song, or a loop without a song to play
    PLAY_SESSION_NOT_WRITTEN = 2, // the session state file could not be written
    PLAY_FILE_NOT_WRITTEN = 3,    // the play file could not be written
};

// The play list: two mode lines, a pair of lines per song, the end pair.
int writePlayList(int listTop, int listRow, SessionStateWriter writeSession);

// The looping batch file: the songs but batch files, each in its own
// directory, in repeat mode for ever, then back to startDir and orventa.exe
// with ALL or CUR. In repeat mode a loop without any song is not written.
int writeBatchPlayFile(int listTop, int listRow, SessionStateWriter writeSession);

} // namespace orventa
