// Song files of the three sequencer formats, made by the format rules for
// the tests: a song is a few fields and its streams of events, and the
// builder lays them out with their headers, marks and sizes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orventa::convert::testing {

// One 4-byte event of the RCM and Micro Musician streams.
inline std::string ev(int b0, int b1, int b2, int b3) {
    // The braces build the string from a list of characters, so it has four bytes even when some
    // are zero. The casts are needed because a list does not allow narrowing from int.
    return {static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2),
            static_cast<char>(b3)};
}

// Puts out the lowest byte first: 0x1234 in 2 bytes becomes 34 12. Bits above the asked width are
// dropped, and bytes must not exceed 4, the width of the value.
inline std::string littleEndian(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>(value >> (8 * i) & 0xFF);
    }
    return out;
}

// Brings the text to exactly size bytes, cutting a longer one, so that replacing a header field of
// that size leaves later offsets where they are.
inline std::string padded(std::string text, std::size_t size, char pad) {
    text.resize(size, pad);
    return text;
}

// ---- RCM version 1 (.MCP)

struct McpSong {
    // These defaults make a complete song without events, so a test sets only the fields it is
    // about.
    std::string title = "MCP TEST";
    int ticksPerQuarter = 48;
    int tempo = 120;
    std::array<int, 8> channels = {0, 1, 2, 3, 4, 5, 6, 7};
    int rhythmChannel = 9;
    std::vector<std::string> patterns; // each its shots, without the 0xFD event
    std::array<std::string, 8> tracks; // events without the end of section
    std::string sequence;              // one event a bar
};

inline std::string mcpFile(const McpSong& song) {
    // Every replace below puts in as many bytes as it takes out, which keeps the header at 0x100
    // bytes and the first pattern right behind it.
    std::string header(0x100, '\0');
    header.replace(0, 2, "M1");
    header.replace(2, 30, padded(song.title, 30, ' '));
    header[0x20] = static_cast<char>(song.ticksPerQuarter);
    header[0x21] = static_cast<char>(song.tempo);
    header[0x22] = 4;
    header[0x23] = 4;
    for (int t = 0; t < 8; ++t) {
        header[0x40 + static_cast<std::size_t>(t)] =
            static_cast<char>(song.channels[static_cast<std::size_t>(t)]);
    }
    header[0x48] = static_cast<char>(song.rhythmChannel);
    header.replace(0x60, 9, std::string(9, ' '));
    header.replace(0x70, 0x90, std::string(0x90, ' '));
    const std::string end = ev(0xFE, 0, 0, 0);
    std::string out = header;
    for (const std::string& pattern : song.patterns) {
        // 0xFD closes one pattern and 0xFE the whole section, so the 0xFE event is written even
        // when there are no patterns.
        out += pattern + ev(0xFD, 0, 0, 0);
    }
    out += end;
    for (const std::string& track : song.tracks) {
        out += track + end;
    }
    return out + song.sequence + end;
}

// ---- Micro Musician (.MMC)

struct MmcSong {
    std::string title = "MMC TEST";
    int ticksPerQuarter = 48;
    int tempo = 120;
    std::array<std::string, 16> tracks; // events without the end of track
    std::string rhythm;                 // one event a bar
    std::array<int, 32> keys{};
    std::array<int, 32> gates{};
    int rhythmChannel = 9;
    // Stored in single bytes, so it has to stay below 256.
    int barLength = 192; // of every pattern
    std::array<int, 8> velocities = {0, 20, 40, 60, 80, 100, 110, 127};
    std::array<std::string, 64> patterns; // entries without the closing ones
};

inline std::string mmcFile(const MmcSong& song) {
    std::string header(0x200, '\0');
    header.replace(0, 2, "MC");
    header.replace(2, 30, padded(song.title, 30, ' '));
    header[0x20] = static_cast<char>(song.ticksPerQuarter);
    header[0x21] = static_cast<char>(song.tempo);
    header[0x22] = 4;
    header[0x23] = 4;
    for (int t = 0; t < 16; ++t) {
        // Track t has the value t here; unlike the channels of McpSong, a test cannot choose it.
        header[0x40 + static_cast<std::size_t>(t)] = static_cast<char>(t);
    }
    header.replace(0x70, 0x100, std::string(0x100, ' '));
    const std::string end = "\xFE\xFE\xFE\xFE";
    std::string out = header;
    for (std::size_t t = 0; t < 16; ++t) {
        out += song.tracks[t] + end;
        // The mark 0xF0 parts the first eight tracks from the last eight.
        if (t == 7) {
            out += "\xFF\xFF\xFF\xF0";
        }
    }
    out += "\xFF\xFF\xFF\xF1" + song.rhythm + end + "\xFF\xFF\xFF\xF3";
    // The tables fill the block to its end: 64 bar lengths from 0x362 reach 0x3A2, and the 8
    // velocities from there reach 0x3AA.
    std::string settings(0x3AA, '\0');
    for (std::size_t i = 0; i < 32; ++i) {
        settings[i] = static_cast<char>(song.keys[i]);
        settings[0x42 + i] = static_cast<char>(song.gates[i]);
    }
    settings[0x41] = static_cast<char>(song.rhythmChannel);
    settings.replace(0x362, 64, std::string(64, static_cast<char>(song.barLength)));
    for (std::size_t i = 0; i < 8; ++i) {
        settings[0x3A2 + i] = static_cast<char>(song.velocities[i]);
    }
    out += settings + "\xFF\xFF\xFF\xF4";
    for (const std::string& pattern : song.patterns) {
        // Every pattern, even an empty one, closes with four bytes: with a bar of 192 they are C0
        // 00 FE FE. The zero is added as a character because at the start of a plain literal it
        // would end the text.
        out += pattern + static_cast<char>(song.barLength) + '\0' + "\xFE\xFE";
    }
    return out + "\xFF\xFF\xFF\xF5";
}

// ---- Ballade family (.SNG)

// A note record of area 1: key, gate, step, nudge, velocity, flags.
inline std::string sngNote(int key, int gate, int step, int nudge = 0, int velocity = 100,
                           int flags = 0) {
    // Eight bytes, with two zeros between velocity and flags. A negative nudge is stored in two's
    // complement, so -4 becomes 0xFC.
    return {static_cast<char>(key),
            static_cast<char>(gate),
            static_cast<char>(step),
            static_cast<char>(nudge),
            static_cast<char>(velocity),
            0,
            0,
            static_cast<char>(flags)};
}
// The end record is as long as a note record, 8 bytes, and the one for controls below is 4, like a
// control record.
inline const std::string SNG_NOTES_END = std::string("\xFC") + std::string(7, '\0');
inline const std::string SNG_CONTROLS_END = std::string("\xFC\0\0\0", 4);

// The builder adds no end records of its own; a test that leaves them out gets a stream without an
// end.
struct SngPart {
    int module = 4;
    std::string name;
    std::string notes;    // area 1, its end record included
    std::string controls; // area 2, its end record included
};

// The version decides how many parts are written, and parts beyond that number are left out of the
// file.
struct SngSong {
    std::string version = "2.00";
    std::string title = "SNG TEST";
    std::size_t settingsLength = 94;
    int transpose = 0;
    int barLength = 192;
    std::vector<std::pair<int, int>> tempos = {{192, 64}}; // step, slider value
    std::vector<SngPart> parts;                            // the rest are empty
};

inline std::string sngFile(const SngSong& song) {
    const std::size_t partCount = song.version == "4.00" ? 16 : 10;
    std::string out = "BALLADE SONG Ver. " + song.version + " \r\n" + song.title + "\r\n\x1A";
    // The text lines take 28 bytes besides the title, so a title of up to 42 characters fits; a
    // longer one is cut here.
    out.resize(0x46, '\0');
    std::string conductor(77, '\0');
    conductor += littleEndian(static_cast<uint32_t>(song.barLength), 2) + "\x04\x04" +
                 std::string(8, '\0') + "\xFF\x7F\xFF\xFF\xFF\xFF" + std::string(6, '\0');
    // No end record is added. The conductor's size, written below, is what bounds the stream
    // unless a test puts in a record of value 0.
    for (const auto& [step, value] : song.tempos) {
        conductor += littleEndian(static_cast<uint32_t>(step), 2) +
                     littleEndian(static_cast<uint32_t>(value), 2);
    }
    std::vector<std::string> blocks;
    for (std::size_t p = 0; p < partCount; ++p) {
        // A part the song does not give gets module 5 at index 9 and module 4 elsewhere. An empty
        // SngPart given by the test keeps its own module, whatever its place.
        const SngPart part =
            p < song.parts.size() ? song.parts[p] : SngPart{p == 9 ? 5 : 4, "", "", ""};
        std::string block(158, '\0');
        // The name has 13 bytes, 81 to 93; a longer one would lose its byte 94 to the module.
        block.replace(81, part.name.size(), part.name);
        block[94] = static_cast<char>(part.module);
        // The two stream sizes have 16 bits each, so a stream must stay below 65536 bytes.
        block.replace(112, 2, littleEndian(static_cast<uint32_t>(part.notes.size()), 2));
        block.replace(114, 2, littleEndian(static_cast<uint32_t>(part.controls.size()), 2));
        blocks.push_back(block + part.notes + part.controls);
    }
    out += littleEndian(static_cast<uint32_t>(conductor.size()), 4);
    for (const std::string& block : blocks) {
        // A part's size leaves out the first 81 bytes of its block: an empty part of 158 bytes is
        // given as 77, the worked example's piano of 206 as 125. The conductor's size above counts
        // all its bytes.
        out += littleEndian(static_cast<uint32_t>(block.size() - 81), 4);
    }
    std::string settings(song.settingsLength, '\0');
    // The transposition takes bytes 9 and 10, so the short settings of 0 or 2 bytes have no room
    // for it, and replacing at 9 would throw. A negative value is stored in two's complement: -2
    // becomes FE FF.
    if (song.settingsLength > 10) {
        settings.replace(9, 2, littleEndian(static_cast<uint32_t>(song.transpose) & 0xFFFF, 2));
    }
    // The sizes come first, then the settings, then the conductor and the parts in the order of
    // their sizes.
    out += settings + conductor;
    for (const std::string& block : blocks) {
        out += block;
    }
    return out;
}

} // namespace orventa::convert::testing
