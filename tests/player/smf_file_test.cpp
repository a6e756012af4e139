// Reading a Standard MIDI file: where the header is, the title, the tempo
// and time signature maps, bars and seconds; and reading a song file.
#include "player/smf_file.h"
#include "smf_builder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace orventa::player {
namespace {

using testing::smfWith;

// Builds MIDI songs in memory, with smfWith or from raw bytes, and hands them to readSmf, whose
// SmfInfo then feeds tickOfBar and secondsAt. An empty optional means nothing usable was found, so
// the tests look at that before the contents. The last test works on real files and a pipe
// instead, in a temporary directory named after the process id, which it removes at the end.
TEST(SmfFile, HeaderAtTheStartBehindABlockOrInsideAnRmf) {
    std::string smf = smfWith({{0, 60, 0, 96}}, "Tune");
    struct Case {
        const char* label;
        std::string bytes;
        std::optional<std::size_t> offset;
    };
    // The same song is found behind 0, 128 and 132 bytes but not behind 64, so the header counts
    // only at certain offsets and is not searched for.
    const Case cases[] = {
        {"plain", smf, SMF_PLAIN},
        {"after 128 bytes", std::string(128, 'x') + smf, SMF_AFTER_BLOCK},
        {"in an RMF", std::string(132, 'x') + smf, SMF_IN_RMF},
        {"at 64", std::string(64, 'x') + smf, std::nullopt},
        {"RCP", "RCM-PC98V2.0(C)COME ON MUSIC\r\n" + std::string(300, '\0'), std::nullopt},
        {"short", "MThd", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<SmfInfo> info = readSmf(c.bytes);
        // Stops the case on a mismatch, since the lines below dereference the expected offset
        // whenever readSmf returned something.
        ASSERT_EQ(info.has_value(), c.offset.has_value());
        if (info) {
            EXPECT_EQ(info->offset, *c.offset);
            EXPECT_EQ(info->title, "Tune");
            EXPECT_EQ(info->ticksPerQuarter, 96);
        }
    }
}

TEST(SmfFile, BarsFollowTheTimeSignatureAndSecondsTheTempo) {
    // 3/4 at 60 bpm: a bar is 288 ticks and three seconds.
    std::string smf = smfWith({{0, 60, 0, 96}, {0, 62, 288 * 9, 96}}, "Waltz", 1000000, 3);
    std::optional<SmfInfo> info = readSmf(smf);
    ASSERT_TRUE(info);
    // Bars count from 1 and bar n starts at (n - 1) * 288: bar 10 is at 2592, where the second
    // note begins. Bar 12 would be at 3168, beyond the last tick of 2688.
    EXPECT_EQ(tickOfBar(*info, 1), 0u);
    EXPECT_EQ(tickOfBar(*info, 2), 288u);
    EXPECT_EQ(tickOfBar(*info, 10), 288u * 9);
    EXPECT_EQ(tickOfBar(*info, 12), std::nullopt); // past the end
    EXPECT_EQ(info->lastTick, 288u * 9 + 96);
    EXPECT_EQ(info->noteCount, 2u);
    EXPECT_DOUBLE_EQ(secondsAt(*info, 288), 3.0);
}

TEST(SmfFile, CutTracksReadAsFarAsTheyGo) {
    std::string smf = smfWith({{0, 60, 0, 96}, {0, 64, 96, 96}}, "Cut");
    // Tries every proper prefix, the empty one included. A cut may give no result, but never a
    // tick after 96 + 96 = 192, where the second note ends.
    for (std::size_t size = 0; size < smf.size(); ++size) {
        SCOPED_TRACE(size);
        std::optional<SmfInfo> info = readSmf(smf.substr(0, size));
        if (info) {
            EXPECT_LE(info->lastTick, 192u);
        }
    }
}

TEST(SmfFile, NotesAreCountedThroughRunningStatusButNotAsNoteOffs) {
    // A note-on, one by running status, and two note-ons of velocity 0.
    std::string track("\x00\x90\x3C\x64\x00\x40\x64\x60\x3C\x00\x00\x40\x00\x00\xFF\x2F\x00", 17);
    // The explicit lengths keep the zero bytes, at which a plain literal would end. The 22 bytes
    // are a 14-byte header and 8 bytes of track header, whose last byte, 0x11, announces the 17
    // bytes of track.
    std::string smf("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x00\x00\x11", 22);
    EXPECT_EQ(readSmf(smf + track)->noteCount, 2u);
}

// The buffer is the song's own size, whatever the bound; a larger file is
// read to the bound, a pipe as far as it goes.
TEST(SongFile, IsReadIntoABufferOfItsOwnSize) {
    std::string dir =
        (std::filesystem::temp_directory_path() / ("orventa-song-file-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(dir);
    std::string song = smfWith({{0, 60, 0, 96}}, "Small");
    std::ofstream(dir + "/SMALL.MID", std::ios::binary) << song;
    std::ofstream(dir + "/LARGE.MID", std::ios::binary) << "MThd";
    // Extends the four bytes written above with zeros to 4096 past the bound, so the expected size
    // shows where reading stops.
    std::filesystem::resize_file(dir + "/LARGE.MID", SONG_BYTES_MAX + 4096);
    std::ofstream(dir + "/EMPTY.MID", std::ios::binary).flush();
    std::ofstream(dir + "/PIPED.SH") << "cat " << dir << "/SMALL.MID";
    struct Case {
        std::string path;
        std::size_t size;
    };
    const Case cases[] = {
        {dir + "/SMALL.MID", song.size()},
        {dir + "/LARGE.MID", SONG_BYTES_MAX},
        {dir + "/EMPTY.MID", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<std::string> bytes = readSongFile(c.path);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), c.size);
        EXPECT_LE(bytes->capacity(), std::max<std::size_t>(c.size, 15)); // 15: in the string
    }
    EXPECT_EQ(readSongFile(dir + "/SMALL.MID"), song);
    std::FILE* pipe = popen(("sh " + dir + "/PIPED.SH").c_str(), "r");
    // The pipe is opened by path through its descriptor, which is valid only until pclose, so the
    // read has to come first.
    std::optional<std::string> piped = readSongFile("/dev/fd/" + std::to_string(fileno(pipe)));
    pclose(pipe);
    EXPECT_EQ(piped, song);
    EXPECT_LE(piped->capacity(), song.size() + 15);
    // A missing file gives no value, unlike EMPTY.MID, which gives an empty string.
    EXPECT_EQ(readSongFile(dir + "/GONE.MID"), std::nullopt);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace orventa::player
