// Writing the events of a converted song as a Standard MIDI file.
#include "convert/smf_writer.h"

#include <algorithm>

namespace orventa::convert {
namespace {

// Four groups of seven bits, the longest variable-length number a Standard MIDI file allows.
constexpr uint32_t VARIABLE_LENGTH_MAX = 0x0FFFFFFF;

void putBigEndian(std::string& out, uint32_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// Sorts pointers, so the events stay untouched in the caller's track. An empty track yields just
// the end-of-track event.
std::optional<std::string> trackBytes(const SmfTrack& track, std::size_t room) {
    std::vector<const SmfEvent*> ordered;
    ordered.reserve(track.events.size());
    for (const SmfEvent& e : track.events) {
        ordered.push_back(&e);
    }
    // Stability keeps events of one tick in the order they were added; ascending ticks keep the
    // unsigned subtraction below from wrapping.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const SmfEvent* a, const SmfEvent* b) { return a->tick < b->tick; });
    std::string out;
    uint32_t now = 0;
    for (const SmfEvent* e : ordered) {
        if (e->tick - now > VARIABLE_LENGTH_MAX) {
            return std::nullopt;
        }
        out += variableLength(e->tick - now) + e->bytes;
        now = e->tick;
        // Stops an oversized track early; the end mark and chunk header are counted in writeSmf.
        if (out.size() > room) {
            return std::nullopt;
        }
    }
    // The explicit length is needed because the literal begins with a zero byte, the delta time.
    out += std::string("\0\xFF\x2F\0", 4);
    return out;
}

} // namespace

std::string variableLength(uint32_t value) {
    std::string out(1, static_cast<char>(value & 0x7F));
    // Higher groups go in front with the top bit set: 200 gives 0x48, then 0x81 before it, so 81
    // 48.
    while ((value >>= 7) != 0) {
        out.insert(out.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    }
    return out;
}

// Data is masked, not clamped: 128 becomes 0.
SmfEvent channelEvent(uint32_t tick, int status, int data1) {
    return {tick, {static_cast<char>(status), static_cast<char>(data1 & 0x7F)}};
}

SmfEvent channelEvent(uint32_t tick, int status, int data1, int data2) {
    return {tick,
            {static_cast<char>(status), static_cast<char>(data1 & 0x7F),
             static_cast<char>(data2 & 0x7F)}};
}

SmfEvent metaEvent(uint32_t tick, int type, const std::string& data) {
    return {tick, std::string{'\xFF', static_cast<char>(type)} +
                      variableLength(static_cast<uint32_t>(data.size())) + data};
}

SmfEvent tempoEvent(uint32_t tick, uint32_t microsecondsPerQuarter) {
    std::string data;
    // The field has three bytes; a larger value would lose its high bits. 500000 is written 07 A1
    // 20.
    putBigEndian(data, std::min<uint32_t>(microsecondsPerQuarter, 0xFFFFFF), 3);
    return metaEvent(tick, 0x51, data);
}

// The length counts the closing 0xF7 but not the 0xF0.
SmfEvent sysExEvent(uint32_t tick, const std::string& dataAfterF0) {
    return {tick, "\xF0" + variableLength(static_cast<uint32_t>(dataAfterF0.size())) + dataAfterF0};
}

std::optional<std::string> writeSmf(uint16_t division, const std::vector<SmfTrack>& tracks) {
    if (tracks.size() > 0xFFFF) {
        return std::nullopt;
    }
    std::string out = "MThd";
    putBigEndian(out, 6, 4);
    putBigEndian(out, 1, 2);
    putBigEndian(out, static_cast<uint32_t>(tracks.size()), 2);
    putBigEndian(out, division, 2);
    for (const SmfTrack& track : tracks) {
        // The subtraction cannot wrap, since the check below keeps out within the limit after each
        // track.
        std::optional<std::string> bytes = trackBytes(track, SMF_MAX_BYTES - out.size());
        // The 8 is the chunk's tag and length field.
        if (!bytes || out.size() + 8 + bytes->size() > SMF_MAX_BYTES) {
            return std::nullopt;
        }
        out += "MTrk";
        putBigEndian(out, static_cast<uint32_t>(bytes->size()), 4);
        out += *bytes;
    }
    return out;
}

} // namespace orventa::convert
