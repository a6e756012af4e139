// Small Recomposer songs made by the tests, laid out byte by byte: version 2
// (.RCP, .R36) with its 0x586-byte header and 4-byte events, and the head
// of version 3 (.G18, .G36).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orventa::player::testing {

struct RcpNote {
    int key;
    int stepTicks; // to the next event
    int gateTicks; // how long the note sounds
    int velocity = 100;
};

struct RcpTrack {
    int channel; // 0-15, or 0xFF for none
    std::vector<RcpNote> notes;
};

inline void putLittle(std::string& out, std::size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

// A version 2 song of 18 tracks (or 36), 48 ticks a quarter unless told,
// in 4/4; tracks not given are empty and on no channel.
inline std::string rcpWith(const std::vector<RcpTrack>& tracks, const std::string& title = "Test",
                           int bpm = 120, int ticksPerQuarter = 48, int trackCount = 18) {
    std::string rcp(0x586, ' ');
    std::string signature("RCM-PC98V2.0(C)COME ON MUSIC\r\n\0\0", 32);
    rcp.replace(0, signature.size(), signature);
    rcp.replace(0x20, title.size(), title);
    rcp.replace(0x1B0, 16, 16, '\0');
    putLittle(rcp, 0x1C0, ticksPerQuarter & 0xFF, 1);
    putLittle(rcp, 0x1C1, bpm, 1);
    putLittle(rcp, 0x1C2, 4, 1);
    putLittle(rcp, 0x1C3, 4, 1);
    rcp.replace(0x1C4, 2, 2, '\0');
    putLittle(rcp, 0x1E6, trackCount, 1);
    putLittle(rcp, 0x1E7, ticksPerQuarter >> 8, 1);
    rcp.replace(0x1E8, 30, 30, '\0');
    for (int i = 0; i < 32; ++i) {
        rcp.replace(0x206 + i * 16 + 14, 2, 2, '\0'); // rhythm key and gate
    }
    for (int i = 0; i < 8; ++i) {
        rcp.replace(0x406 + i * 48 + 24, 24, 24, '\xF7');
    }
    for (int n = 0; n < trackCount; ++n) {
        RcpTrack track = n < static_cast<int>(tracks.size()) ? tracks[n] : RcpTrack{0xFF, {}};
        std::string events;
        for (const RcpNote& note : track.notes) {
            events += {static_cast<char>(note.key), static_cast<char>(note.stepTicks),
                       static_cast<char>(note.gateTicks), static_cast<char>(note.velocity)};
        }
        events += std::string("\xFE\x00\x00\x00", 4);
        std::string header(0x2C, ' ');
        putLittle(header, 0, static_cast<uint32_t>(header.size() + events.size()), 2);
        putLittle(header, 2, n + 1, 1);
        putLittle(header, 3, 0, 1);
        putLittle(header, 4, track.channel, 1);
        header.replace(5, 3, 3, '\0');
        rcp += header + events;
    }
    return rcp;
}

// The fixed header of a version 3 song (0xC98 bytes), with its signature,
// title and track count; the rest is zero.
inline std::string g36Header(const std::string& title = "Test", int trackCount = 36) {
    std::string g36(0xC98, '\0');
    g36.replace(0, 31, "COME ON MUSIC RECOMPOSER RCP3.0");
    g36.replace(0x20, title.size(), title);
    putLittle(g36, 0x208, trackCount, 2);
    return g36;
}

} // namespace orventa::player::testing
