// The shuffle pass over the play list file (start-up's argument "3"): the
// song pairs are put in a random order with the list shuffle's generator;
// the two mode lines, the lines of each pair and the end pair stay as they
// were written. A file that cannot be read whole as one of ours is left
// byte for byte as it was.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orventa {

// The longest line of a play list the pass reads, and how many song pairs
// it holds at most.
constexpr std::size_t PLAY_LIST_LINE_MAX = 1024;
constexpr int PLAY_LIST_PAIRS_MAX = 1200;

struct PlayListPairs {
    std::array<std::string, 2> modeLines;
    // The song pairs (line A, line B), then the end pair, whose line B is
    // "END:".
    std::vector<std::pair<std::string, std::string>> pairs;
};

// The lines of a play list as a text stream gives them (LF ends a line; the
// last may lack it), through the end pair. nullopt for a line longer than
// PLAY_LIST_LINE_MAX bytes, a missing end pair or more than 1200 song pairs.
std::optional<PlayListPairs> parsePlayList(std::string_view text);

// Three sweeps over the song pairs: each position exchanged with another
// drawn at random. Fewer than two song pairs draw nothing; the end pair
// never moves.
void shufflePairs(PlayListPairs& list);

// The lines again, each ended by "\n".
std::string formatPlayList(const PlayListPairs& list);

// The whole pass with its busy message: 0 when the file was rewritten in
// its new order, 1 when it is missing, damaged or could not be rewritten.
int shufflePlayList();

} // namespace orventa
