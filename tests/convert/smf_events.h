// A converted song read back for the tests: its division, its notes with
// their lengths, its tempo changes and its other events, each on its tick.
// Only what the writer writes is read (no running status).
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orventa::convert::testing {

// Walks a MIDI file chunk by chunk and sorts its events into notes, tempos, names and the rest.
// smfEvents moves one position through the string; varAt advances it, while bigAt reads at a place
// it is given. Delta times add up to absolute ticks, starting again from zero in each track. The
// input must be a well-formed file, since the result has no way to report a damaged one.
struct HeardNote {
    int channel;
    int key;
    uint32_t start;
    uint32_t length;
    int velocity;
    bool operator==(const HeardNote&) const = default;
};

struct SmfEvents {
    int division = 0;
    std::vector<HeardNote> notes;                         // by start, then channel, then key
    std::vector<std::pair<uint32_t, uint32_t>> tempos;    // tick, microseconds a quarter
    std::vector<std::pair<uint32_t, std::string>> others; // channel messages and SysEx bytes
    std::vector<std::string> names;                       // of the song and of its tracks
};

// The cast to unsigned char matters: a byte such as A1 could otherwise be negative and overwrite
// the higher bits. 07 A1 20 gives 500000.
inline uint32_t bigAt(const std::string& s, std::size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        v = v << 8 | static_cast<unsigned char>(s[at + i]);
    }
    return v;
}

// Seven bits are taken from each byte until one has its top bit clear: 81 40 gives 1 * 128 + 64 =
// 192.
inline uint32_t varAt(const std::string& s, std::size_t& at) {
    uint32_t v = 0;
    unsigned char c = 0;
    do {
        c = static_cast<unsigned char>(s[at++]);
        v = v << 7 | (c & 0x7F);
    } while ((c & 0x80) != 0);
    return v;
}

inline SmfEvents smfEvents(const std::string& smf) {
    SmfEvents out;
    out.division = static_cast<int>(bigAt(smf, 12, 2));
    std::size_t at = 14;
    while (at + 8 <= smf.size()) {
        std::size_t end = at + 8 + bigAt(smf, at + 4, 4);
        at += 8;
        uint32_t tick = 0;
        // Holds the place of each open note in out.notes, which stays valid when the vector grows,
        // as a pointer might not.
        std::map<std::pair<int, int>, std::size_t> sounding;
        while (at < end) {
            tick += varAt(smf, at);
            unsigned status = static_cast<unsigned char>(smf[at]);
            if (status == 0xFF) {
                int type = static_cast<unsigned char>(smf[at + 1]);
                at += 2;
                uint32_t length = varAt(smf, at);
                if (type == 0x51) {
                    out.tempos.push_back({tick, bigAt(smf, at, 3)});
                } else if (type == 0x03) {
                    out.names.push_back(smf.substr(at, length));
                }
                at += length;
            } else if (status == 0xF0) {
                ++at;
                uint32_t length = varAt(smf, at);
                // F0 is put back in front because in the file the length stands between it and the
                // data.
                out.others.push_back({tick, "\xF0" + smf.substr(at, length)});
                at += length;
            } else {
                // The mask covers both C0 and D0, program and channel pressure, which have one
                // data byte. Others here have two.
                int size = (status & 0xE0) == 0xC0 ? 2 : 3;
                std::string message = smf.substr(at, size);
                at += size;
                int channel = static_cast<int>(status & 0x0F);
                int key = static_cast<unsigned char>(message[1]);
                int velocity = size == 3 ? static_cast<unsigned char>(message[2]) : 0;
                if ((status & 0xF0) == 0x90 && velocity > 0) {
                    // A new start takes over the key's entry, so a note struck again needs its end
                    // written before the next start, even on the same tick. A note without an end
                    // keeps length 0.
                    sounding[{channel, key}] = out.notes.size();
                    out.notes.push_back({channel, key, tick, 0, velocity});
                } else if ((status & 0xF0) == 0x80 || (status & 0xF0) == 0x90) {
                    if (auto it = sounding.find({channel, key}); it != sounding.end()) {
                        out.notes[it->second].length = tick - out.notes[it->second].start;
                        sounding.erase(it);
                    }
                } else {
                    out.others.push_back({tick, message});
                }
            }
        }
        // Whatever the events consumed, the next chunk is looked for where the length field says.
        at = end;
    }
    std::stable_sort(out.notes.begin(), out.notes.end(), [](const auto& a, const auto& b) {
        return a.start != b.start
                   ? a.start < b.start
                   : (a.channel != b.channel ? a.channel < b.channel : a.key < b.key);
    });
    return out;
}

} // namespace orventa::convert::testing
