// Ballade-family songs (.SNG): a first line naming the version, a table of
// block sizes, a settings area, then the program's saved heap: the
// conductor block (bar and tempo) and one block per part. Numbers are
// little-endian; a quarter note is 48 ticks. Every time is written one
// count-in bar later than the song's streams give it.
#include "convert/sng_converter.h"

#include "catalogue/song_bytes.h"
#include "convert/track_events.h"

#include <algorithm>
#include <array>
#include <vector>

namespace orventa::convert {
namespace {

constexpr std::string_view SIGNATURE = "BALLADE SONG Ver. ";
constexpr std::size_t TITLE_OFFSET = 25;
constexpr std::size_t TABLE_OFFSET = 0x46;
constexpr uint16_t DIVISION = 48;
// The allocator bytes before a part's music: a part block is this much
// longer than its table entry says.
constexpr uint64_t PART_EXTRA = 81;
constexpr uint64_t PART_HEAD = 158;
// Settings lengths known, tried in this order.
constexpr std::array<uint64_t, 3> SETTINGS_LENGTHS = {94, 2, 0};
constexpr std::size_t TRANSPOSE_OFFSET = 9;
constexpr std::string_view TEMPO_MARK = "\xFF\x7F\xFF\xFF\xFF\xFF";

uint32_t littleEndianAt(std::string_view bytes, uint64_t offset, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 |
                byteAt(bytes, static_cast<std::size_t>(offset) + static_cast<std::size_t>(i));
    }
    return value;
}

struct Block {
    uint64_t begin;
    uint64_t size;
};

struct Layout {
    uint64_t settings = 0;
    uint64_t settingsLength = 0;
    Block conductor{};
    std::vector<Block> parts;
};

int partsOf(std::string_view version) {
    if (version == "1.00" || version == "2.00" || version == "3.00") {
        return 10;
    }
    return version == "4.00" ? 16 : 0;
}

// Whether the blocks of a settings length make a sound heap: every block
// but the last inside the file, every part's head inside it, and the bytes
// its areas use within the block.
bool soundHeap(std::string_view bytes, const Layout& layout) {
    const uint64_t fileSize = bytes.size();
    if (layout.conductor.begin + layout.conductor.size > fileSize) {
        return false;
    }
    for (std::size_t i = 0; i < layout.parts.size(); ++i) {
        const Block& part = layout.parts[i];
        if (part.begin + PART_HEAD > fileSize ||
            (i + 1 < layout.parts.size() && part.begin + part.size > fileSize)) {
            return false;
        }
        const uint64_t notes = littleEndianAt(bytes, part.begin + 112, 2);
        const uint64_t controls = littleEndianAt(bytes, part.begin + 114, 2);
        const uint64_t index = littleEndianAt(bytes, part.begin + 116, 2);
        if (notes % 8 != 0 || controls % 4 != 0 ||
            notes + controls + index > part.size - PART_HEAD) {
            return false;
        }
    }
    return true;
}

bool findLayout(std::string_view bytes, int parts, Layout& layout) {
    const uint64_t table = TABLE_OFFSET;
    layout.settings = table + 4 * static_cast<uint64_t>(parts + 1);
    for (uint64_t length : SETTINGS_LENGTHS) {
        layout.settingsLength = length;
        uint64_t at = layout.settings + length;
        layout.conductor = {at, littleEndianAt(bytes, table, 4)};
        at += layout.conductor.size;
        layout.parts.clear();
        for (int p = 1; p <= parts; ++p) {
            const uint64_t size =
                littleEndianAt(bytes, table + 4 * static_cast<uint64_t>(p), 4) + PART_EXTRA;
            layout.parts.push_back({at, size});
            at += size;
        }
        if (soundHeap(bytes, layout)) {
            return true;
        }
    }
    return false;
}

// The tempo slider's position as beats a minute.
uint32_t beatsOfSlider(uint32_t value) {
    return 2 * value - (value + 7) / 8;
}

// The bar record and the tempo stream: the count-in bar's length, the time
// signature and every tempo, the first at tick 0.
uint64_t playConductor(std::string_view bytes, const Block& block, TrackEvents& conductor,
                       ConvertBudget& budget) {
    const uint64_t barLength = littleEndianAt(bytes, block.begin + 77, 2);
    addTimeSignature(conductor, byteAt(bytes, static_cast<std::size_t>(block.begin + 79)),
                     byteAt(bytes, static_cast<std::size_t>(block.begin + 80)));
    const std::string_view area =
        bytes.substr(static_cast<std::size_t>(block.begin), static_cast<std::size_t>(block.size));
    const std::size_t mark = area.rfind(TEMPO_MARK);
    bool first = true;
    if (mark != std::string_view::npos) {
        uint64_t now = barLength;
        for (std::size_t at = mark + 12; at + 4 <= area.size() && budget.step(); at += 4) {
            const uint32_t step = littleEndianAt(area, at, 2);
            const uint32_t value = littleEndianAt(area, at + 2, 2);
            if (value == 0 || value > 500 || step > 4000) {
                break;
            }
            conductor.control(first ? 0 : now,
                              tempoEvent(0, microsecondsPerQuarter(beatsOfSlider(value))));
            first = false;
            now += step;
        }
    }
    if (first) {
        conductor.control(0, tempoEvent(0, microsecondsPerQuarter(120)));
    }
    return barLength;
}

struct Note {
    uint64_t start;
    int key;
    uint64_t gate;
    int velocity;
};

// Area 1: a note a record, nudged off the clock; a continuing record that
// takes up where the note before it ends lengthens that note.
std::vector<Note> readNotes(std::string_view bytes, uint64_t begin, uint64_t end,
                            uint64_t barLength, ConvertBudget& budget) {
    std::vector<Note> notes;
    int64_t clock = static_cast<int64_t>(barLength);
    for (uint64_t at = begin; at + 8 <= end && budget.step(); at += 8) {
        const std::size_t record = static_cast<std::size_t>(at);
        const int key = byteAt(bytes, record);
        if (key == 0xFC) {
            break;
        }
        const uint64_t gate = byteAt(bytes, record + 1);
        const int64_t nudge = static_cast<signed char>(byteAt(bytes, record + 3));
        const uint64_t start = static_cast<uint64_t>(std::max<int64_t>(0, clock + nudge));
        const bool continues = (byteAt(bytes, record + 7) & 0x80) != 0;
        if (gate != 0) {
            Note* before = notes.empty() ? nullptr : &notes.back();
            if (continues && before != nullptr && before->key == key &&
                before->start + before->gate == start) {
                before->gate += gate;
            } else {
                notes.push_back({start, key, gate, byteAt(bytes, record + 4)});
            }
        }
        clock += byteAt(bytes, record + 2);
    }
    return notes;
}

// Area 2: control changes, programs and pitch bends on the part's channel.
void playControls(std::string_view bytes, uint64_t begin, uint64_t end, uint64_t barLength,
                  int channel, TrackEvents& track, ConvertBudget& budget) {
    uint64_t now = barLength;
    for (uint64_t at = begin; at + 4 <= end && budget.step(); at += 4) {
        const std::size_t record = static_cast<std::size_t>(at);
        const int status = byteAt(bytes, record);
        const int data1 = byteAt(bytes, record + 2) & 0x7F;
        const int data2 = byteAt(bytes, record + 3) & 0x7F;
        if (status == 0xFC) {
            break;
        }
        if ((status & 0xF0) == 0xB0) {
            track.control(now, channelEvent(0, 0xB0 | channel, data1, data2));
        } else if ((status & 0xF0) == 0xC0) {
            track.control(now, channelEvent(0, 0xC0 | channel, data1));
        } else if ((status & 0xF0) == 0xE0) {
            track.control(now, channelEvent(0, 0xE0 | channel, data1, data2));
        }
        now += byteAt(bytes, record + 1);
    }
}

void playPart(std::string_view bytes, const Block& part, int channel, int transpose,
              uint64_t barLength, TrackEvents& track, ConvertBudget& budget) {
    const int module = byteAt(bytes, static_cast<std::size_t>(part.begin + 94));
    // Rhythm parts' keys are drum slots, which the transpose leaves alone.
    const int shift = module == 2 || module == 5 ? 0 : transpose;
    const uint64_t fileEnd = bytes.size();
    const uint64_t notesBegin = part.begin + PART_HEAD;
    const uint64_t notesEnd = notesBegin + littleEndianAt(bytes, part.begin + 112, 2);
    const uint64_t controlsEnd = notesEnd + littleEndianAt(bytes, part.begin + 114, 2);
    playControls(bytes, notesEnd, std::min(controlsEnd, fileEnd), barLength, channel, track,
                 budget);
    std::vector<Note> notes =
        readNotes(bytes, notesBegin, std::min(notesEnd, fileEnd), barLength, budget);
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note& a, const Note& b) { return a.start < b.start; });
    for (const Note& note : notes) {
        track.note(note.start, channel, std::clamp(note.key + shift, 0, 127), note.gate,
                   note.velocity, SameKey::Restrike);
    }
}

} // namespace

std::optional<std::string> convertSng(std::string_view bytes, std::string& errorText) {
    if (hasBytesAt(bytes, 0, "EXTENDER")) {
        errorText =
            "songs of the EXTENDER kind cannot be converted: no description of them is known";
        return std::nullopt;
    }
    if (!hasBytesAt(bytes, 0, SIGNATURE)) {
        errorText = "not a Ballade song: its first line does not name one";
        return std::nullopt;
    }
    const int parts = partsOf(bytes.substr(18, 4));
    if (parts == 0) {
        errorText = "the Ballade song is of a version that cannot be converted";
        return std::nullopt;
    }
    if (bytes.size() < TABLE_OFFSET + 4 * static_cast<std::size_t>(parts + 1)) {
        errorText = "the Ballade song is cut short in its header";
        return std::nullopt;
    }
    Layout layout;
    if (!findLayout(bytes, parts, layout)) {
        errorText = "the Ballade song is cut short or damaged in its parts";
        return std::nullopt;
    }
    ConvertBudget budget;
    TrackEvents conductor(budget);
    const std::string_view titleLine = bytes.substr(TITLE_OFFSET, TABLE_OFFSET - TITLE_OFFSET);
    const std::string title = trimmedTitle(titleLine.substr(0, titleLine.find('\r')));
    if (!title.empty()) {
        conductor.control(0, metaEvent(0, 0x03, title));
    }
    const uint64_t barLength = playConductor(bytes, layout.conductor, conductor, budget);
    // Only the full settings area holds the transpose.
    const int transpose =
        layout.settingsLength == 94
            ? static_cast<int16_t>(littleEndianAt(bytes, layout.settings + TRANSPOSE_OFFSET, 2))
            : 0;
    std::vector<TrackEvents> tracks(layout.parts.size(), TrackEvents(budget));
    for (std::size_t p = 0; p < layout.parts.size(); ++p) {
        playPart(bytes, layout.parts[p], static_cast<int>(p & 0x0F), transpose, barLength,
                 tracks[p], budget);
    }
    return finishSong(DIVISION, conductor, tracks, budget, errorText);
}

} // namespace orventa::convert
