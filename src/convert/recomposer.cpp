// Playing a Recomposer song's tracks into SMF events on absolute ticks. All
// offsets are from the start of the file unless a name says otherwise; every
// read goes through byteAt, so a cut file reads zeros, never past its end.
#include "convert/recomposer.h"

#include "catalogue/song_bytes.h"
#include "convert/smf_writer.h"
#include "convert/track_events.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace orventa::convert {
namespace {

constexpr int CMD_USER_EXCLUSIVE_1 = 0x90;
constexpr int CMD_USER_EXCLUSIVE_8 = 0x97;
constexpr int CMD_TRACK_EXCLUSIVE = 0x98;
constexpr int CMD_ROLAND_PARAMETER = 0xDE;
constexpr int CMD_ROLAND_BASE = 0xDD;
constexpr int CMD_ROLAND_DEVICE = 0xDF;
constexpr int CMD_BANK_LSB_PROGRAM = 0xE1;
constexpr int CMD_BANK_MSB_PROGRAM = 0xE2;
constexpr int CMD_CHANNEL = 0xE6;
constexpr int CMD_TEMPO = 0xE7;
constexpr int CMD_CHANNEL_PRESSURE = 0xEA;
constexpr int CMD_CONTROL = 0xEB;
constexpr int CMD_PROGRAM = 0xEC;
constexpr int CMD_KEY_PRESSURE = 0xED;
constexpr int CMD_PITCH_BEND = 0xEE;
constexpr int CMD_FIRST_TIMELESS = 0xF5; // from here on the step is not counted
constexpr int CMD_CONTINUATION = 0xF7;
constexpr int CMD_LOOP_END = 0xF8;
constexpr int CMD_LOOP_START = 0xF9;
constexpr int CMD_SAME_MEASURE = 0xFC;
constexpr int CMD_MEASURE_END = 0xFD;
constexpr int CMD_TRACK_END = 0xFE;

constexpr std::size_t USER_EXCLUSIVE_COUNT = 8;
// Same-measure events pointing at one another this deep are taken for a
// chain that comes back to where it began.
constexpr int SAME_MEASURE_CHAIN_MAX = 16;
constexpr int DEFAULT_TICKS_PER_QUARTER = 48;
constexpr int DEFAULT_BPM = 120;

struct Layout {
    std::size_t headerBytes;
    std::size_t trackHeaderBytes;
    std::size_t eventBytes;
    int trackLengthBytes;
    std::size_t trackFieldsAt; // of the track number in a track header
    std::size_t userExclusivesAt;
    std::size_t userExclusiveNameBytes;
    std::size_t titleAt;
};

// Version 3's user exclusives are read as the checked converter reads them
// (a 23-byte name); the other description gives 24.
constexpr Layout V2_LAYOUT{0x586, 0x2C, 4, 2, 2, 0x406, 24, 0x20};
constexpr Layout V3_LAYOUT{0xC98, 0x2E, 6, 4, 4, 0xB18, 23, 0x20};
constexpr std::size_t USER_EXCLUSIVE_BYTES = 48;
constexpr std::size_t TITLE_BYTES = 64;
constexpr std::size_t TRACK_NAME_BYTES = 36;

uint32_t littleEndianAt(std::string_view bytes, std::size_t offset, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | byteAt(bytes, offset + static_cast<std::size_t>(i));
    }
    return value;
}

// The bytes from offset on, as many as there are up to count.
std::string_view bytesFrom(std::string_view bytes, std::size_t offset, std::size_t count) {
    return offset < bytes.size() ? bytes.substr(offset, count) : std::string_view();
}

int signedByte(unsigned value) {
    return value >= 0x80 ? static_cast<int>(value) - 0x100 : static_cast<int>(value);
}

// p1 is the gate field, p2 the velocity field, in both versions.
struct RcpEvent {
    int cmd;
    unsigned step;
    unsigned p1;
    unsigned p2;
};

struct RcpHeader {
    const Layout* layout;
    int ticksPerQuarter;
    int bpm;
    int numerator;
    int denominator;
    int bias;
    std::size_t trackCount;
    std::array<std::string_view, USER_EXCLUSIVE_COUNT> userExclusives;
};

struct RcpTrack {
    int number;             // from 1, as the user counts them
    std::string_view bytes; // header and events
    int channel;            // -1 for none
    int port;
    int transposition;
    bool rhythm;
    int tickOffset;
    bool muted;
};

RcpHeader readHeader(std::string_view bytes, RecomposerVersion version) {
    RcpHeader header{};
    if (version == RecomposerVersion::V2) {
        header.layout = &V2_LAYOUT;
        header.ticksPerQuarter = byteAt(bytes, 0x1C0) | byteAt(bytes, 0x1E7) << 8;
        header.bpm = byteAt(bytes, 0x1C1);
        header.numerator = byteAt(bytes, 0x1C2);
        header.denominator = byteAt(bytes, 0x1C3);
        header.bias = signedByte(byteAt(bytes, 0x1C5));
        header.trackCount = byteAt(bytes, 0x1E6);
    } else {
        header.layout = &V3_LAYOUT;
        header.trackCount = littleEndianAt(bytes, 0x208, 2);
        header.ticksPerQuarter = static_cast<int>(littleEndianAt(bytes, 0x20A, 2));
        header.bpm = static_cast<int>(littleEndianAt(bytes, 0x20C, 2));
        header.numerator = byteAt(bytes, 0x20E);
        header.denominator = byteAt(bytes, 0x20F);
        header.bias = signedByte(byteAt(bytes, 0x211));
    }
    if (header.trackCount == 0) {
        header.trackCount = 18; // old files
    }
    if (header.ticksPerQuarter == 0) {
        header.ticksPerQuarter = DEFAULT_TICKS_PER_QUARTER;
    }
    if (header.bpm == 0) {
        header.bpm = DEFAULT_BPM; // a tempo of 0 would never reach the first note
    }
    for (std::size_t i = 0; i < USER_EXCLUSIVE_COUNT; ++i) {
        std::size_t at = header.layout->userExclusivesAt + i * USER_EXCLUSIVE_BYTES +
                         header.layout->userExclusiveNameBytes;
        header.userExclusives[i] =
            bytesFrom(bytes, at, USER_EXCLUSIVE_BYTES - header.layout->userExclusiveNameBytes);
    }
    return header;
}

RcpTrack trackAt(std::string_view bytes, const Layout& layout, int number) {
    std::size_t at = layout.trackFieldsAt; // number, rhythm mode, channel, ...
    unsigned channel = byteAt(bytes, at + 2);
    unsigned transposition = byteAt(bytes, at + 3);
    int semitones = static_cast<int>(transposition & 0x7F);
    RcpTrack track{};
    track.number = number;
    track.bytes = bytes;
    track.channel = channel >= 0x80 ? -1 : static_cast<int>(channel & 0x0F);
    track.port = channel >= 0x80 ? 0 : static_cast<int>(channel >> 4);
    track.transposition = (semitones & 0x40) != 0 ? semitones - 0x80 : semitones;
    track.rhythm = (transposition & 0x80) != 0;
    track.tickOffset = signedByte(byteAt(bytes, at + 4));
    track.muted = (byteAt(bytes, at + 5) & 1) != 0;
    return track;
}

// The tracks one after another; an empty errorText when they are all whole.
std::vector<RcpTrack> readTracks(std::string_view bytes, const RcpHeader& header,
                                 std::string& errorText) {
    const Layout& layout = *header.layout;
    std::vector<RcpTrack> tracks;
    std::size_t at = layout.headerBytes;
    for (std::size_t n = 1; n <= header.trackCount && at < bytes.size(); ++n) {
        std::size_t length = littleEndianAt(bytes, at, layout.trackLengthBytes);
        if (at + layout.trackHeaderBytes > bytes.size() || length > bytes.size() - at) {
            errorText = "the file ends inside track " + std::to_string(n);
            return {};
        }
        if (length < layout.trackHeaderBytes) {
            errorText = "track " + std::to_string(n) + " is shorter than its own header";
            return {};
        }
        tracks.push_back(trackAt(bytes.substr(at, length), layout, static_cast<int>(n)));
        at += length;
    }
    return tracks;
}

struct LoopStart {
    std::size_t index;
    unsigned passes;
};

// One track played on its own clock into its SMF track; tempo changes go to
// the conductor track, since they hold for the whole song.
class TrackPlayer {
  public:
    TrackPlayer(const RcpHeader& songHeader, const RcpTrack& played, SmfTrack& conductorTrack,
                ConvertBudget& songBudget)
        : header(songHeader), layout(*songHeader.layout), track(played), conductor(conductorTrack),
          budget(songBudget), channel(played.channel), clock(played.tickOffset),
          eventCount((played.bytes.size() - layout.trackHeaderBytes) / layout.eventBytes) {}

    // 0, or 1 with errorText set.
    int play(std::string& errorText);

    SmfTrack out;

  private:
    RcpEvent eventAt(std::size_t index) const;
    std::optional<std::size_t> measureIndexOf(const RcpEvent& e) const;
    int sameMeasureStart(std::size_t index, std::size_t& start, std::string& errorText) const;
    int playEvent(std::size_t& index, const RcpEvent& e, bool inRepeat, std::string& errorText);
    void playNote(const RcpEvent& e);
    void playCommand(std::size_t& index, const RcpEvent& e);
    std::string trackExclusive(std::size_t& index);
    std::string exclusiveMessage(std::string_view data, const RcpEvent& e) const;
    void endNotesUpTo(int64_t tick);
    void emit(SmfEvent event);
    void emitChannel(int status, int data1);
    void emitChannel(int status, int data1, int data2);
    uint32_t now() const { return static_cast<uint32_t>(std::max<int64_t>(clock, 0)); }

    const RcpHeader& header;
    const Layout& layout;
    const RcpTrack& track;
    SmfTrack& conductor;
    ConvertBudget& budget;
    int channel;
    int port = 0;
    int64_t clock;
    std::size_t eventCount;
    std::vector<LoopStart> loops;
    std::size_t loopsNotKept = 0;
    std::array<int64_t, 128> noteEnd{}; // of each key, while it sounds
    std::array<int, 128> noteChannel{};
    std::array<bool, 128> sounding{};
    int64_t nextEnd = INT64_MAX;
    int rolandDevice = 0x10;
    int rolandModel = 0x42;
    int rolandHigh = 0;
    int rolandMiddle = 0;
    bool overflowed = false;
};

RcpEvent TrackPlayer::eventAt(std::size_t index) const {
    std::size_t at = layout.trackHeaderBytes + index * layout.eventBytes;
    std::string_view b = track.bytes;
    if (layout.eventBytes == 4) {
        return {byteAt(b, at), byteAt(b, at + 1), byteAt(b, at + 2), byteAt(b, at + 3)};
    }
    return {byteAt(b, at), littleEndianAt(b, at + 2, 2), littleEndianAt(b, at + 4, 2),
            byteAt(b, at + 1)};
}

// The event a same-measure event points at; nullopt when it points outside
// the track or between events.
std::optional<std::size_t> TrackPlayer::measureIndexOf(const RcpEvent& e) const {
    std::size_t offset = 0; // from the track header
    if (layout.eventBytes == 4) {
        offset = (e.p1 & 0xFC) + e.p2 * 256;
    } else if (e.p1 >= 0x30) {
        offset = layout.trackHeaderBytes + (e.p1 - 0x30) * layout.eventBytes;
    } else {
        return std::nullopt;
    }
    if (offset < layout.trackHeaderBytes ||
        (offset - layout.trackHeaderBytes) % layout.eventBytes) {
        return std::nullopt;
    }
    std::size_t index = (offset - layout.trackHeaderBytes) / layout.eventBytes;
    return index < eventCount ? std::optional(index) : std::nullopt;
}

// The first event of the measure that the chain of same-measure events from
// index ends at: 0 with start set, 0 with start = eventCount when it points
// nowhere, 1 when the chain comes back on itself.
int TrackPlayer::sameMeasureStart(std::size_t index, std::size_t& start,
                                  std::string& errorText) const {
    RcpEvent e = eventAt(index);
    for (int hops = 0; hops < SAME_MEASURE_CHAIN_MAX; ++hops) {
        std::optional<std::size_t> target = measureIndexOf(e);
        if (!target) {
            start = eventCount;
            return 0;
        }
        e = eventAt(*target);
        if (e.cmd != CMD_SAME_MEASURE) {
            start = *target;
            return 0;
        }
    }
    errorText =
        "a same-measure repeat in track " + std::to_string(track.number) + " leads back to itself";
    return 1;
}

void TrackPlayer::emit(SmfEvent event) {
    if (++budget.events > CONVERT_MAX_EVENTS) {
        overflowed = true;
        return;
    }
    out.events.push_back(std::move(event));
}

void TrackPlayer::emitChannel(int status, int data1) {
    if (channel >= 0) {
        emit(channelEvent(now(), status | channel, data1));
    }
}

void TrackPlayer::emitChannel(int status, int data1, int data2) {
    if (channel >= 0) {
        emit(channelEvent(now(), status | channel, data1, data2));
    }
}

// Note-offs of the notes whose gates have run out by tick, earliest first,
// so that they come before whatever starts at the same tick.
void TrackPlayer::endNotesUpTo(int64_t tick) {
    while (nextEnd <= tick) {
        int64_t ending = nextEnd;
        nextEnd = INT64_MAX;
        for (std::size_t key = 0; key < noteEnd.size(); ++key) {
            if (!sounding[key]) {
                continue;
            }
            if (noteEnd[key] == ending) {
                sounding[key] = false;
                emit(channelEvent(static_cast<uint32_t>(std::max<int64_t>(ending, 0)),
                                  0x80 | noteChannel[key], static_cast<int>(key), 0));
            } else {
                nextEnd = std::min(nextEnd, noteEnd[key]);
            }
        }
    }
}

void TrackPlayer::playNote(const RcpEvent& e) {
    if (e.p1 == 0 || e.p2 == 0 || channel < 0) {
        return; // a rest
    }
    int key = track.rhythm ? e.cmd : e.cmd + header.bias + track.transposition;
    if (key < 0 || key > 127) {
        return;
    }
    int64_t end = clock + e.p1;
    std::size_t k = static_cast<std::size_t>(key);
    if (!sounding[k]) {
        // A tie sends no new note-on: the sound ends with the later gate.
        emit(channelEvent(now(), 0x90 | channel, key, static_cast<int>(std::min(e.p2, 127u))));
        sounding[k] = true;
        noteChannel[k] = channel;
    }
    noteEnd[k] = end;
    nextEnd = std::min(nextEnd, end);
}

std::string TrackPlayer::exclusiveMessage(std::string_view data, const RcpEvent& e) const {
    std::string message;
    unsigned sum = 0;
    for (char c : data) {
        unsigned byte = static_cast<unsigned char>(c);
        if (byte == 0xF7) {
            break; // the rest is padding
        }
        if (byte == 0x83) {
            sum = 0;
            continue;
        }
        if (byte == 0x84) {
            byte = (128 - sum % 128) % 128;
        } else if (byte == 0x80) {
            byte = e.p1 & 0x7F;
        } else if (byte == 0x81) {
            byte = e.p2 & 0x7F;
        } else if (byte == 0x82) {
            byte = static_cast<unsigned>(std::max(channel, 0));
        } else if (byte > 0x7F) {
            continue;
        }
        sum += byte;
        message += static_cast<char>(byte);
    }
    return message + '\xF7';
}

// The data of the continuation events after index (2 bytes each in version
// 2, 5 in version 3), moving index to the last of them.
std::string TrackPlayer::trackExclusive(std::size_t& index) {
    std::string data;
    while (index + 1 < eventCount && eventAt(index + 1).cmd == CMD_CONTINUATION && budget.step()) {
        ++index;
        std::size_t at = layout.trackHeaderBytes + index * layout.eventBytes;
        if (layout.eventBytes == 4) {
            data += static_cast<char>(byteAt(track.bytes, at + 2));
            data += static_cast<char>(byteAt(track.bytes, at + 3));
        } else {
            data += bytesFrom(track.bytes, at + 1, 5);
        }
    }
    return data;
}

void TrackPlayer::playCommand(std::size_t& index, const RcpEvent& e) {
    int p1 = static_cast<int>(e.p1 & 0x7F);
    int p2 = static_cast<int>(e.p2 & 0x7F);
    if (e.cmd >= CMD_USER_EXCLUSIVE_1 && e.cmd <= CMD_USER_EXCLUSIVE_8) {
        if (channel >= 0) {
            std::string_view data = header.userExclusives[e.cmd - CMD_USER_EXCLUSIVE_1];
            emit(sysExEvent(now(), exclusiveMessage(data, e)));
        }
        return;
    }
    switch (e.cmd) {
    case CMD_TRACK_EXCLUSIVE: {
        std::string data = trackExclusive(index);
        if (channel >= 0) {
            emit(sysExEvent(now(), exclusiveMessage(data, e)));
        }
        break;
    }
    case CMD_ROLAND_BASE:
        rolandHigh = p1;
        rolandMiddle = p2;
        break;
    case CMD_ROLAND_DEVICE:
        rolandDevice = p1;
        rolandModel = p2;
        break;
    case CMD_ROLAND_PARAMETER:
        if (channel >= 0) {
            int sum = (128 - (rolandHigh + rolandMiddle + p1 + p2) % 128) % 128;
            emit(sysExEvent(now(),
                            std::string{'\x41', static_cast<char>(rolandDevice),
                                        static_cast<char>(rolandModel), '\x12',
                                        static_cast<char>(rolandHigh),
                                        static_cast<char>(rolandMiddle), static_cast<char>(p1),
                                        static_cast<char>(p2), static_cast<char>(sum), '\xF7'}));
        }
        break;
    case CMD_BANK_LSB_PROGRAM:
    case CMD_BANK_MSB_PROGRAM:
        emitChannel(0xB0, e.cmd == CMD_BANK_LSB_PROGRAM ? 0x20 : 0x00, p2);
        emitChannel(0xC0, p1);
        break;
    case CMD_CHANNEL:
        channel = e.p1 >= 1 && e.p1 <= 32 ? static_cast<int>((e.p1 - 1) % 16) : -1;
        if (e.p1 >= 1 && e.p1 <= 32 && static_cast<int>((e.p1 - 1) / 16) != port) {
            port = static_cast<int>((e.p1 - 1) / 16);
            emit(metaEvent(now(), 0x21, std::string(1, static_cast<char>(port))));
        }
        break;
    case CMD_TEMPO:
        if (uint64_t bpm = static_cast<uint64_t>(header.bpm) * e.p1 / 64; bpm > 0) {
            if (++budget.events > CONVERT_MAX_EVENTS) {
                overflowed = true;
            } else {
                conductor.events.push_back(
                    tempoEvent(now(), static_cast<uint32_t>(60'000'000 / bpm)));
            }
        }
        break;
    case CMD_CHANNEL_PRESSURE:
        emitChannel(0xD0, p1);
        break;
    case CMD_CONTROL:
        emitChannel(0xB0, p1, p2);
        break;
    case CMD_PROGRAM:
        emitChannel(0xC0, p1);
        break;
    case CMD_KEY_PRESSURE:
        emitChannel(0xA0, p1, p2);
        break;
    case CMD_PITCH_BEND:
        emitChannel(0xE0, p1, p2);
        break;
    default:
        break; // editor actions, comments, external commands and FM parameters play nothing
    }
}

// One event, moving index to the next one to play; inRepeat while a
// same-measure repeat plays its measure.
int TrackPlayer::playEvent(std::size_t& index, const RcpEvent& e, bool inRepeat,
                           std::string& errorText) {
    if (e.cmd < 0x80) {
        playNote(e);
    } else if (e.cmd < CMD_FIRST_TIMELESS) {
        playCommand(index, e);
    } else if (e.cmd == CMD_LOOP_START && !inRepeat) {
        if (loops.size() < RCP_LOOP_DEPTH_MAX) {
            loops.push_back({index + 1, 0});
        } else {
            ++loopsNotKept;
        }
    } else if (e.cmd == CMD_LOOP_END && !inRepeat) {
        if (loopsNotKept > 0) {
            --loopsNotKept;
        } else if (!loops.empty()) {
            unsigned passes = e.step == 0 ? 2 : e.step; // 0 is endless: twice
            if (++loops.back().passes < passes) {
                index = loops.back().index;
                return 0;
            }
            loops.pop_back();
        }
    }
    if (e.cmd < CMD_FIRST_TIMELESS) {
        clock += e.step;
        if (clock > static_cast<int64_t>(CONVERT_MAX_TICK)) {
            errorText = "track " + std::to_string(track.number) +
                        " runs longer than a Standard MIDI file can time";
            return 1;
        }
    }
    ++index;
    return 0;
}

int TrackPlayer::play(std::string& errorText) {
    if (track.port != 0 && channel >= 0) {
        port = track.port;
        emit(metaEvent(0, 0x21, std::string(1, static_cast<char>(port))));
    }
    std::size_t index = 0;
    std::size_t resumeAt = 0;
    bool inRepeat = false;
    for (;;) {
        if (index >= eventCount) {
            if (!inRepeat) {
                break;
            }
            index = resumeAt;
            inRepeat = false;
            continue;
        }
        if (!budget.step()) {
            errorText = "its loops and repeats go on too long (more than " +
                        std::to_string(CONVERT_MAX_STEPS) + " events)";
            return 1;
        }
        RcpEvent e = eventAt(index);
        endNotesUpTo(clock);
        if (e.cmd == CMD_TRACK_END || (inRepeat && e.cmd == CMD_MEASURE_END)) {
            if (!inRepeat) {
                break;
            }
            index = resumeAt;
            inRepeat = false;
        } else if (e.cmd == CMD_SAME_MEASURE && !inRepeat) {
            std::size_t start = 0;
            if (sameMeasureStart(index, start, errorText) != 0) {
                return 1;
            }
            resumeAt = index + 1;
            index = start;
            inRepeat = true;
        } else if (playEvent(index, e, inRepeat, errorText) != 0) {
            return 1;
        }
        if (overflowed) {
            break;
        }
    }
    endNotesUpTo(INT64_MAX - 1);
    if (overflowed) {
        errorText =
            "it would make more than " + std::to_string(CONVERT_MAX_EVENTS) + " MIDI events";
        return 1;
    }
    return 0;
}

std::string withoutPadding(std::string_view text) {
    std::string out(text);
    out.erase(out.find_last_not_of(std::string_view(" \0", 2)) + 1);
    return out;
}

std::string titleOf(std::string_view bytes, const Layout& layout) {
    return withoutPadding(bytesFrom(bytes, layout.titleAt, TITLE_BYTES));
}

// The track's name, so that other programs show it, ahead of its events.
void nameTrack(SmfTrack& out, const RcpTrack& track, const Layout& layout) {
    std::size_t at = layout.trackHeaderBytes - TRACK_NAME_BYTES;
    if (std::string name = withoutPadding(bytesFrom(track.bytes, at, TRACK_NAME_BYTES));
        !name.empty()) {
        out.events.insert(out.events.begin(), metaEvent(0, 0x03, name));
    }
}

SmfTrack conductorTrack(std::string_view bytes, const RcpHeader& header) {
    SmfTrack conductor;
    if (std::string title = titleOf(bytes, *header.layout); !title.empty()) {
        conductor.events.push_back(metaEvent(0, 0x03, title));
    }
    conductor.events.push_back(tempoEvent(0, static_cast<uint32_t>(60'000'000 / header.bpm)));
    int power = 0;
    while (power < 7 && (1 << power) < header.denominator) {
        ++power;
    }
    if (header.numerator > 0 && header.denominator == (1 << power)) {
        conductor.events.push_back(metaEvent(
            0, 0x58,
            std::string{static_cast<char>(header.numerator), static_cast<char>(power), 24, 8}));
    }
    return conductor;
}

} // namespace

RecomposerVersion recomposerVersionOf(std::string_view bytes) {
    if (bytes.starts_with(RCP_V2_SIGNATURE)) {
        return RecomposerVersion::V2;
    }
    if (bytes.starts_with(RCP_V3_SIGNATURE)) {
        return RecomposerVersion::V3;
    }
    return RecomposerVersion::None;
}

std::optional<std::string> convertRcp(std::string_view bytes, std::string& errorText) {
    RecomposerVersion version = recomposerVersionOf(bytes);
    if (version == RecomposerVersion::None) {
        errorText = "not a Recomposer song: its signature is missing";
        return std::nullopt;
    }
    RcpHeader header = readHeader(bytes, version);
    std::string why;
    if (bytes.size() <= header.layout->headerBytes) {
        why = "the file ends inside its header";
    } else if (header.ticksPerQuarter > 0x7FFF) {
        why = "its time base of " + std::to_string(header.ticksPerQuarter) +
              " ticks a quarter note is beyond a Standard MIDI file";
    }
    std::vector<RcpTrack> tracks =
        why.empty() ? readTracks(bytes, header, why) : std::vector<RcpTrack>{};
    std::vector<SmfTrack> smfTracks = {conductorTrack(bytes, header)};
    ConvertBudget budget;
    for (const RcpTrack& track : tracks) {
        if (!why.empty()) {
            break;
        }
        if (track.muted) {
            continue;
        }
        TrackPlayer player(header, track, smfTracks[0], budget);
        if (player.play(why) == 0 && !player.out.events.empty()) {
            nameTrack(player.out, track, *header.layout);
            smfTracks.push_back(std::move(player.out));
        }
    }
    std::optional<std::string> smf;
    if (why.empty()) {
        smf = writeSmf(static_cast<uint16_t>(header.ticksPerQuarter), smfTracks);
        if (!smf) {
            why = "the converted song would be larger than " + std::to_string(SMF_MAX_BYTES >> 20) +
                  " MB";
        }
    }
    if (!why.empty()) {
        errorText = "a damaged Recomposer song: " + why;
        return std::nullopt;
    }
    return smf;
}

} // namespace orventa::convert
