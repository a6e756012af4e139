// RCM version 1 songs: the worked example of the format, a richer song
// (tempo change, program, loop, pitch bend, rhythm pattern), ties and
// channel changes, and damaged files refused.
#include "convert/mcp_converter.h"
#include "convert/smf_read_back.h"
#include "convert/song_builders.h"

#include <gtest/gtest.h>

namespace orventa::convert::testing {
namespace {

using Notes = std::vector<Note>;

// One track of four notes that the other tests extend or damage. An event is key, step, gate and
// velocity: 0x3C, 0x30, 0x28, 0x64 is key 60, the next event 48 ticks later, 40 ticks of sound,
// velocity 100. The closing 0xFD takes no time and does not end the track, since events appended
// after it still play.
McpSong workedExample() {
    McpSong song;
    song.tracks[0] = ev(0x3C, 0x30, 0x28, 0x64) + ev(0x40, 0x30, 0x28, 0x64) +
                     ev(0x43, 0x30, 0x28, 0x64) + ev(0x48, 0x30, 0x28, 0x64) + ev(0xFD, 0, 0, 0);
    return song;
}

// Reads the converted file back, so expectations are stated in MIDI terms, not as output bytes.
SmfReadBack converted(const std::string& bytes) {
    return convertedBy(convertMcp, bytes);
}

TEST(McpConverter, WorkedExampleBecomesFourNotes) {
    const std::string bytes = mcpFile(workedExample());
    // Pins the size of the built file, on which the cut offsets of the damage test also depend.
    ASSERT_EQ(bytes.size(), 316u);
    const SmfReadBack smf = converted(bytes);
    EXPECT_EQ(smf.division, 48);
    EXPECT_EQ(smf.title, "MCP TEST");
    EXPECT_EQ(smf.tempos, (std::vector<Tempo>{{0, 500000}}));
    // A note lists channel, key, start, end and velocity; each starts 48 ticks after the last and
    // ends 40 ticks after its start.
    EXPECT_EQ(smf.notes, (Notes{{0, 60, 0, 40, 100},
                                {0, 64, 48, 88, 100},
                                {0, 67, 96, 136, 100},
                                {0, 72, 144, 184, 100}}));
}

TEST(McpConverter, RicherSongWithTempoLoopBendAndRhythm) {
    McpSong song = workedExample();
    // The four notes fill 4 * 48 = 192 ticks, where the tempo event 0xFA takes effect. Its value
    // is a factor in 64ths: 0x60 is 96, so 500000 * 64 / 96 = 333333 microseconds per quarter.
    song.tracks[0] = ev(0xE0, 0, 5, 0) + ev(0xE2, 0, 7, 100) + song.tracks[0] +
                     ev(0xFA, 0, 0x60, 0) + ev(0x3C, 0x30, 0x28, 0x50);
    // The loop between 0xFC and 0xFB runs twice over two notes of 24 ticks, giving starts at 0,
    // 24, 48 and 72.
    song.tracks[1] = ev(0xE4, 0, 0x00, 0x50) + ev(0xFC, 0, 0, 0) + ev(0x30, 24, 20, 90) +
                     ev(0x32, 24, 20, 90) + ev(0xFB, 2, 0, 0);
    // Bass drum (field 1 at strength 1), snare (field 2 at 2), bass drum with
    // closed hi-hat (field 8 at 3), snare, on shots 0, 4, 8, 12 of 16.
    std::string pattern;
    for (int shot = 0; shot < 16; ++shot) {
        // Each byte holds four two-bit fields, highest bits first: 0x10 is field 1 at strength 1,
        // 0x08 is field 2 at strength 2, and 0xC0 in the third byte is field 8 at strength 3.
        const int bassOrSnare = shot % 4 != 0 ? 0 : shot % 8 == 0 ? 0x10 : 0x08;
        pattern += ev(bassOrSnare, 0, shot == 8 ? 0xC0 : 0, 12);
    }
    song.patterns = {pattern};
    // An entry names a pattern, then the velocities for strengths 1, 2 and 3. The last one names
    // pattern 7, which this song lacks, and adds no notes.
    song.sequence = ev(1, 100, 80, 60) + ev(1, 100, 80, 60) + ev(7, 1, 1, 1);
    const SmfReadBack smf = converted(mcpFile(song));
    EXPECT_EQ(smf.tempos, (std::vector<Tempo>{{0, 500000}, {192, 333333}}));
    EXPECT_EQ(smf.controls,
              (std::vector<Control>{{0, 0xC0, 5, 0}, {0, 0xB0, 7, 100}, {0, 0xE1, 0x00, 0x50}}));
    EXPECT_EQ(notesOn(smf, 0).back(), (Note{0, 60, 192, 232, 80}));
    EXPECT_EQ(
        notesOn(smf, 1),
        (Notes{{1, 48, 0, 20, 90}, {1, 50, 24, 44, 90}, {1, 48, 48, 68, 90}, {1, 50, 72, 92, 90}}));
    Notes drums;
    // A pattern lasts 16 shots of 12 ticks, so the second pass starts at 192.
    for (uint32_t bar : {0u, 192u}) {
        drums.push_back({9, 36, bar, bar + 1, 100});
        drums.push_back({9, 38, bar + 48, bar + 49, 80});
        drums.push_back({9, 36, bar + 96, bar + 97, 100});
        drums.push_back({9, 42, bar + 96, bar + 97, 60});
        drums.push_back({9, 38, bar + 144, bar + 145, 80});
    }
    EXPECT_EQ(notesOn(smf, 9), drums);
}

TEST(McpConverter, TiesChannelChangesAndRolandParameters) {
    McpSong song;
    // Channels count from 1 in 0xD0, so 3 becomes MIDI channel 2, and the later 0 silences the
    // last note.
    song.tracks[0] = ev(0x3C, 0x30, 0x30, 0x64) + ev(0x3C, 0x30, 0x28, 0x64) + ev(0xD0, 0, 3, 0) +
                     ev(0x40, 0x30, 0x28, 0x50) + ev(0xE8, 0, 0x04, 0x64) +
                     ev(0xE6, 0, 0x10, 0x42) + ev(0xE7, 0, 0x40, 0x00) + ev(0xE8, 0, 0x7F, 0x00) +
                     ev(0xD0, 0x30, 0, 0) + ev(0x40, 0x30, 0x28, 0x50);
    // A track of channel 0xFF sends nothing, but its tempo changes count.
    song.channels[1] = 0xFF;
    // The tempo event follows a step of 16 ticks, and 0x80 doubles the speed: 500000 * 64 / 128 =
    // 250000.
    song.tracks[1] = ev(0x3C, 0x10, 0x10, 0x64) + ev(0xFA, 0, 0x80, 0);
    const SmfReadBack smf = converted(mcpFile(song));
    // A gate as long as the step ties into the next note of the key: one sound.
    EXPECT_EQ(smf.notes, (Notes{{0, 60, 0, 88, 100}, {2, 64, 96, 136, 80}}));
    EXPECT_EQ(smf.tempos, (std::vector<Tempo>{{0, 500000}, {16, 250000}}));
    // The first message uses the default model and address, the second those set by 0xE6 and 0xE7.
    // The byte before 0xF7 is the Roland checksum: 0x00 + 0x10 + 0x04 + 0x64 = 0x78, and 0x80 -
    // 0x78 = 0x08.
    const std::vector<std::pair<uint32_t, std::string>> sysEx = {
        {144, std::string("\x41\x10\x16\x12\x00\x10\x04\x64\x08\xF7", 10)},
        {144, std::string("\x41\x10\x42\x12\x40\x00\x7F\x00\x41\xF7", 10)}};
    EXPECT_EQ(smf.sysEx, sysEx);
}

TEST(McpConverter, AnEndlessLoopPlaysTwice) {
    McpSong song;
    // A repeat count of 0 means endless, which a finite file cannot hold.
    song.tracks[0] = ev(0xFC, 0, 0, 0) + ev(0x3C, 0x30, 0x28, 0x64) + ev(0xFB, 0, 0, 0);
    EXPECT_EQ(converted(mcpFile(song)).notes, (Notes{{0, 60, 0, 40, 100}, {0, 60, 48, 88, 100}}));
}

TEST(McpConverter, DamagedSongsAreRefused) {
    McpSong nested;
    // Each round wraps the track in another loop of 255 passes; eight levels multiply to about
    // 1.8e19 passes.
    for (int depth = 0; depth < 8; ++depth) {
        nested.tracks[0] = ev(0xFC, 0, 0, 0) + nested.tracks[0] + ev(0xFB, 0xFF, 0, 0);
    }
    McpSong tooDeep;
    tooDeep.tracks[0] = std::string();
    for (int depth = 0; depth < 40; ++depth) {
        tooDeep.tracks[0] += ev(0xFC, 0, 0, 0);
    }
    McpSong noTimeBase = workedExample();
    noTimeBase.ticksPerQuarter = 0;
    McpSong rhythmLoop;
    rhythmLoop.patterns = {std::string(16 * 4, '\0')};
    // Six million bytes are 1.5 million entries of 16 shots, 24 million shots in all, none of
    // which sounds.
    rhythmLoop.sequence.assign(6'000'000, '\1');
    const std::string whole = mcpFile(workedExample());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut header", whole.substr(0, 0xC0)},
        {"cut track", whole.substr(0, 0x110)},
        {"loops past the bound", mcpFile(nested)},
        {"loops nested too deep", mcpFile(tooDeep)},
        {"no time base", mcpFile(noTimeBase)},
        {"a rhythm longer than a song can be", mcpFile(rhythmLoop)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh string for each row, so a message from an earlier refusal cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(convertMcp(c.bytes, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

} // namespace
} // namespace orventa::convert::testing
