// Micro Musician songs (.MMC): a header of 0x200 bytes, then 16 tracks of
// 4-byte events, the rhythm track, its settings and 64 patterns, with 4-byte
// marks between the parts. Ticks are the song's own, at the header's ticks
// per quarter; a pattern's times are read as the same ticks.
#include "convert/mmc_converter.h"

#include "catalogue/song_bytes.h"
#include "convert/track_events.h"

#include <algorithm>
#include <array>
#include <vector>

namespace orventa::convert {
namespace {

constexpr std::size_t HEADER_BYTES = 0x200;
constexpr int TRACKS = 16;
constexpr int PATTERNS = 64;
constexpr std::size_t SETTINGS_BYTES = 0x3AA;
constexpr std::string_view TRACK_END = "\xFE\xFE\xFE\xFE";

// Offsets inside the rhythm settings.
constexpr std::size_t SET_KEYS = 0x000;
constexpr std::size_t SET_CHANNEL = 0x041;
constexpr std::size_t SET_GATES = 0x042;
constexpr std::size_t SET_BAR_LENGTHS = 0x362;
constexpr std::size_t SET_VELOCITIES = 0x3A2;

struct Span {
    std::size_t begin;
    std::size_t end; // offset of the event or entry that ends it
};

struct Layout {
    std::array<Span, TRACKS> tracks;
    Span rhythm;
    std::size_t settings;
    std::array<Span, PATTERNS> patterns;
};

std::string mark(char last) {
    return std::string("\xFF\xFF\xFF", 3) + last;
}

// The events up to the track's end; false when the file ends first.
bool findTrack(std::string_view bytes, std::size_t& at, Span& span) {
    span.begin = at;
    for (; at + 4 <= bytes.size(); at += 4) {
        if (hasBytesAt(bytes, at, TRACK_END)) {
            span.end = at;
            at += 4;
            return true;
        }
    }
    return false;
}

bool expectMark(std::string_view bytes, std::size_t& at, char last) {
    if (!hasBytesAt(bytes, at, mark(last))) {
        return false;
    }
    at += 4;
    return true;
}

bool findLayout(std::string_view bytes, Layout& layout, std::string& errorText) {
    std::size_t at = HEADER_BYTES;
    errorText = "the Micro Musician song is cut short or damaged in its tracks";
    for (std::size_t t = 0; t < TRACKS; ++t) {
        if (t == 8 && !expectMark(bytes, at, '\xF0')) {
            return false;
        }
        if (!findTrack(bytes, at, layout.tracks[t])) {
            return false;
        }
    }
    if (!expectMark(bytes, at, '\xF1') || !findTrack(bytes, at, layout.rhythm) ||
        !expectMark(bytes, at, '\xF3')) {
        return false;
    }
    errorText = "the Micro Musician song is cut short or damaged in its rhythm patterns";
    layout.settings = at;
    at += SETTINGS_BYTES;
    if (!expectMark(bytes, at, '\xF4')) {
        return false;
    }
    for (Span& pattern : layout.patterns) {
        pattern.begin = at;
        while (at + 2 <= bytes.size() && !hasBytesAt(bytes, at, "\xFE\xFE")) {
            at += 2;
        }
        if (at + 2 > bytes.size()) {
            return false;
        }
        pattern.end = at;
        at += 2;
    }
    return expectMark(bytes, at, '\xF5');
}

// Plays one track; false with the reason when it is damaged or unbounded.
bool playTrack(std::string_view bytes, const Span& span, int channel, TrackEvents& track,
               TrackEvents& conductor, ConvertBudget& budget, std::string& errorText) {
    uint64_t now = 0;
    Repeats loops;
    for (std::size_t at = span.begin; at < span.end; at += 4) {
        if (!budget.step()) {
            errorText = "the Micro Musician song repeats past every bound: its repeats are damaged";
            return false;
        }
        const int command = byteAt(bytes, at);
        const int step = byteAt(bytes, at + 1);
        const int p1 = byteAt(bytes, at + 2) & 0x7F;
        const int p2 = byteAt(bytes, at + 3) & 0x7F;
        bool timed = true;
        if (command < 0x80) {
            track.note(now, channel, command, byteAt(bytes, at + 2), byteAt(bytes, at + 3),
                       SameKey::Tie);
        } else if (command == 0xE0) {
            track.control(now, channelEvent(0, 0xC0 | channel, p1));
        } else if (command == 0xE1) {
            track.control(now, channelEvent(0, 0xD0 | channel, p1));
        } else if (command == 0xE2) {
            track.control(now, channelEvent(0, 0xB0 | channel, p1, p2));
        } else if (command == 0xE3) {
            track.control(now, channelEvent(0, 0xA0 | channel, p1, p2));
        } else if (command == 0xE4) {
            track.control(now, channelEvent(0, 0xE0 | channel, p1, p2));
        } else if (command == 0xD0) {
            // Whether its channel counts from 0 or 1 is not known: the
            // track keeps the channel of the header, as the songs expect.
        } else if (command == 0xFA) {
            if (byteAt(bytes, at + 2) != 0) {
                conductor.control(now,
                                  tempoEvent(0, microsecondsPerQuarter(byteAt(bytes, at + 2))));
            }
        } else if (command == 0xFC) {
            if (!loops.open(at + 4)) {
                errorText = "the Micro Musician song nests its repeats too deep";
                return false;
            }
            timed = false;
        } else if (command == 0xFB) {
            timed = false;
            loops.close(step, at);
        } else if (command == 0xFD || command == 0xF0 || command == 0xF2) {
            // Bar lines, the score's jumps (played straight through) and
            // exclusive messages whose store is not known.
            timed = false;
        } else {
            errorText = "the Micro Musician song holds an unknown event: it is damaged";
            return false;
        }
        if (timed) {
            now += static_cast<uint64_t>(step);
        }
    }
    return true;
}

// Each rhythm-track event plays its pattern once, a bar of the pattern's
// length; every entry within the bar sounds its instrument.
bool playRhythm(std::string_view bytes, const Layout& layout, TrackEvents& track,
                ConvertBudget& budget) {
    const std::size_t settings = layout.settings;
    const int channel = byteAt(bytes, settings + SET_CHANNEL) & 0x0F;
    uint64_t barStart = 0;
    for (std::size_t at = layout.rhythm.begin; at < layout.rhythm.end; at += 4) {
        const std::size_t number = byteAt(bytes, at);
        if (!budget.step()) {
            return false;
        }
        if (number == 0 || number > PATTERNS) {
            continue;
        }
        const int barLength = byteAt(bytes, settings + SET_BAR_LENGTHS + number - 1);
        // Entries may stand in any order; the notes of a bar go by their times.
        const Span& pattern = layout.patterns[number - 1];
        std::vector<std::size_t> entries;
        for (std::size_t entry = pattern.begin; entry < pattern.end; entry += 2) {
            if (!budget.step()) {
                return false;
            }
            if (byteAt(bytes, entry) < barLength) {
                entries.push_back(entry);
            }
        }
        std::stable_sort(entries.begin(), entries.end(), [&](std::size_t a, std::size_t b) {
            return byteAt(bytes, a) < byteAt(bytes, b);
        });
        for (std::size_t entry : entries) {
            const int which = byteAt(bytes, entry + 1);
            const std::size_t instrument = static_cast<std::size_t>(which & 0x1F);
            track.note(
                barStart + byteAt(bytes, entry), channel,
                byteAt(bytes, settings + SET_KEYS + instrument),
                byteAt(bytes, settings + SET_GATES + instrument),
                byteAt(bytes, settings + SET_VELOCITIES + static_cast<std::size_t>(which >> 5)),
                SameKey::Restrike);
        }
        barStart += static_cast<uint64_t>(barLength);
    }
    return true;
}

} // namespace

std::optional<std::string> convertMmc(std::string_view bytes, std::string& errorText) {
    if (bytes.size() < HEADER_BYTES) {
        errorText = "the Micro Musician song is cut short in its header";
        return std::nullopt;
    }
    if (!hasBytesAt(bytes, 0, "MC")) {
        errorText = "not a Micro Musician song: its signature is missing";
        return std::nullopt;
    }
    const uint16_t division = byteAt(bytes, 0x20);
    if (division == 0) {
        errorText = "the Micro Musician song gives no ticks per quarter note";
        return std::nullopt;
    }
    Layout layout{};
    if (!findLayout(bytes, layout, errorText)) {
        return std::nullopt;
    }
    ConvertBudget budget;
    TrackEvents conductor(budget);
    startConductor(conductor, bytes, byteAt(bytes, 0x21));
    std::vector<TrackEvents> tracks(TRACKS + 1, TrackEvents(budget));
    for (std::size_t t = 0; t < TRACKS; ++t) {
        if (!playTrack(bytes, layout.tracks[t], byteAt(bytes, 0x40 + t) & 0x0F, tracks[t],
                       conductor, budget, errorText)) {
            return std::nullopt;
        }
    }
    if (!playRhythm(bytes, layout, tracks[TRACKS], budget)) {
        errorText = "the Micro Musician song's rhythm is longer than a song can be";
        return std::nullopt;
    }
    return finishSong(division, conductor, tracks, budget, errorText);
}

} // namespace orventa::convert
