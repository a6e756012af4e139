// Recomposer songs made by the converter tests, byte by byte, in either
// version: a header with the fields the tests vary and tracks of raw events
// (command or key, step, and the two parameters), each ended by FE.
#pragma once

#include "convert/recomposer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orventa::convert::testing {

// Assembles a complete song file as a string. rcpSong writes the header of the chosen version and
// then asks rawTrack for trackCount tracks; rawTrack joins the bytes rawEvent makes of its events,
// closes them and puts the track's length in front. Values are cut to the width of their field
// without complaint, so a test must pick numbers that fit the version it builds.
struct RawEvent {
    int cmd;
    unsigned step;
    unsigned p1; // the gate
    unsigned p2; // the velocity
};

struct RawTrack {
    int channel = 0;
    int transposition = 0;
    int tickOffset = 0;
    bool muted = false;
    std::vector<RawEvent> events; // FE is added
};

// Tests fill this by position, so the order of the fields matters. Tracks beyond trackCount are
// left out of the file.
struct RawSong {
    RecomposerVersion version = RecomposerVersion::V3;
    std::vector<RawTrack> tracks; // the rest of trackCount are empty, on no channel
    int ticksPerQuarter = 48;
    int bpm = 120;
    int bias = 0;
    int trackCount = 18;
    std::string title = "TEST";
};

inline std::string little(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>(value >> (8 * i) & 0xFF);
    }
    return out;
}

// The versions differ in order as well as width: {60, 48, 40, 100} becomes 3C 30 28 64 in version
// 2 and 3C 64 30 00 28 00 in version 3.
inline std::string rawEvent(RecomposerVersion version, const RawEvent& e) {
    if (version == RecomposerVersion::V2) {
        return {static_cast<char>(e.cmd), static_cast<char>(e.step), static_cast<char>(e.p1),
                static_cast<char>(e.p2)};
    }
    return std::string{static_cast<char>(e.cmd), static_cast<char>(e.p2)} + little(e.step, 2) +
           little(e.p1, 2);
}

inline std::string rawTrack(RecomposerVersion version, int number, const RawTrack& track) {
    std::string events;
    for (const RawEvent& e : track.events) {
        events += rawEvent(version, e);
    }
    events += rawEvent(version, {0xFE, 0, 0, 0});
    bool v2 = version == RecomposerVersion::V2;
    std::size_t headerBytes = v2 ? 0x2C : 0x2E;
    // The length counts itself, the rest of the header and the closing FE. Five events in version
    // 2 give 0x2C + 6 * 4 = 68.
    std::string header = little(static_cast<uint32_t>(headerBytes + events.size()), v2 ? 2 : 4);
    header += {static_cast<char>(number),           0,
               static_cast<char>(track.channel),    static_cast<char>(track.transposition),
               static_cast<char>(track.tickOffset), static_cast<char>(track.muted ? 1 : 0)};
    // The 36 blanks are the track's name field and bring the header to exactly headerBytes: 2 + 6
    // + 36 = 0x2C, or 4 + 6 + 36 = 0x2E.
    return header + std::string(36, ' ') + events;
}

inline std::string rcpSong(const RawSong& song) {
    std::string head;
    if (song.version == RecomposerVersion::V2) {
        head = std::string(0x586, '\0');
        head.replace(0, 32, std::string("RCM-PC98V2.0(C)COME ON MUSIC\r\n\0\0", 32));
        head.replace(0x20, 64 + 336, 64 + 336, ' ');
        // The quarter's ticks are split, with the low byte here and the high byte at 0x1E7: 480
        // would be stored as E0 and 01.
        head[0x1C0] = static_cast<char>(song.ticksPerQuarter & 0xFF);
        head[0x1C1] = static_cast<char>(song.bpm);
        head[0x1C5] = static_cast<char>(song.bias);
        head[0x1E6] = static_cast<char>(song.trackCount);
        head[0x1E7] = static_cast<char>(song.ticksPerQuarter >> 8);
        head[0x1C2] = 4;
        head[0x1C3] = 4;
        // The eight exclusive slots of 48 bytes end exactly at 0x586. Filling the last 24 bytes of
        // each with F7 makes an unused slot end at once.
        for (int i = 0; i < 8; ++i) {
            head.replace(0x406 + i * 48 + 24, 24, 24, '\xF7');
        }
    } else {
        head = std::string(0xC98, '\0');
        head.replace(0, 31, "COME ON MUSIC RECOMPOSER RCP3.0");
        head.replace(0x20, 128 + 360, 128 + 360, ' ');
        head.replace(0x208, 6,
                     little(static_cast<uint32_t>(song.trackCount), 2) +
                         little(static_cast<uint32_t>(song.ticksPerQuarter), 2) +
                         little(static_cast<uint32_t>(song.bpm), 2));
        head[0x20E] = 4;
        head[0x20F] = 4;
        head[0x211] = static_cast<char>(song.bias);
    }
    // This must follow the blanking of the text fields, which would wipe the title. Replacing as
    // many bytes as it writes keeps later offsets in place.
    head.replace(0x20, song.title.size(), song.title);
    for (int n = 0; n < song.trackCount; ++n) {
        RawTrack empty{0xFF, 0, 0, false, {}};
        head += rawTrack(song.version, n + 1,
                         n < static_cast<int>(song.tracks.size()) ? song.tracks[n] : empty);
    }
    return head;
}

} // namespace orventa::convert::testing
