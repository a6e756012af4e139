// Reading back what a converter wrote: the notes (each on and its off) and
// the other events of every track, on absolute ticks, for the tests to
// compare. Any fault in the file's structure fails the read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace orventa::convert::testing {

// Parses a MIDI file strictly and gives its events on absolute ticks. convertedBy runs a converter
// and passes its output to readSmf, which checks the header, hands each track to readTrack and
// sorts the gathered events; notesOn then picks out one channel. All tracks add to the same
// SmfReadBack, and the first fault ends the read with no result, so a test does not compare half a
// file.
struct Note {
    int channel;
    int key;
    uint32_t on;
    uint32_t off;
    int velocity;
    friend bool operator==(const Note&, const Note&) = default;
};

// A bend on channel 1 has status 0xE1. Messages with a single data byte, such as a program change,
// leave data2 at 0.
struct Control {
    uint32_t tick;
    int status; // with its channel
    int data1;
    int data2;
    friend bool operator==(const Control&, const Control&) = default;
};

struct Tempo {
    uint32_t tick;
    uint32_t microsecondsPerQuarter;
    friend bool operator==(const Tempo&, const Tempo&) = default;
};

// Notes, controls and tempos are sorted once all tracks are read; sysEx stays in file order. The
// title is the first name that is not empty.
struct SmfReadBack {
    int division = 0;
    int tracks = 0;
    std::vector<Note> notes;       // by start, then channel and key
    std::vector<Control> controls; // programs, controllers, pressures, bends
    std::vector<Tempo> tempos;
    std::vector<std::pair<uint32_t, std::string>> sysEx; // the bytes after F0
    std::string title;
};

inline uint32_t bigEndian(std::string_view bytes, std::size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Gives nullopt when the bytes run out or the fourth still asks for another, four being the most
// the format allows. On success at stands just past the number: 81 40 gives 192 and moves it by
// two.
inline std::optional<uint32_t> readVariable(std::string_view bytes, std::size_t& at) {
    uint32_t value = 0;
    for (int i = 0; i < 4 && at < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

inline bool readTrack(std::string_view track, SmfReadBack& out) {
    // Each channel and key has a list of starts with their velocities, so the same key may be
    // struck again before it is released.
    std::map<std::pair<int, int>, std::vector<std::pair<uint32_t, int>>> sounding;
    uint32_t now = 0;
    std::size_t at = 0;
    bool ended = false;
    while (at < track.size() && !ended) {
        const std::optional<uint32_t> delta = readVariable(track, at);
        if (!delta || at >= track.size()) {
            return false;
        }
        now += *delta;
        const int status = static_cast<unsigned char>(track[at++]);
        // Both forms carry a length, but a meta event has a type byte before it and an exclusive
        // does not.
        if (status == 0xFF || status == 0xF0) {
            const int type = status == 0xFF ? static_cast<unsigned char>(track[at++]) : 0;
            const std::optional<uint32_t> length = readVariable(track, at);
            if (!length || at + *length > track.size()) {
                return false;
            }
            const std::string data(track.substr(at, *length));
            at += *length;
            if (status == 0xF0) {
                out.sysEx.emplace_back(now, data);
            } else if (type == 0x51) {
                out.tempos.push_back({now, bigEndian(data, 0, 3)});
            } else if (type == 0x03 && out.title.empty()) {
                out.title = data;
            } else if (type == 0x2F) {
                // The end-of-track event stops the loop, and the last line of the function then
                // demands that no bytes follow it.
                ended = true;
            }
            continue;
        }
        const int kind = status & 0xF0;
        const int size = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        // A byte below 0x80 here would be running status, which this reader refuses.
        if (status < 0x80 || at + static_cast<std::size_t>(size) > track.size()) {
            return false;
        }
        const int data1 = static_cast<unsigned char>(track[at]);
        const int data2 = size == 2 ? static_cast<unsigned char>(track[at + 1]) : 0;
        at += static_cast<std::size_t>(size);
        const std::pair<int, int> slot{status & 0x0F, data1};
        // A start with velocity 0 counts as an end, by MIDI convention, and so falls to the next
        // branch.
        if (kind == 0x90 && data2 > 0) {
            sounding[slot].emplace_back(now, data2);
        } else if (kind == 0x80 || kind == 0x90) {
            if (sounding[slot].empty()) {
                return false; // an end without its start
            }
            // The oldest start is ended first: starts at 0 and 10 with ends at 20 and 30 give
            // notes 0-20 and 10-30. The pair is copied, so erasing it from the list does not
            // disturb the values.
            const auto [on, velocity] = sounding[slot].front();
            sounding[slot].erase(sounding[slot].begin());
            out.notes.push_back({slot.first, data1, on, now, velocity});
        } else {
            out.controls.push_back({now, status, data1, data2});
        }
    }
    for (const auto& [slot, starts] : sounding) {
        if (!starts.empty()) {
            return false; // a note that never ends
        }
    }
    return ended && at == track.size();
}

// The events of a whole file, or nullopt when it is not a sound SMF.
inline std::optional<SmfReadBack> readSmf(std::string_view smf) {
    // The size is tested first so that the fixed offsets up to 14 can be read.
    if (smf.size() < 14 || smf.substr(0, 4) != "MThd" || bigEndian(smf, 4, 4) != 6) {
        return std::nullopt;
    }
    SmfReadBack out;
    out.division = static_cast<int>(bigEndian(smf, 12, 2));
    const uint32_t tracks = bigEndian(smf, 10, 2);
    std::size_t at = 14;
    for (uint32_t t = 0; t < tracks; ++t) {
        if (at + 8 > smf.size() || smf.substr(at, 4) != "MTrk") {
            return std::nullopt;
        }
        const uint32_t length = bigEndian(smf, at + 4, 4);
        // The length is checked against the file before the track is cut out, as substr would
        // silently shorten it.
        if (at + 8 + length > smf.size() || !readTrack(smf.substr(at + 8, length), out)) {
            return std::nullopt;
        }
        at += 8 + length;
        ++out.tracks;
    }
    // Bytes after the announced number of tracks also count as a fault.
    if (at != smf.size()) {
        return std::nullopt;
    }
    // A stable sort leaves notes alike in start, channel and key in the order in which they ended
    // within their track.
    std::stable_sort(out.notes.begin(), out.notes.end(), [](const Note& a, const Note& b) {
        return std::tie(a.on, a.channel, a.key) < std::tie(b.on, b.channel, b.key);
    });
    // Only the tick is compared, so controls on one tick keep the order of the tracks and, within
    // a track, that of writing. A program change written before a volume stays before it.
    std::stable_sort(out.controls.begin(), out.controls.end(),
                     [](const Control& a, const Control& b) { return a.tick < b.tick; });
    std::stable_sort(out.tempos.begin(), out.tempos.end(),
                     [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    return out;
}

// The notes of one channel.
inline std::vector<Note> notesOn(const SmfReadBack& events, int channel) {
    std::vector<Note> notes;
    // The order by start is kept, so the last element is the channel's latest note.
    for (const Note& note : events.notes) {
        if (note.channel == channel) {
            notes.push_back(note);
        }
    }
    return notes;
}

// What a converter makes of a song, read back; a test failure (and no
// events) when it refuses the song or the file does not read.
inline SmfReadBack convertedBy(std::optional<std::string> (*convert)(std::string_view,
                                                                     std::string&),
                               const std::string& bytes) {
    std::string error;
    const std::optional<std::string> smf = convert(bytes, error);
    EXPECT_TRUE(smf) << error;
    // A refused song is not read at all, so it fails both checks, the first of them with the
    // converter's message.
    const std::optional<SmfReadBack> events = smf ? readSmf(*smf) : std::nullopt;
    EXPECT_TRUE(events);
    return events.value_or(SmfReadBack{});
}

} // namespace orventa::convert::testing
