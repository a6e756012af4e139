// What the sequencer converters share: the events of one track on absolute
// ticks as a song's stream is played, the notes sounding on each key, and
// the bounds every conversion keeps, so that a damaged or hostile song ends
// in a refusal in bounded time and memory.
#pragma once

#include "convert/smf_writer.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::convert {

// Stream events a conversion may play (repeats included), and events it may
// make; beyond either the song is refused as damaged.
constexpr std::size_t CONVERT_MAX_STEPS = 4'000'000;
constexpr std::size_t CONVERT_MAX_EVENTS = 1'000'000;
// The latest tick a song may reach: what a delta time of the writer reaches.
constexpr uint64_t CONVERT_MAX_TICK = 0x0FFFFFFF;

// The count of the work one conversion did, shared by all its tracks.
struct ConvertBudget {
    std::size_t steps = 0;
    std::size_t events = 0;
    // Counts one stream event played; false once the song is past the bound.
    bool step() { return ++steps <= CONVERT_MAX_STEPS; }
    bool full() const { return steps > CONVERT_MAX_STEPS || events > CONVERT_MAX_EVENTS; }
};

// What a note of a key that is still sounding does: Tie lets the sound go
// on to the new note's end, with no new strike; Restrike ends the old note
// and strikes again.
enum class SameKey { Tie, Restrike };

class TrackEvents {
  public:
    explicit TrackEvents(ConvertBudget& budget) : budget_(budget) {}

    // A channel message, meta event or SysEx; at one tick these go before
    // the note ends and the note starts.
    void control(uint64_t tick, SmfEvent event);
    // A note of gate ticks; gate 0, velocity 0 and keys outside 0-127 sound
    // nothing. Notes come in the order of their starts.
    void note(uint64_t tick, int channel, int key, uint64_t gate, int velocity, SameKey sameKey);
    bool empty() const { return events_.empty() && sounding_.empty(); }
    // Ends the notes still sounding when their gates run out, and gives the
    // events in the order the writer keeps: by tick, then controls, note
    // ends, note starts.
    SmfTrack finish();

  private:
    struct Sounding {
        uint64_t start;
        uint64_t end;
    };
    struct Placed {
        uint64_t tick;
        int rank;
        SmfEvent event;
    };
    void place(uint64_t tick, int rank, SmfEvent event);

    ConvertBudget& budget_;
    std::vector<Placed> events_;
    std::map<int, Sounding> sounding_; // by channel << 7 | key
};

// The repeats of a stream of 4-byte events, nested: a start opens one, and
// its end, with the pass count (0 asks for an endless repeat: it plays
// twice), goes back to the first event after the start until the passes are
// done. An end without a start plays straight on.
class Repeats {
  public:
    // False when the repeats nest deeper than any song of the formats does.
    bool open(std::size_t firstEvent);
    // At a repeat's end: at moves to just before the repeat's first event
    // while passes remain.
    void close(int count, std::size_t& at);

  private:
    static constexpr std::size_t DEPTH_MAX = 32;
    struct Repeat {
        std::size_t start;
        int passesLeft; // -1 until its end is first met
    };
    std::vector<Repeat> open_;
};

// A title field without the blanks and NULs that pad it.
std::string trimmedTitle(std::string_view field);

// The SMF tempo of a number of beats a minute (120 for 0, which no song
// means), and a time signature event
// (nothing when the denominator is no power of two).
uint32_t microsecondsPerQuarter(uint32_t beatsPerMinute);
void addTimeSignature(TrackEvents& track, int numerator, int denominator);

// The conductor's start from the header RCM version 1 and Micro Musician
// songs share: the title (30 bytes at 0x02), the time signature (0x22 and
// 0x23) and the tempo, in beats a minute.
void startConductor(TrackEvents& conductor, std::string_view header, uint32_t beatsPerMinute);

// The whole file: a conductor track and the others, or nullopt with the
// reason when the song went past a bound.
std::optional<std::string> finishSong(uint16_t division, TrackEvents& conductor,
                                      std::vector<TrackEvents>& tracks, const ConvertBudget& budget,
                                      std::string& errorText);

} // namespace orventa::convert
