// Micro Musician songs: the worked example of the format, a richer song
// (tempo change, program, repeat, pitch bend, rhythm pattern), ties, and
// damaged files refused.
#include "convert/mmc_converter.h"
#include "convert/smf_read_back.h"
#include "convert/song_builders.h"

#include <gtest/gtest.h>

namespace orventa::convert::testing {
namespace {

using Notes = std::vector<Note>;

// Builds songs in memory, has them converted to MIDI files and compares what reads back with exact
// ticks, keys and velocities. workedExample supplies a song of four notes that the richer test
// extends and the damage test cuts or alters, while converted turns bytes into notes, tempos and
// controls. Expected notes stand in order of start, then channel, then key, because comparing
// vectors depends on order.
MmcSong workedExample() {
    MmcSong song;
    song.tracks[0] = ev(0x3C, 0x30, 0x28, 0x64) + ev(0x40, 0x30, 0x28, 0x64) +
                     ev(0x43, 0x30, 0x28, 0x64) + ev(0x48, 0x30, 0x28, 0x64) + ev(0xFD, 0, 0, 0);
    return song;
}

SmfReadBack converted(const std::string& bytes) {
    return convertedBy(convertMmc, bytes);
}

TEST(MmcConverter, WorkedExampleBecomesFourNotes) {
    const std::string bytes = mmcFile(workedExample());
    // A wrong size stops the test here, so a slip in the builder is not mistaken for one in the
    // converter.
    ASSERT_EQ(bytes.size(), 1814u);
    const SmfReadBack smf = converted(bytes);
    EXPECT_EQ(smf.division, 48);
    EXPECT_EQ(smf.title, "MMC TEST");
    EXPECT_EQ(smf.tempos, (std::vector<Tempo>{{0, 500000}}));
    EXPECT_EQ(smf.notes, (Notes{{0, 60, 0, 40, 100},
                                {0, 64, 48, 88, 100},
                                {0, 67, 96, 136, 100},
                                {0, 72, 144, 184, 100}}));
}

TEST(MmcConverter, RicherSongWithTempoRepeatBendAndRhythm) {
    MmcSong song = workedExample();
    // Four notes of 48 ticks put the tempo change at 192, where 0x96 (150) gives 60000000 / 150 =
    // 400000 microseconds a quarter. F0 takes no time, so the last note also starts at 192 and
    // ends 40 later.
    song.tracks[0] = ev(0xE0, 0, 5, 0) + ev(0xE2, 0, 7, 100) + song.tracks[0] +
                     ev(0xFA, 0, 0x96, 0) + ev(0xF0, 0x01, 0, 0) + ev(0x3C, 0x30, 0x28, 0x50);
    // The 2 in FB counts passes in all: two notes of 24 ticks fill 48, so the second pass starts
    // at 48 and its last note at 72.
    song.tracks[1] = ev(0xE4, 0, 0x00, 0x50) + ev(0xFC, 0, 0, 0) + ev(0x30, 24, 20, 90) +
                     ev(0x32, 24, 20, 90) + ev(0xFB, 2, 0, 0);
    song.keys[0] = 36;
    song.keys[1] = 38;
    song.keys[2] = 42;
    song.gates[0] = song.gates[1] = song.gates[2] = 4;
    // Instrument in bits 0-4, strength in bits 5-7 (5: velocity 100, 3: 60);
    // the entries out of time order, as a pattern may hold them.
    song.patterns[0] = std::string("\x90\xA1\x00\xA0\x60\x62\x30\xA1\x60\xA0", 10);
    song.rhythm = ev(1, 0x30, 0, 0) + ev(1, 0x30, 0, 0);
    const SmfReadBack smf = converted(mmcFile(song));
    EXPECT_EQ(smf.tempos, (std::vector<Tempo>{{0, 500000}, {192, 400000}}));
    EXPECT_EQ(smf.controls,
              (std::vector<Control>{{0, 0xC0, 5, 0}, {0, 0xB0, 7, 100}, {0, 0xE1, 0x00, 0x50}}));
    EXPECT_EQ(notesOn(smf, 0).back(), (Note{0, 60, 192, 232, 80}));
    EXPECT_EQ(
        notesOn(smf, 1),
        (Notes{{1, 48, 0, 20, 90}, {1, 50, 24, 44, 90}, {1, 48, 48, 68, 90}, {1, 50, 72, 92, 90}}));
    Notes drums;
    // Event value 1 selects patterns[0], and its second playing starts 192 ticks after the first.
    // At bar + 96 two instruments sound together, so they are listed by key.
    for (uint32_t bar : {0u, 192u}) {
        drums.push_back({9, 36, bar, bar + 4, 100});
        drums.push_back({9, 38, bar + 48, bar + 52, 100});
        drums.push_back({9, 36, bar + 96, bar + 100, 100});
        drums.push_back({9, 42, bar + 96, bar + 100, 60});
        drums.push_back({9, 38, bar + 144, bar + 148, 100});
    }
    EXPECT_EQ(notesOn(smf, 9), drums);
}

// The gate of 48 equals the step of 48, so the first note is still held when the second begins and
// the two become one, ending at 48 + 40 = 88.
TEST(MmcConverter, AGateReachingTheNextNoteOfTheKeyTies) {
    MmcSong song;
    song.tracks[2] = ev(0x3C, 0x30, 0x30, 0x64) + ev(0x3C, 0x30, 0x28, 0x64);
    EXPECT_EQ(converted(mmcFile(song)).notes, (Notes{{2, 60, 0, 88, 100}}));
}

TEST(MmcConverter, DamagedSongsAreRefused) {
    MmcSong nested;
    // Each turn wraps the track in one more repeat of 255, so eight levels ask for 255 to the
    // eighth passes, about 1.8e19, with no note inside.
    for (int depth = 0; depth < 8; ++depth) {
        nested.tracks[0] = ev(0xFC, 0, 0, 0) + nested.tracks[0] + ev(0xFB, 0xFF, 0, 0);
    }
    MmcSong unknown = workedExample();
    unknown.tracks[3] = ev(0x9A, 0, 0, 0);
    const std::string whole = mmcFile(workedExample());
    std::string noMark = whole;
    noMark[0x237] = '\xF2'; // the mark after track 8
    std::string notMc = whole;
    notMc[1] = 'X';
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut header", whole.substr(0, 0x100)},
        {"cut track", whole.substr(0, 0x214)},
        {"cut patterns", whole.substr(0, whole.size() - 100)},
        {"a mark out of place", noMark},
        {"no signature", notMc},
        {"an unknown event", mmcFile(unknown)},
        {"repeats past the bound", mmcFile(nested)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(convertMmc(c.bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace orventa::convert::testing
