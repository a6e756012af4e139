// The converters' front: which format a song is taken for (by its content
// first, then by its extension), the SMF part of a Standard MIDI file copied
// whole, and the one-line reasons for the rest.
#include "convert/song_builders.h"
#include "convert/song_conversion.h"
#include "rcp_song.h"

#include <gtest/gtest.h>

namespace orventa::convert {
namespace {

using namespace std::string_literals;

// The smallest whole file: format 0, one track, 48 ticks a quarter, and a track of 4 bytes that
// holds only its end. The s suffix keeps the zeros inside the literal.
const std::string SMF = "MThd\0\0\0\x06\0\0\0\x01\0\x30MTrk\0\0\0\x04\0\xFF\x2F\0"s;

TEST(SongConversion, EachSongIsTakenForItsFormat) {
    std::string rcp = testing::rcpSong({RecomposerVersion::V2, {}});
    std::string eseq(600, '\0');
    // The mark stands at offset 11, not at the start, and the rest of the file is zeros.
    eseq.replace(11, 4, "ESEQ");
    // A null says means the song must convert; smf is then not compared. Otherwise smf and says
    // are both compared, with an empty text for a song that is copied.
    struct Case {
        const char* name;
        std::string bytes;
        const char* extension;
        std::optional<std::string> smf; // nullopt: refused with the reason
        const char* says;
    };
    // Content wins over the name: an SMF called .RCP is still copied, and a Recomposer song called
    // .DAT is converted. The three formats tested by name also show that the case of the extension
    // does not matter. A bare "MThd" with its length and nothing more is refused.
    const Case cases[] = {
        {"SMF", SMF, ".MID", SMF, ""},
        {"behind a block", std::string(128, '\x01') + SMF, ".STD", SMF, ""},
        {"inside an RMF file", std::string(132, '\0') + SMF, ".RMF", SMF, ""},
        {"SMF under any name", SMF, ".RCP", SMF, ""},
        {"Recomposer under any name", rcp, ".DAT", std::nullopt, nullptr},
        {"Recomposer name without signature", std::string(0x600, ' '), ".g36", std::nullopt,
         "not a Recomposer song: its signature is missing"},
        {"SEQ", "SEQ title\r\n"s, ".SEQ", std::nullopt,
         "SEQ songs cannot be played: no public description of their format exists"},
        {"ESEQ under any name", eseq, ".XYZ", std::nullopt,
         "ESEQ songs cannot be played: no public description of their format exists"},
        {"anything else", "MThd\0\0\0\x06"s, ".MID", std::nullopt, "not a Standard MIDI file"},
        {"RCM version 1 by its name", testing::mcpFile({}), ".mcp", std::nullopt, nullptr},
        {"Micro Musician by its name", testing::mmcFile({}), ".MMC", std::nullopt, nullptr},
        {"Ballade by its name", testing::sngFile({}), ".Sng", std::nullopt, nullptr},
        {"the EXTENDER kind", "EXTENDER" + std::string(200, '\0'), ".SNG", std::nullopt,
         "songs of the EXTENDER kind cannot be converted: no description of them is known"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string errorText;
        std::optional<std::string> smf = convertToSmf(c.bytes, c.extension, errorText);
        if (c.says == nullptr) {
            // Only the start of the result is checked here; the notes of a Ballade song are
            // checked in that converter's own test.
            ASSERT_TRUE(smf) << errorText;
            EXPECT_TRUE(smf->starts_with("MThd"));
        } else {
            // Compares the optionals whole: a refusal must give nullopt, and a copy must have
            // exactly the bytes of the SMF, without the block in front of it.
            EXPECT_EQ(smf, c.smf);
            EXPECT_EQ(errorText, c.says);
        }
    }
}

TEST(SongConversion, AConvertedSongHasTheCataloguesTitle) {
    std::string rcp = testing::rcpSong({RecomposerVersion::V3, {}, 48, 120, 0, 18, "Evening"});
    std::string errorText;
    // Filled in by the conversion through the last argument, which the test above leaves out. The
    // title is then asked of the format found.
    const SongFormat* format = nullptr;
    ASSERT_TRUE(convertToSmf(rcp, ".G36", errorText, &format));
    ASSERT_NE(format, nullptr);
    // The title comes back with its padding, 7 letters and 25 blanks, 32 in all.
    EXPECT_EQ(titleOfSong(*format, rcp, "A:\\EVENING.G36"), "Evening" + std::string(25, ' '));
    // The same pointer is used again, so the empty title below also shows that this call replaced
    // the Recomposer format.
    ASSERT_TRUE(convertToSmf(SMF, ".MID", errorText, &format));
    EXPECT_EQ(titleOfSong(*format, SMF, "A:\\SONG.MID"), ""); // the SMF's own
}

} // namespace
} // namespace orventa::convert
