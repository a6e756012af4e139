// Ballade-family songs: the worked example of the format, a richer song
// (transpose, controllers, nudge, continued note, drums, tempo change),
// every settings length and version, and damaged files refused.
#include "convert/smf_read_back.h"
#include "convert/sng_converter.h"
#include "convert/song_builders.h"

#include <gtest/gtest.h>

namespace orventa::convert::testing {
namespace {

using Notes = std::vector<Note>;

// Gives a song with one filled part, so the other nine parts of a version 2.00 file are the
// builder's empty ones. The tests use it whole or change single fields of it.
SngSong workedExample() {
    SngSong song;
    // Control records are status, step and two data bytes. This one has status 0 and step 0xC0, a
    // wait of 192 ticks, one whole bar. The length 4 is given because the bytes hold zeros.
    SngPart piano{4, "PIANO", "", std::string("\0\xC0\0\0", 4) + SNG_CONTROLS_END};
    for (int key : {60, 64, 67, 72}) {
        piano.notes += sngNote(key, 40, 48);
    }
    piano.notes += SNG_NOTES_END;
    song.parts = {piano};
    return song;
}

SmfReadBack converted(const std::string& bytes) {
    return convertedBy(convertSng, bytes);
}

// Channel, key, start, end and velocity. The first note starts at 192, after one bar of count-in,
// and ends at 192 + 40 = 232. Each step of 48 moves the next start on: 240, 288, 336.
const Notes WORKED_NOTES = {
    {0, 60, 192, 232, 100}, {0, 64, 240, 280, 100}, {0, 67, 288, 328, 100}, {0, 72, 336, 376, 100}};

TEST(SngConverter, WorkedExampleBecomesFourNotesAfterTheCountIn) {
    const std::string bytes = sngFile(workedExample());
    // 70 bytes of header, 44 of sizes, 94 of settings, 105 of conductor, ten part blocks of 158
    // and 48 bytes of streams make 1941.
    ASSERT_EQ(bytes.size(), 1941u);
    // The single tempo record, step 192 and value 64, fills the last four bytes of the conductor,
    // which ends at 0x139.
    ASSERT_EQ(bytes.substr(0x135, 4), std::string("\xC0\0\x40\0", 4));
    const SmfReadBack smf = converted(bytes);
    EXPECT_EQ(smf.division, 48);
    EXPECT_EQ(smf.title, "SNG TEST");
    EXPECT_EQ(smf.tempos, (std::vector<Tempo>{{0, 500000}}));
    EXPECT_EQ(smf.notes, WORKED_NOTES);
}

TEST(SngConverter, RicherSongWithTransposeControlsNudgeTieDrumsAndTempo) {
    SngSong song;
    song.transpose = 2;
    // A value of 0 ends the tempo stream: the record after it is never read.
    song.tempos = {{192, 64}, {192, 80}, {0, 0}, {48, 90}};
    SngPart piano{4, "PIANO", "", ""};
    // The step counts after its event, so all three controls fall on tick 192, though the last one
    // has a step of 0x60. The wait of another 0x60 that follows fills the bar of 192.
    piano.controls = std::string("\xC0\0\x05\0"
                                 "\xB0\0\x07\x64"
                                 "\xE0\x60\x00\x50",
                                 12) +
                     std::string("\0\x60\0\0", 4) + SNG_CONTROLS_END;
    // A nudged note, then one held over the bar line as two heads.
    piano.notes = sngNote(60, 40, 48, -4) + sngNote(62, 144, 144) +
                  sngNote(62, 48, 48, 0, 90, 0x80) + SNG_NOTES_END;
    // The eight empty parts below put the drums at index 9, and their notes are expected on
    // channel 9.
    SngPart drums{5, "DRUMS", sngNote(36, 4, 96) + sngNote(38, 4, 96) + SNG_NOTES_END,
                  std::string("\0\xC0\0\0", 4) + SNG_CONTROLS_END};
    song.parts = {piano,     SngPart{}, SngPart{}, SngPart{}, SngPart{},
                  SngPart{}, SngPart{}, SngPart{}, SngPart{}, drums};
    const SmfReadBack smf = converted(sngFile(song));
    // Value 64 gives 500000 microseconds a quarter, and 80 gives 500000 * 64 / 80 = 400000. The
    // second tempo comes one count-in bar and one step of 192 in, at 384.
    EXPECT_EQ(smf.tempos, (std::vector<Tempo>{{0, 500000}, {384, 400000}}));
    EXPECT_EQ(smf.controls,
              (std::vector<Control>{{192, 0xC0, 5, 0}, {192, 0xB0, 7, 100}, {192, 0xE0, 0, 0x50}}));
    // Transposing by 2 makes key 60 into 62, while drum keys 36 and 38 stay. The nudge of -4 moves
    // start and end alike, to 188 and 228. The two heads join into one note from 240 to 240 + 144
    // + 48 = 432, with the first head's velocity.
    EXPECT_EQ(smf.notes, (Notes{{0, 62, 188, 228, 100},
                                {9, 36, 192, 196, 100},
                                {0, 64, 240, 432, 100},
                                {9, 38, 288, 292, 100}}));
}

TEST(SngConverter, EverySettingsLengthAndVersion) {
    const struct {
        const char* version;
        std::size_t settingsLength;
    } cases[] = {{"1.00", 2}, {"1.00", 0}, {"2.00", 94}, {"3.00", 94}, {"4.00", 94}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + std::to_string(c.settingsLength));
        SngSong song = workedExample();
        song.version = c.version;
        song.settingsLength = c.settingsLength;
        // The length of the settings moves all that follows them, so equal notes show that the
        // conductor and the parts were found at the right place.
        EXPECT_EQ(converted(sngFile(song)).notes, WORKED_NOTES);
    }
    // Only version 4.00 has parts beyond the tenth. The piano moves to the last of the sixteen and
    // must sound on channel 15.
    SngSong sixteen = workedExample();
    sixteen.version = "4.00";
    sixteen.parts.resize(16);
    sixteen.parts[15] = sixteen.parts[0];
    sixteen.parts[0] = SngPart{};
    EXPECT_EQ(notesOn(converted(sngFile(sixteen)), 15).size(), 4u);
}

TEST(SngConverter, ALastPartCutShortPlaysWhatIsThere) {
    SngSong song = workedExample();
    song.parts.resize(10);
    song.parts[9] = song.parts[0];
    song.parts[9].module = 5;
    const std::string whole = sngFile(song);
    // The last 30 bytes are 8 of controls, 8 of the notes' end record and 14 of notes. Of the 32
    // note bytes 18 remain: two whole records and 2 bytes of a third.
    const Notes notes = notesOn(converted(whole.substr(0, whole.size() - 30)), 9);
    EXPECT_EQ(notes.size(), 2u);
}

TEST(SngConverter, RefusesTheExtenderKindAndDamagedSongs) {
    const std::string whole = sngFile(workedExample());
    std::string unknownVersion = whole;
    // The version's four characters follow the 18 of "BALLADE SONG Ver. ".
    unknownVersion.replace(18, 4, "9.99");
    std::string badSizes = whole;
    // Part 1's size stands at 0x4A, after the conductor's at 0x46. Setting its third byte adds
    // 65536 to the size, in a file of 1941 bytes.
    badSizes[0x4C] = '\x01'; // part 1 far past the end of the file
    const struct {
        const char* what;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"the EXTENDER kind", "EXTENDER" + std::string(200, '\0'),
         "songs of the EXTENDER kind cannot be converted: no description of them is known"},
        {"cut header", whole.substr(0, 0x50), "the Ballade song is cut short in its header"},
        {"cut part", whole.substr(0, 0x300),
         "the Ballade song is cut short or damaged in its parts"},
        {"a part past the end of the file", badSizes,
         "the Ballade song is cut short or damaged in its parts"},
        {"unknown version", unknownVersion,
         "the Ballade song is of a version that cannot be converted"},
        {"not a Ballade song", "MThd" + std::string(100, '\0'),
         "not a Ballade song: its first line does not name one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // Both halves matter: no song comes back, and the reason is the exact text the user would
        // be given.
        EXPECT_FALSE(convertSng(c.bytes, error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
} // namespace orventa::convert::testing
