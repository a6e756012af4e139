// RCM version 1 songs (.MCP): a header of 0x100 bytes, then ten sections of
// 4-byte events (rhythm patterns, tracks 1-8, the rhythm sequence), each
// ended by an event whose first byte is 0xFE. Ticks are the song's own, at
// the header's ticks per quarter.
#include "convert/mcp_converter.h"

#include "catalogue/song_bytes.h"
#include "convert/track_events.h"

#include <array>
#include <vector>

namespace orventa::convert {
namespace {

constexpr std::size_t HEADER_BYTES = 0x100;
constexpr int SECTIONS = 10;
constexpr int TRACKS = 8;
// Keys of the rhythm fields 1-11; field 0 has no instrument.
constexpr std::array<int, 12> RHYTHM_KEYS = {0, 36, 38, 41, 45, 48, 37, 39, 42, 46, 49, 51};

struct Section {
    std::size_t begin; // offset of its first event
    std::size_t end;   // offset of its 0xFE event
};

struct Song {
    std::string_view bytes;
    uint32_t headerTempo;
    std::array<Section, SECTIONS> sections;
};

// A channel byte: 0-15, or -1 for a track that sends nothing.
int channelOf(unsigned char coded) {
    return (coded & 0x80) != 0 ? -1 : coded & 0x0F;
}

bool findSections(std::string_view bytes, std::array<Section, SECTIONS>& sections) {
    std::size_t begin = HEADER_BYTES;
    int found = 0;
    for (std::size_t at = HEADER_BYTES; at + 4 <= bytes.size() && found < SECTIONS; at += 4) {
        if (byteAt(bytes, at) == 0xFE) {
            sections[static_cast<std::size_t>(found++)] = {begin, at};
            begin = at + 4;
        }
    }
    return found == SECTIONS;
}

// The Roland device and address that a parameter event (0xE8) completes.
struct RolandTarget {
    int device = 0x10;
    int model = 0x16;
    int addressHigh = 0x00;
    int addressMiddle = 0x10;
};

SmfEvent rolandParameter(const RolandTarget& target, int addressLow, int value) {
    const int sum =
        (128 - (target.addressHigh + target.addressMiddle + addressLow + value) % 128) % 128;
    const std::string data{static_cast<char>(0x41),
                           static_cast<char>(target.device),
                           static_cast<char>(target.model),
                           0x12,
                           static_cast<char>(target.addressHigh),
                           static_cast<char>(target.addressMiddle),
                           static_cast<char>(addressLow),
                           static_cast<char>(value),
                           static_cast<char>(sum),
                           static_cast<char>(0xF7)};
    return sysExEvent(0, data);
}

// Whether an event's second byte is a step; loop marks, measure ends and
// unknown events take no time.
bool hasStep(int command) {
    return command < 0x80 || (command >= 0xC0 && command <= 0xE4) ||
           (command >= 0xE6 && command <= 0xE8) || command == 0xF9 || command == 0xFA;
}

// Plays one track's section; false when its loops go past the bounds.
bool playTrack(const Song& song, const Section& section, int channel, TrackEvents& track,
               TrackEvents& conductor, ConvertBudget& budget) {
    std::string_view bytes = song.bytes;
    uint64_t now = 0;
    RolandTarget roland;
    Repeats loops;
    for (std::size_t at = section.begin; at < section.end; at += 4) {
        if (!budget.step()) {
            return false;
        }
        const int command = byteAt(bytes, at);
        const int step = byteAt(bytes, at + 1);
        const int p1 = byteAt(bytes, at + 2) & 0x7F;
        const int p2 = byteAt(bytes, at + 3) & 0x7F;
        const bool sends = channel >= 0;
        if (command < 0x80) {
            if (sends) {
                track.note(now, channel, command, byteAt(bytes, at + 2), byteAt(bytes, at + 3),
                           SameKey::Tie);
            }
        } else if (command == 0xE0) {
            const int program = byteAt(bytes, at + 2);
            if (sends && program < 192) {
                track.control(now, channelEvent(0, 0xC0 | channel, program & 0x7F));
            }
        } else if (command == 0xE1 && sends) {
            track.control(now, channelEvent(0, 0xA0 | channel, p1, p2));
        } else if (command == 0xE2 && sends) {
            track.control(now, channelEvent(0, 0xB0 | channel, p1, p2));
        } else if (command == 0xE3 && sends) {
            track.control(now, channelEvent(0, 0xD0 | channel, p1));
        } else if (command == 0xE4 && sends) {
            track.control(now, channelEvent(0, 0xE0 | channel, p1, p2));
        } else if (command == 0xE6) {
            roland.device = p1;
            roland.model = p2;
        } else if (command == 0xE7) {
            roland.addressHigh = p1;
            roland.addressMiddle = p2;
        } else if (command == 0xE8 && sends) {
            track.control(now, rolandParameter(roland, p1, p2));
        } else if (command == 0xD0) {
            const int chosen = byteAt(bytes, at + 2);
            if (chosen == 0) {
                channel = -1;
            } else if (chosen <= 16) {
                channel = chosen - 1;
            }
        } else if (command == 0xFA) {
            const uint32_t beats = song.headerTempo * byteAt(bytes, at + 2) / 64;
            if (beats > 0) {
                conductor.control(now, tempoEvent(0, microsecondsPerQuarter(beats)));
            }
        } else if (command == 0xFC) {
            if (!loops.open(at + 4)) {
                return false;
            }
            continue;
        } else if (command == 0xFB) {
            loops.close(step, at);
            continue;
        }
        if (hasStep(command)) {
            now += static_cast<uint64_t>(step);
        }
    }
    return true;
}

// The rhythm patterns of section 0: each the shots before its 0xFD event.
std::vector<Section> findPatterns(std::string_view bytes, const Section& section) {
    std::vector<Section> patterns;
    std::size_t begin = section.begin;
    for (std::size_t at = section.begin; at < section.end; at += 4) {
        if (byteAt(bytes, at) == 0xFD) {
            patterns.push_back({begin, at});
            begin = at + 4;
        }
    }
    return patterns;
}

// Plays the rhythm sequence: each bar one pattern's shots, each sounding
// field a note of one tick at one of the bar's three velocities.
bool playRhythm(const Song& song, int channel, TrackEvents& track, ConvertBudget& budget) {
    std::string_view bytes = song.bytes;
    const std::vector<Section> patterns = findPatterns(bytes, song.sections[0]);
    const Section& sequence = song.sections[SECTIONS - 1];
    uint64_t now = 0;
    for (std::size_t bar = sequence.begin; bar < sequence.end; bar += 4) {
        const std::size_t number = byteAt(bytes, bar);
        if (!budget.step()) {
            return false;
        }
        if (number == 0 || number > patterns.size()) {
            continue;
        }
        const Section& pattern = patterns[number - 1];
        for (std::size_t shot = pattern.begin; shot < pattern.end; shot += 4) {
            if (!budget.step()) {
                return false;
            }
            for (std::size_t field = 1; field < RHYTHM_KEYS.size(); ++field) {
                const int strength =
                    byteAt(bytes, shot + field / 4) >> (6 - 2 * (field % 4)) & 0x03;
                if (strength != 0 && channel >= 0) {
                    track.note(now, channel, RHYTHM_KEYS[field], 1,
                               byteAt(bytes, bar + static_cast<std::size_t>(strength)),
                               SameKey::Tie);
                }
            }
            now += byteAt(bytes, shot + 3);
        }
    }
    return true;
}

} // namespace

std::optional<std::string> convertMcp(std::string_view bytes, std::string& errorText) {
    Song song{bytes, byteAt(bytes, 0x21), {}};
    if (bytes.size() < HEADER_BYTES) {
        errorText = "the RCM song is cut short in its header";
        return std::nullopt;
    }
    const uint16_t division = byteAt(bytes, 0x20);
    if (division == 0) {
        errorText = "the RCM song gives no ticks per quarter note";
        return std::nullopt;
    }
    if (!findSections(bytes, song.sections)) {
        errorText = "the RCM song is cut short: it ends inside its tracks";
        return std::nullopt;
    }
    ConvertBudget budget;
    TrackEvents conductor(budget);
    startConductor(conductor, bytes, song.headerTempo);
    std::vector<TrackEvents> tracks(TRACKS + 1, TrackEvents(budget));
    for (int t = 0; t < TRACKS; ++t) {
        const int channel = channelOf(byteAt(bytes, 0x40 + static_cast<std::size_t>(t)));
        if (!playTrack(song, song.sections[static_cast<std::size_t>(t + 1)], channel,
                       tracks[static_cast<std::size_t>(t)], conductor, budget)) {
            errorText = "the RCM song repeats past every bound: its loops are damaged";
            return std::nullopt;
        }
    }
    if (!playRhythm(song, channelOf(byteAt(bytes, 0x48)), tracks[TRACKS], budget)) {
        errorText = "the RCM song's rhythm is longer than a song can be";
        return std::nullopt;
    }
    return finishSong(division, conductor, tracks, budget, errorText);
}

} // namespace orventa::convert
