// The one Standard MIDI file writer of the converters: tracks of timed events
// in, the bytes of a format 1 file out, in memory. Every song format is turned
// into events on absolute ticks; the writer orders them, puts the delta times
// and the end of each track, and bounds what it writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orventa::convert {

// One event at an absolute tick: a channel message with its status byte
// (running status is never used), a meta event (0xFF, type, length as a
// variable-length number, data) or a SysEx (0xF0, length, data ending in
// 0xF7), as it stands in a track without its delta time.
struct SmfEvent {
    uint32_t tick = 0;
    std::string bytes;
};

struct SmfTrack {
    std::vector<SmfEvent> events; // any order: the writer sorts them, stably
};

// The most a converted song may take: beyond this a damaged or hostile file
// is refused rather than written out.
constexpr std::size_t SMF_MAX_BYTES = 16u << 20;

// Builders of the common events.
SmfEvent channelEvent(uint32_t tick, int status, int data1);
SmfEvent channelEvent(uint32_t tick, int status, int data1, int data2);
SmfEvent metaEvent(uint32_t tick, int type, const std::string& data);
SmfEvent tempoEvent(uint32_t tick, uint32_t microsecondsPerQuarter);
SmfEvent sysExEvent(uint32_t tick, const std::string& dataAfterF0); // ends in 0xF7

// The variable-length number of a delta time or a length.
std::string variableLength(uint32_t value);

// A format 1 file of the tracks (each given the end-of-track meta event after
// its last event), with division ticks a quarter note; nullopt when it would
// be larger than SMF_MAX_BYTES or a tick is past what a delta can reach.
std::optional<std::string> writeSmf(uint16_t division, const std::vector<SmfTrack>& tracks);

} // namespace orventa::convert
