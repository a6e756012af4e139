// Small Standard MIDI files made by the tests: one track of notes, a name, a
// tempo and a time signature, with the bytes of each event spelled out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace orventa::player::testing {

// smfWith puts the note-off at startTick + lengthTicks. Use a length of at least 1: with 0 the
// note-off would sort before its own note-on.
struct Note {
    int channel; // 0-15
    int key;
    uint32_t startTick;
    uint32_t lengthTicks;
};

// Number and value go into the file as they are, so both must be 0-127; the channel, 0-15, is
// merged into the status byte.
struct Control {
    int channel;
    int number;
    int value;
    uint32_t tick;
};

struct Program {
    int channel;
    int program;
    uint32_t tick;
};

// Writes seven bits a byte, highest group first, with the top bit set on each byte but the last:
// 768 becomes 86 00 in hex. Five bytes are enough for 32 bits.
inline void putVarLength(std::string& out, uint32_t value) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(value & 0x7F);
    while ((value >>= 7) != 0) {
        bytes[n++] = static_cast<char>(0x80 | (value & 0x7F));
    }
    // The groups were collected lowest first, so they are written out backwards.
    while (n > 0) {
        out += bytes[--n];
    }
}

// Highest byte first, as MIDI files want it: 500000 in 3 bytes is 07 A1 20.
inline void putBig(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

// Format 0, 96 ticks a quarter, 120 bpm (or microsPerQuarter), 4/4 unless
// numerator says otherwise, the notes at velocity 100, and the controller
// and program changes.
inline std::string smfWith(const std::vector<Note>& notes, const std::string& title = "Test",
                           uint32_t microsPerQuarter = 500000, int numerator = 4,
                           const std::vector<Control>& controls = {},
                           const std::vector<Program>& programs = {}) {
    struct Event {
        uint32_t tick;
        int order; // note-offs before note-ons at one tick
        std::string bytes;
    };
    std::vector<Event> events;
    for (const Note& note : notes) {
        events.push_back(
            {note.startTick,
             1,
             {static_cast<char>(0x90 | note.channel), static_cast<char>(note.key), 100}});
        events.push_back(
            {note.startTick + note.lengthTicks,
             0,
             {static_cast<char>(0x80 | note.channel), static_cast<char>(note.key), 0}});
    }
    for (const Control& control : controls) {
        // Order 0 places controllers and programs before the note-ons of the same tick, so they
        // already apply to those notes.
        events.push_back({control.tick,
                          0,
                          {static_cast<char>(0xB0 | control.channel),
                           static_cast<char>(control.number), static_cast<char>(control.value)}});
    }
    for (const Program& change : programs) {
        events.push_back(
            {change.tick,
             0,
             {static_cast<char>(0xC0 | change.channel), static_cast<char>(change.program)}});
    }
    // The delta times below are unsigned differences, so the events must be in rising order of
    // tick.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string track;
    // The title's length is written as one byte, which holds for titles of up to 127 bytes.
    track += std::string("\x00\xFF\x03", 3) + static_cast<char>(title.size()) + title;
    track += std::string("\x00\xFF\x51\x03", 4);
    putBig(track, microsPerQuarter, 3);
    // The 02 after the numerator is a power of two: a quarter as the beat.
    track += std::string("\x00\xFF\x58\x04", 4) + static_cast<char>(numerator) +
             std::string("\x02\x18\x08", 3);
    uint32_t tick = 0;
    for (const Event& event : events) {
        putVarLength(track, event.tick - tick);
        tick = event.tick;
        track += event.bytes;
    }
    track += std::string("\x00\xFF\x2F\x00", 4);
    std::string smf = "MThd";
    putBig(smf, 6, 4);
    putBig(smf, 0, 2);
    putBig(smf, 1, 2);
    putBig(smf, 96, 2);
    smf += "MTrk";
    // The chunk's length comes before its data, so the track is built first.
    putBig(smf, static_cast<uint32_t>(track.size()), 4);
    return smf + track;
}

} // namespace orventa::player::testing
