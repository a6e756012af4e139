// The song set of the play files, the option files and the autoplay batch:
// the marked songs of the visible list in display order, each split into
// the parts the written lines are made of. A song whose drive is not ready
// or whose file no longer opens is left out without a word.
#pragma once

#include <string>
#include <vector>

namespace orventa {

// The parts of a song's DOS path: "A:", "\MUSIC\", "SONG1", ".MID".
struct SongFile {
    std::string drive;
    std::string dir;
    std::string name;
    std::string ext;

    // A ".BAT" song, in any case: it runs itself, without the player.
    bool isBatch() const;
};

// Whether any song of the visible list is marked.
bool anySongMarked();

std::vector<SongFile> markedSongFiles();

} // namespace orventa
