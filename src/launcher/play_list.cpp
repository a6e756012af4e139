// Reading and playing the play list file.
#include "launcher/play_list.h"

#include "contract/player_codes.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"

namespace orventa::launcher {
namespace {

// Turns the lines of a play list into songs and an end directory, then runs the song commands in
// file order, each after its directory has become current. parsePlayList touches no drive;
// playPlayList repeats playPass, and both of these change directory through enterDirectory. The
// interpreter carries the state between them: errorlevel can stop a pass, and songsPlayed shows
// whether a repeated pass did anything.
constexpr std::string_view DIR_PREFIX = "DR:";
constexpr std::string_view END_COMMAND = "END:";

// Plays every pair once: true when a result of STOPPED or more (or the end of the
// batch run) stopped the pass.
bool playPass(const PlayList& list, BatchInterpreter& interpreter, BatchHost& host,
              BatchOutcome& outcome) {
    for (std::size_t i = 0; i < list.songs.size(); ++i) {
        const PlayListPair& pair = list.songs[i];
        if (enterDirectory(pair.dir, host) != 0) {
            continue;
        }
        // Cleared so that a command that sets no result is not judged by the one before it.
        interpreter.errorlevel = 0;
        host.songPlace(i + 1, list.songs.size());
        outcome = interpreter.runLine(pair.command);
        if (outcome.end != BatchEnd::Finished || interpreter.errorlevel >= STOPPED) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<PlayList> parsePlayList(const std::vector<std::string>& lines) {
    if (lines.size() < 2) {
        return std::nullopt;
    }
    PlayList list;
    list.repeat = lines[0] == "REPEATMODE";
    list.random = lines[1] == "RANDOMMODE";
    if ((!list.repeat && lines[0] != "NOREPMODE") || (!list.random && lines[1] != "NORANDMODE")) {
        return std::nullopt;
    }
    // Two lines a step, so a last "DR:" line without its command is dropped.
    for (std::size_t i = 2; i + 1 < lines.size(); i += 2) {
        if (!lines[i].starts_with(DIR_PREFIX)) {
            break;
        }
        std::string dir = lines[i].substr(DIR_PREFIX.size());
        // Looked for ahead of the limit, so an end pair right after PLAY_LIST_SONGS_MAX songs
        // still counts.
        if (lines[i + 1] == END_COMMAND) {
            list.endDir = dir;
            break;
        }
        if (list.songs.size() == PLAY_LIST_SONGS_MAX) {
            break;
        }
        list.songs.push_back({dir, lines[i + 1]});
    }
    return list;
}

int enterDirectory(std::string_view dosDir, BatchHost& host) {
    std::string dir(dosDir);
    const char letter = codepage::upperAscii(dir.empty() ? '\0' : dir[0]);
    // The length is tested before dir[1] is read, and the drive changes only once the form is
    // right (A is 0, C is 2). It stays changed if the directory then fails.
    if (dir.size() < 2 || dir[1] != ':' || letter < 'A' || letter > 'Z' ||
        dos::setCurrentDrive(letter - 'A') != 0) {
        host.report("not run: DR:" + dir + " (no such drive)");
        return -1;
    }
    // "A:\MUSIC\" becomes "A:\MUSIC", while the three bytes of "A:\" stay whole; "A:" alone skips
    // the directory change below.
    if (dir.size() > 3 && codepage::endsInBackslash(dir)) {
        dir.pop_back();
    }
    if (dir.size() > 2 && dos::changeDirectory(dir) != 0) {
        host.report("not run: DR:" + dir + " (no such directory)");
        return -1;
    }
    return 0;
}

BatchOutcome playPlayList(const PlayList& list, BatchInterpreter& interpreter, BatchHost& host) {
    BatchOutcome outcome;
    for (;;) {
        long playedBefore = interpreter.songsPlayed;
        if (playPass(list, interpreter, host, outcome) || !list.repeat) {
            break;
        }
        // Without this a repeated list whose directories are all gone would loop for ever, as each
        // pass skips every pair and returns false.
        if (interpreter.songsPlayed == playedBefore) {
            host.report("stopped: the repeated play list played no song");
            outcome = {BatchEnd::Stopped, {}};
            break;
        }
    }
    host.songPlace(0, 0);
    if (!list.endDir.empty()) {
        enterDirectory(list.endDir, host);
    }
    return outcome;
}

} // namespace orventa::launcher
