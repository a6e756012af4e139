// Reading a Standard MIDI file: where the header is, the title, the tempo
// and time signature maps, bars and seconds.
#include "player/smf_file.h"
#include "smf_builder.h"

#include <gtest/gtest.h>

namespace orventa::player {
namespace {

using testing::smfWith;

// The same tune is tried behind 0, 128 and 132 bytes of filler, which must be accepted, and behind
// 64, which must not: a header counts at known offsets, not wherever its letters turn up.
TEST(SmfFile, HeaderAtTheStartBehindABlockOrInsideAnRmf) {
    std::string smf = smfWith({{0, 60, 0, 96}}, "Tune");
    struct Case {
        const char* label;
        std::string bytes;
        // Empty means readSmf must give no result for these bytes.
        std::optional<std::size_t> offset;
    };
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
        // Stops the test on a mismatch, so the dereference of c.offset below is reached only when
        // it holds a value.
        ASSERT_EQ(info.has_value(), c.offset.has_value());
        if (info) {
            EXPECT_EQ(info->offset, *c.offset);
            EXPECT_EQ(info->title, "Tune");
            EXPECT_EQ(info->ticksPerQuarter, 96);
        }
    }
}

// The second note starts at tick 2592, the first of bar 10, and ends at 2688. Bar 12 would start
// at 288 * 11 = 3168, beyond that end, so it has no tick.
TEST(SmfFile, BarsFollowTheTimeSignatureAndSecondsTheTempo) {
    // 3/4 at 60 bpm: a bar is 288 ticks and three seconds.
    std::string smf = smfWith({{0, 60, 0, 96}, {0, 62, 288 * 9, 96}}, "Waltz", 1000000, 3);
    std::optional<SmfInfo> info = readSmf(smf);
    ASSERT_TRUE(info);
    EXPECT_EQ(tickOfBar(*info, 1), 0u);
    EXPECT_EQ(tickOfBar(*info, 2), 288u);
    EXPECT_EQ(tickOfBar(*info, 10), 288u * 9);
    EXPECT_EQ(tickOfBar(*info, 12), std::nullopt); // past the end
    EXPECT_EQ(info->lastTick, 288u * 9 + 96);
    EXPECT_DOUBLE_EQ(secondsAt(*info, 288), 3.0);
}

// Tries every proper prefix of the file, the empty one included. A prefix may be refused, but one
// that is read must not report a tick beyond 192, where the second note ends (96 + 96).
TEST(SmfFile, CutTracksReadAsFarAsTheyGo) {
    std::string smf = smfWith({{0, 60, 0, 96}, {0, 64, 96, 96}}, "Cut");
    for (std::size_t size = 0; size < smf.size(); ++size) {
        SCOPED_TRACE(size);
        std::optional<SmfInfo> info = readSmf(smf.substr(0, size));
        if (info) {
            EXPECT_LE(info->lastTick, 192u);
        }
    }
}

} // namespace
} // namespace orventa::player
