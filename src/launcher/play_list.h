// The play list file: two mode lines, then pairs of a "DR:" line (the song's
// drive and directory) and a command line, ended by the pair whose command
// is "END:". Playing it runs each command as a batch statement in its
// directory; a result of 2 or more stops the list, and repeat mode plays it
// again until then.
#pragma once

#include "launcher/batch_interpreter.h"

#include <optional>
#include <string>
#include <vector>

namespace orventa::launcher {

struct PlayListPair {
    std::string dir;     // after "DR:", as written ("A:\MUSIC\")
    std::string command; // a batch line
};

struct PlayList {
    bool repeat = false; // REPEATMODE
    bool random = false; // RANDOMMODE
    std::vector<PlayListPair> songs;
    std::string endDir; // the end pair's directory, empty without an end pair
};

// Pairs read at most, as the system writes at most 1200 songs.
constexpr std::size_t PLAY_LIST_SONGS_MAX = 1200;

// The play list of a file's lines; nullopt when the two mode lines are not
// there. Reading stops at the end pair, at a line A without "DR:", or after
// PLAY_LIST_SONGS_MAX pairs.
std::optional<PlayList> parsePlayList(const std::vector<std::string>& lines);

// Makes a "DR:" directory current: its drive, then the directory itself (a
// trailing backslash dropped unless it is the root). 0, or -1 (reported).
int enterDirectory(std::string_view dosDir, BatchHost& host);

// Plays the list through the interpreter; on every way out the end pair's
// directory becomes current. Finished also when a song's result stopped it.
BatchOutcome playPlayList(const PlayList& list, BatchInterpreter& interpreter, BatchHost& host);

} // namespace orventa::launcher
