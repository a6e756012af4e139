// The SMF walk: chunks, then the events of each track with running status,
// meta events and system exclusive messages.
#include "player/smf_file.h"

#include "catalogue/song_bytes.h"

#include <algorithm>
#include <fstream>

namespace orventa::player {
namespace {

// 60,000,000 microseconds a minute / 500,000 = 120 quarters a minute, in force until the first
// tempo event.
constexpr uint32_t DEFAULT_MICROS_PER_QUARTER = 500000;
// Tracks are walked at most to this many events each, which no real song
// reaches; a hostile file cannot make the walk long.
constexpr std::size_t EVENTS_PER_TRACK_MAX = 2000000;

// A cursor over one track's bytes. pos never passes data.size(), which keeps the subtraction in
// take() from wrapping and its substr() from throwing.
class TrackReader {
  public:
    explicit TrackReader(std::string_view trackBytes) : data(trackBytes) {}
    bool atEnd() const { return pos >= data.size(); }
    // -1 marks the end, a value no real byte has, since bytes come back as 0 to 255.
    int byte() { return atEnd() ? -1 : static_cast<unsigned char>(data[pos++]); }
    std::optional<uint32_t> varLength() { return readVarLength(data, pos); }
    // A declared length longer than the track yields just what is left and puts the reader at the
    // end, so the walk then stops by itself.
    std::string_view take(uint32_t count) {
        std::size_t n = std::min<std::size_t>(count, data.size() - pos);
        std::string_view taken = data.substr(pos, n);
        pos += n;
        return taken;
    }

  private:
    std::string_view data;
    std::size_t pos = 0;
};

// An empty text event leaves the title empty, so a later one can still supply it. Tempo and time
// signature events are taken from whichever track holds them.
void readMeta(int type, std::string_view payload, uint32_t tick, bool firstTrack, SmfInfo& info) {
    if ((type == 0x01 || type == 0x03) && firstTrack && info.title.empty()) {
        info.title = std::string(payload.substr(0, 32));
    } else if (type == 0x51 && payload.size() == 3) {
        // Three bytes, highest first: 07 A1 20 gives 500000.
        info.tempos.push_back({tick, bigEndianAt(payload, 0, 3)});
    } else if (type == 0x58 && payload.size() >= 2) {
        // Capping the power at 6 (a 64th) bounds the shift in tickOfBar, and a numerator of at
        // least 1 keeps a bar from having no beats. The bytes 6, 3 mean 6/8.
        int power = std::min(static_cast<unsigned char>(payload[1]), static_cast<unsigned char>(6));
        int numerator =
            std::max(static_cast<unsigned char>(payload[0]), static_cast<unsigned char>(1));
        info.timeSignatures.push_back({tick, numerator, power});
    }
}

// Adds one track's events to info. Each return on cut-short data keeps what was gathered up to
// there.
void walkTrack(std::string_view trackBytes, bool firstTrack, SmfInfo& info) {
    TrackReader track(trackBytes);
    uint32_t tick = 0;
    int status = 0;
    for (std::size_t events = 0; !track.atEnd() && events < EVENTS_PER_TRACK_MAX; ++events) {
        std::optional<uint32_t> delta = track.varLength();
        if (!delta) {
            return;
        }
        tick += *delta;
        // Counted before the event is read, so the wait ahead of an end-of-track event lengthens
        // the song too. The maximum is over all tracks, as each starts again at tick 0.
        info.lastTick = std::max(info.lastTick, tick);
        int first = track.byte();
        if (first < 0) {
            return;
        }
        // 0xFF, 0xF0 and 0xF7 have the high bit set as well, so they must be picked out before the
        // status test below. They leave status alone: a data byte after one still belongs to the
        // last channel status.
        if (first == 0xFF) {
            int type = track.byte();
            std::optional<uint32_t> length = track.varLength();
            if (type < 0 || !length) {
                return;
            }
            readMeta(type, track.take(*length), tick, firstTrack, info);
            if (type == 0x2F) {
                return;
            }
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            std::optional<uint32_t> length = track.varLength();
            if (!length) {
                return;
            }
            track.take(*length);
            continue;
        }
        int data[2] = {0, 0};
        int dataBytes = 0;
        if (first & 0x80) {
            status = first;
        } else if (status == 0) {
            // A data byte with no status before it: nothing tells how long the event is, so the
            // rest of the track cannot be followed.
            return;
        } else {
            data[dataBytes++] = first; // running status: first was the first data byte
        }
        int kind = status & 0xF0;
        // Program change and channel pressure carry one data byte. Under running status that byte
        // is already in data[0], and the loop below reads nothing more.
        int needed = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        for (; dataBytes < needed; ++dataBytes) {
            data[dataBytes] = track.byte();
            if (data[dataBytes] < 0) {
                return;
            }
        }
        // A note-on of velocity 0 is a note-off, and is not counted.
        if (kind == 0x90 && data[1] > 0) {
            ++info.noteCount;
        }
    }
}

} // namespace

// Each byte gives seven bits, highest first, and its high bit says another follows: 81 48 is 1 *
// 128 + 72 = 200. Four bytes make 28 bits, so value cannot overflow. On failure `at` stays past
// the bytes already read.
std::optional<uint32_t> readVarLength(std::string_view bytes, std::size_t& at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= bytes.size()) {
            return std::nullopt;
        }
        const auto b = static_cast<unsigned char>(bytes[at++]);
        value = value << 7 | (b & 0x7Fu);
        if ((b & 0x80) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

// A file of known size is read in one buffer of that size; one that tells
// none (a pipe) in chunks, up to the bound either way.
std::optional<std::string> readSongFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::streamoff size = in.seekg(0, std::ios::end).tellg();
    // A failed seek leaves the stream in error, which would block the next one. On a pipe the seek
    // back fails again, and the test of `in` below then sends it to the chunk loop.
    in.clear();
    in.seekg(0);
    std::string bytes;
    if (size > 0 && in) {
        bytes.resize(std::min(static_cast<std::size_t>(size), SONG_BYTES_MAX));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Fewer bytes may arrive than the size promised; the buffer is cut to what was read.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        return bytes;
    }
    in.clear();
    char chunk[4096];
    // The last, short read fails the stream but still has a gcount, so its bytes are kept; the
    // read after it gives 0 and ends the loop. An empty file returns an empty string, not nullopt.
    while (bytes.size() < SONG_BYTES_MAX &&
           in.read(chunk, static_cast<std::streamsize>(
                              std::min(sizeof chunk, SONG_BYTES_MAX - bytes.size())))
                   .gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    bytes.shrink_to_fit();
    return bytes;
}

std::optional<SmfInfo> readSmf(std::string_view bytes) {
    SmfInfo info;
    bool found = false;
    for (std::size_t offset : {SMF_PLAIN, SMF_AFTER_BLOCK, SMF_IN_RMF}) {
        // 14 bytes are the chunk's name and length (8) and the three header fields (6), so the
        // reads below stay inside the data.
        if (bytes.size() >= offset + 14 && hasBytesAt(bytes, offset, "MThd") &&
            bigEndianAt(bytes, offset + 4, 4) >= 6) {
            info.offset = offset;
            found = true;
            break;
        }
    }
    if (!found) {
        return std::nullopt;
    }
    std::size_t at = info.offset;
    uint32_t headerLength = bigEndianAt(bytes, at + 4, 4);
    info.format = static_cast<int>(bigEndianAt(bytes, at + 8, 2));
    info.trackCount = static_cast<int>(bigEndianAt(bytes, at + 10, 2));
    uint32_t division = bigEndianAt(bytes, at + 12, 2);
    // The high bit marks SMPTE time. The 0 stored for it is what tickOfBar and secondsAt test
    // before they divide.
    info.ticksPerQuarter = (division & 0x8000) != 0 ? 0 : static_cast<int>(division);
    // The header may declare more than 6 bytes; the first track starts after the declared length.
    std::size_t pos = at + 8 + std::min<std::size_t>(headerLength, bytes.size());
    for (int track = 0; track < info.trackCount && pos + 8 <= bytes.size(); ++track) {
        uint32_t length = bigEndianAt(bytes, pos + 4, 4);
        // substr() stops at the end of the data, so a track whose length runs past it is walked as
        // far as it goes.
        std::string_view chunk = bytes.substr(pos + 8, length);
        if (hasBytesAt(bytes, pos, "MTrk")) {
            walkTrack(chunk, track == 0, info);
        } else {
            --track; // an unknown chunk is skipped and counts as no track
        }
        // At least 8 bytes further each time, so the loop ends even when no chunk is a track.
        pos += 8 + chunk.size();
    }
    auto byTick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
    // The changes were gathered track by track. A stable sort keeps those on the same tick in file
    // order, so the last one read is the one that holds.
    std::stable_sort(info.tempos.begin(), info.tempos.end(), byTick);
    std::stable_sort(info.timeSignatures.begin(), info.timeSignatures.end(), byTick);
    return info;
}

std::optional<uint32_t> tickOfBar(const SmfInfo& info, int bar) {
    if (info.ticksPerQuarter == 0 || bar < 1) {
        return std::nullopt;
    }
    uint64_t tick = 0;
    uint64_t barTicks = 4ull * info.ticksPerQuarter;
    std::size_t next = 0;
    for (int b = 1; b < bar; ++b) {
        // A time signature takes effect at the first bar line at or after it.
        while (next < info.timeSignatures.size() && info.timeSignatures[next].tick <= tick) {
            const TimeSignature& sig = info.timeSignatures[next++];
            // With 480 ticks per quarter, 6/8 gives 4 * 480 * 6 >> 3 = 1440 ticks.
            barTicks = 4ull * info.ticksPerQuarter * sig.numerator >> sig.denominatorPower;
            barTicks = std::max<uint64_t>(barTicks, 1);
        }
        tick += barTicks;
        // Since tick never gets beyond lastTick, the cast to 32 bits at the end loses nothing.
        if (tick > info.lastTick) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(tick);
}

// Adds up the stretches between tempo changes, each at its own tempo. With 480 ticks per quarter
// and a change to 250000 at tick 960, tick 1440 lies at 1.0 + 0.25 = 1.25 seconds. Relies on
// tempos being in tick order.
double secondsAt(const SmfInfo& info, uint32_t tick) {
    if (info.ticksPerQuarter == 0) {
        return 0;
    }
    double seconds = 0;
    uint32_t from = 0;
    uint32_t micros = DEFAULT_MICROS_PER_QUARTER;
    for (const TempoChange& change : info.tempos) {
        if (change.tick >= tick) {
            break;
        }
        seconds += double(change.tick - from) * micros / 1e6 / info.ticksPerQuarter;
        from = change.tick;
        micros = change.microsPerQuarter;
    }
    return seconds + double(tick - from) * micros / 1e6 / info.ticksPerQuarter;
}

} // namespace orventa::player
