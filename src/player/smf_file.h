// Reading a Standard MIDI file for the player: where its header lies (at the
// start, behind a 128-byte block as in .STD and .MFF files, or at 132 inside
// an RMF file), and the few things the player shows or needs before it plays:
// the title, the tempo and time signature maps, the length. Song files are
// outside input; every read is bounded by the data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::player {

// The offsets a header may stand at.
constexpr std::size_t SMF_PLAIN = 0;
constexpr std::size_t SMF_AFTER_BLOCK = 128;
constexpr std::size_t SMF_IN_RMF = 132;

struct TempoChange {
    uint32_t tick;
    uint32_t microsPerQuarter;
};

struct TimeSignature {
    uint32_t tick;
    int numerator;
    int denominatorPower; // the denominator is 2 to this power
};

struct SmfInfo {
    std::size_t offset = 0; // of "MThd" in the file
    int format = 0;
    int trackCount = 0;                        // as the header says
    int ticksPerQuarter = 0;                   // 0 for SMPTE time
    std::string title;                         // the first text or name event of the first track
    std::vector<TempoChange> tempos;           // in tick order
    std::vector<TimeSignature> timeSignatures; // in tick order
    uint32_t lastTick = 0;                     // of the last event of any track
    std::size_t noteCount = 0;                 // note-ons of a velocity above 0
};

// Songs are read whole up to this size; a larger file is read this far.
constexpr std::size_t SONG_BYTES_MAX = 16 * 1024 * 1024;

// The variable-length number of a track at `at` (at most four bytes), moving
// `at` past it; nullopt when the bytes end first or run longer.
std::optional<uint32_t> readVarLength(std::string_view bytes, std::size_t& at);

// The bytes of a song file (at most SONG_BYTES_MAX), in a buffer of their
// own size; nullopt when it does not open.
std::optional<std::string> readSongFile(const std::string& hostPath);

// nullopt when there is no "MThd" header of 6 or more bytes at any of the
// offsets. Tracks that are cut short are read as far as they go.
std::optional<SmfInfo> readSmf(std::string_view bytes);

// The tick at which bar (1 = the first) begins, by the time signatures (4/4
// until the first); nullopt for SMPTE time or a bar past the end.
std::optional<uint32_t> tickOfBar(const SmfInfo& info, int bar);

// Seconds from the start to a tick at the song's own tempo (120 bpm until
// the first tempo event); 0 for SMPTE time.
double secondsAt(const SmfInfo& info, uint32_t tick);

} // namespace orventa::player
