// Fixtures of the file utilities' tests: song files of every format as
// bytes, and a drive whose folder the test fills.
#pragma once

#include "catalogue/catalogue_fixture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace orventa::test {

// A Standard MIDI file whose first track holds `events` and the end of
// track, with its true length, after `block` bytes of something else.
inline std::string smfSong(std::string_view events, std::size_t block = 0) {
    using namespace std::string_literals;
    const std::string track = std::string(events) + "\0\xFF\x2F\0"s;
    std::string file(block, 'b');
    file += "MThd\0\0\0\x06\0\x01\0\x01\0\x60"s;
    file += "MTrk";
    for (int shift = 24; shift >= 0; shift -= 8) {
        file += static_cast<char>(track.size() >> shift);
    }
    return file + track;
}

// The track length field of a Standard MIDI file at offset.
inline uint32_t lengthAt(std::string_view file, std::size_t offset) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(file[offset + i]);
    }
    return value;
}

// An RMF file: a 132-byte block, then a Standard MIDI file whose first event
// is a name event of the given length at 183.
inline std::string rmfSong(std::string_view name) {
    using namespace std::string_literals;
    std::string events = "\0\xFF\x7F\x19"s + std::string(25, 'p'); // moves the name to 183
    events += "\0\xFF\x03"s + static_cast<char>(name.size()) + std::string(name);
    events += "\0\x90\x3C\x40"s;
    return smfSong(events, 132);
}

// An ESEQ file with the selector byte at 25, 700 bytes long.
inline std::string eseqSong(unsigned char selector) {
    std::string file = bytesAt(padded("", 700), 11, "ESEQ");
    file[25] = static_cast<char>(selector);
    for (std::size_t i = 600; i < 700; ++i) {
        file[i] = static_cast<char>(i);
    }
    return file;
}

inline std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// A host file's bytes; empty when it is missing.
inline std::string readHost(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// The host names of a directory, dot-files included.
inline std::set<std::string> hostNames(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

// The title the tests' writers are given, and how often one was asked for.
inline constexpr std::string_view WRITTEN_TITLE = "Written";
inline int titlesAsked = 0;

// A title asker that gives WRITTEN_TITLE, padded to the length.
inline int titleWritten(std::string& newTitle, std::size_t length, std::string_view,
                        std::string_view) {
    ++titlesAsked;
    newTitle = WRITTEN_TITLE;
    newTitle.resize(length, ' ');
    return 0;
}

} // namespace orventa::test
