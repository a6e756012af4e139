// Recomposer songs of both versions converted and read back: the worked
// example of the format notes, a richer song, the playing rules (ties, bias
// and transposition, same-measure repeats, rhythm tracks, tick offsets,
// mute, exclusives), and damaged or hostile files answered in one line.
#include "convert/recomposer.h"
#include "rcp_song.h"
#include "smf_events.h"

#include <gtest/gtest.h>

namespace orventa::convert {
namespace {

using namespace testing;
using namespace std::string_literals;
using V = RecomposerVersion;

// Builds Recomposer songs with rcpSong, converts them and compares the events read back, looping
// over VERSIONS where one song can serve both formats. Where the formats differ, as in gate width,
// header size or the target of a repeat, a test picks its value by version and keeps the rest
// common. The last test turns this round: it feeds in broken or endless songs and compares the
// whole error text.
constexpr V VERSIONS[] = {V::V2, V::V3};

std::string versionName(V version) {
    return version == V::V2 ? "version 2" : "version 3";
}

// A refused song is recorded as a failure with the converter's own message, and the empty result
// then lets the test run on to its comparisons.
SmfEvents converted(const std::string& rcp) {
    std::string errorText;
    std::optional<std::string> smf = convertRcp(rcp, errorText);
    EXPECT_TRUE(smf) << errorText;
    return smf ? smfEvents(*smf) : SmfEvents{};
}

// Each note is key, step, gate and velocity, so the notes start 48 ticks apart and sound for 40.
// FD closes the measure and adds no time.
const std::vector<RawEvent> FOUR_QUARTERS = {
    {60, 48, 40, 100}, {64, 48, 40, 100}, {67, 48, 40, 100}, {72, 48, 40, 100}, {0xFD, 0, 0, 0}};

TEST(Recomposer, TheWorkedExampleInBothVersions) {
    for (V version : VERSIONS) {
        SCOPED_TRACE(versionName(version));
        std::string rcp = rcpSong({version,
                                   {{0, 0, 0, false, FOUR_QUARTERS}},
                                   48,
                                   120,
                                   0,
                                   18,
                                   version == V::V3 ? "G36 TEST" : "TEST"});
        if (version == V::V3) {
            // The sum is 0xC98 (3224) for the header, 46 + 6 * 6 = 82 for the first track and 17 *
            // 52 = 884 for the empty ones.
            ASSERT_EQ(rcp.size(), 4190u); // as the note counts it
            // Track count 18, 48 ticks a quarter and tempo 120, each low byte first, then the 4/4
            // measure. The s suffix keeps the zero bytes, at which a plain literal would end.
            EXPECT_EQ(rcp.substr(0x208, 10), "\x12\0\x30\0\x78\0\x04\x04\0\0"s);
            // 0xCC6 is 0xC98 + 0x2E, the first event of the first track, with its velocity ahead
            // of step and gate.
            EXPECT_EQ(rcp.substr(0xCC6, 6), "\x3C\x64\x30\0\x28\0"s);
        }
        // The name field starts after the length and six one-byte fields, at 4 + 6 or 2 + 6. Six
        // letters replace six blanks, so nothing moves.
        rcp.replace(version == V::V3 ? 0xC98 + 10 : 0x586 + 8, 6, "Melody");
        SmfEvents smf = converted(rcp);
        // The blanks that pad both names are gone, and the unnamed tracks add no entry.
        EXPECT_EQ(smf.names,
                  (std::vector<std::string>{version == V::V3 ? "G36 TEST" : "TEST", "Melody"}));
        EXPECT_EQ(smf.division, 48);
        EXPECT_EQ(smf.tempos, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 500000}}));
        EXPECT_EQ(smf.notes, (std::vector<HeardNote>{{0, 60, 0, 40, 100},
                                                     {0, 64, 48, 40, 100},
                                                     {0, 67, 96, 40, 100},
                                                     {0, 72, 144, 40, 100}}));
    }
}

// Program 5 and volume 100 at 0, the tempo to 180 at 192, a last note of
// gate 300; track 2 plays two notes twice through a loop and bends.
TEST(Recomposer, ARicherSongWithTwoTracksATempoChangeAndALoop) {
    for (V version : VERSIONS) {
        SCOPED_TRACE(versionName(version));
        RawTrack melody{0, 0, 0, false, FOUR_QUARTERS};
        melody.events.insert(melody.events.begin(), {{0xEC, 0, 5, 0}, {0xEB, 0, 7, 100}});
        // E7 comes after four steps of 48, hence tick 192. Its 0x60 (96) raises 120 to 180, a
        // factor of 96 / 64, and 60000000 / 180 gives 333333.
        melody.events.insert(melody.events.end(), {{0xE7, 0, 0x60, 0}, {62, 48, 300, 90}});
        // The loop's count travels in the step field of F8 and means passes in all. Two passes of
        // 24 + 24 ticks put the bend at 96.
        RawTrack second{1,
                        0,
                        0,
                        false,
                        {{0xF9, 1, 0, 0},
                         {48, 24, 20, 80},
                         {50, 24, 20, 80},
                         {0xF8, 2, 0, 0},
                         {0xEE, 0, 0x00, 0x50}}};
        if (version == V::V2) {
            // Left at 300, the gate would be cut to 300 - 256 = 44. The 62 just added is the last
            // event, so back() reaches it.
            melody.events.back().p1 = 250; // a gate field of one byte
        }
        SmfEvents smf = converted(rcpSong({version, {melody, second}}));
        uint32_t lastGate = version == V::V2 ? 250 : 300;
        EXPECT_EQ(smf.tempos,
                  (std::vector<std::pair<uint32_t, uint32_t>>{{0, 500000}, {192, 333333}}));
        EXPECT_EQ(smf.notes, (std::vector<HeardNote>{{0, 60, 0, 40, 100},
                                                     {1, 48, 0, 20, 80},
                                                     {1, 50, 24, 20, 80},
                                                     {0, 64, 48, 40, 100},
                                                     {1, 48, 48, 20, 80},
                                                     {1, 50, 72, 20, 80},
                                                     {0, 67, 96, 40, 100},
                                                     {0, 72, 144, 40, 100},
                                                     {0, 62, 192, lastGate, 90}}));
        // These events keep the order of the file, the first track's before the second's, since
        // smfEvents sorts only the notes.
        EXPECT_EQ(smf.others, (std::vector<std::pair<uint32_t, std::string>>{
                                  {0, "\xC0\x05"s}, {0, "\xB0\x07\x64"s}, {96, "\xE1\x00\x50"s}}));
    }
}

// A gate as long as the step strikes the key twice; a longer one ties into
// the next note of the same key. Bias +2 and a track +12 whose second measure
// repeats the first; a rhythm track keeps its keys and starts 10 ticks late;
// a muted track sends nothing.
TEST(Recomposer, TiesTranspositionSameMeasureRhythmOffsetAndMute) {
    for (V version : VERSIONS) {
        SCOPED_TRACE(versionName(version));
        // With all steps at 24, the first two notes end just as the next begins and stay apart.
        // The third, at 48, would last until 108, past the fourth at 72, so they join and end at
        // 72 + 10 = 82, a length of 34.
        RawTrack struck{
            0,
            0,
            0,
            false,
            {{60, 24, 24, 100}, {60, 24, 24, 100}, {60, 24, 60, 100}, {60, 24, 10, 100}}};
        // Both values lead to the first event of the track. In version 2 it is a byte offset from
        // the track's start, just past the 0x2C bytes of header.
        unsigned measure0 = version == V::V2 ? 0x2C : 0x30; // offset, or q
        // Key 48 sounds as 48 + 12 + 2 = 62. The FC plays the first measure again at 48, then the
        // track goes on behind it with 50 + 14 = 64 at 96.
        RawTrack repeated{
            1,
            12,
            0,
            false,
            {{48, 48, 40, 90}, {0xFD, 0, 0, 0}, {0xFC, 0, measure0, 0}, {50, 48, 40, 90}}};
        // The transposition 0x80 marks the rhythm track: key 36 stays 36 in spite of the song's
        // bias of 2.
        RawTrack rhythm{9, 0x80, 10, false, {{36, 48, 10, 70}}};
        RawTrack muted{2, 0, 0, true, {{70, 48, 40, 100}}};
        RawSong song{version, {struck, repeated, rhythm, muted}};
        song.bias = 2;
        SmfEvents smf = converted(rcpSong(song));
        EXPECT_EQ(smf.notes, (std::vector<HeardNote>{{0, 62, 0, 24, 100},
                                                     {1, 62, 0, 40, 90},
                                                     {9, 36, 10, 10, 70},
                                                     {0, 62, 24, 24, 100},
                                                     {0, 62, 48, 24 + 10, 100},
                                                     {1, 62, 48, 40, 90},
                                                     {1, 64, 96, 40, 90}}));
    }
}

// User exclusive 1 with the event's parameters and a Roland checksum, a
// track exclusive from its continuation events, and a Roland parameter.
TEST(Recomposer, ExclusivesWithTheirSpecialBytes) {
    // The 98 event carries 0x33 for the exclusive whose bytes follow in the F7 events: there 80 is
    // replaced by 0x33 and 82 by the channel, 3. DD gives the first two address bytes, DE the
    // third and the value.
    RawTrack track{3,
                   0,
                   0,
                   false,
                   {{0x90, 0, 0x11, 0x22},
                    {0x98, 0, 0x33, 0},
                    {0xF7, 0, 0x41, 0x80},
                    {0xF7, 0, 0x82, 0xF7},
                    {0xDD, 0, 0x40, 0x00},
                    {0xDE, 0, 0x7F, 0x00}}};
    std::string rcp = rcpSong({V::V2, {track}});
    // 83 starts the checksum and sends nothing, 80 and 81 stand for the event's 0x11 and 0x22, and
    // 84 sends the sum. 0x40 + 0x00 + 0x7F + 0x11 + 0x22 is 242, or 114 modulo 128, so 128 - 114 =
    // 0x0E is sent.
    std::string user = "\x41\x10\x42\x12\x83\x40\x00\x7F\x80\x81\x84\xF7"s;
    // The first slot's 24 leading bytes are skipped. The text overwrites only the start of the F7
    // filling.
    rcp.replace(0x406 + 24, user.size(), user);
    SmfEvents smf = converted(rcp);
    // In the last message the sum 0x40 + 0x7F is 191, or 63 modulo 128, which gives the checksum
    // 65, or 0x41.
    EXPECT_EQ(smf.others, (std::vector<std::pair<uint32_t, std::string>>{
                              {0, "\xF0\x41\x10\x42\x12\x40\x00\x7F\x11\x22\x0E\xF7"s},
                              {0, "\xF0\x41\x33\x03\xF7"s},
                              {0, "\xF0\x41\x10\x42\x12\x40\x00\x7F\x00\x41\xF7"s}}));
    // Version 3 carries five bytes in each continuation: 41 80 82 F7 F7.
    RawTrack v3{3, 0, 0, false, {{0x98, 0, 0x33, 0}, {0xF7, 0x8280, 0xF7F7, 0x41}}};
    // The words are stored low byte first and the last parameter directly after the command, so
    // 0x41, 0x8280 and 0xF7F7 come out in the order above.
    EXPECT_EQ(converted(rcpSong({V::V3, {v3}})).others,
              (std::vector<std::pair<uint32_t, std::string>>{{0, "\xF0\x41\x33\x03\xF7"s}}));
}

// One note of one tick inside depth loops is played count to the power of depth times: six loops
// of 255 ask for about 2.7e14 passes from 13 events. Velocity 0 makes it a rest.
std::vector<RawEvent> nestedLoops(int depth, unsigned count, unsigned velocity) {
    std::vector<RawEvent> events(static_cast<std::size_t>(depth), RawEvent{0xF9, 1, 0, 0});
    events.push_back({60, 1, 1, velocity});
    events.insert(events.end(), static_cast<std::size_t>(depth), RawEvent{0xF8, count, 0, 0});
    return events;
}

// The two loop cases differ only in velocity because they reach different bounds. Rests write
// nothing, so the count of events played has to stop them, while sounding notes run into the limit
// on MIDI events first.
TEST(Recomposer, DamagedAndHostileSongsAreRefusedInOneLine) {
    for (V version : VERSIONS) {
        SCOPED_TRACE(versionName(version));
        std::size_t headerBytes = version == V::V2 ? 0x586 : 0xC98;
        std::size_t trackHeaderBytes = version == V::V2 ? 0x2C : 0x2E;
        std::string whole = rcpSong({version, {{0, 0, 0, false, FOUR_QUARTERS}}});
        unsigned self = version == V::V2 ? 0x2C : 0x30;
        struct Case {
            const char* name;
            std::string rcp;
            const char* says;
        };
        std::string shortTrack = whole;
        // The low bytes of the track's length now say 4, less than either header. The upper bytes
        // of version 3's wider field are already zero for so short a track.
        shortTrack[headerBytes] = 4;
        shortTrack[headerBytes + 1] = 0;
        const Case cases[] = {
            {"cut header", whole.substr(0, headerBytes - 100), "the file ends inside its header"},
            {"cut track", whole.substr(0, headerBytes + trackHeaderBytes + 6),
             "the file ends inside track 1"},
            {"track shorter than its header", shortTrack, "track 1 is shorter than its own header"},
            {"loops of rests that never end",
             rcpSong({version, {{0, 0, 0, false, nestedLoops(6, 255, 0)}}}),
             "its loops and repeats go on too long"},
            {"loops of notes that never end",
             rcpSong({version, {{0, 0, 0, false, nestedLoops(6, 255, 100)}}}),
             "it would make more than 1000000 MIDI events"},
            {"a same-measure repeat that names itself",
             rcpSong({version, {{0, 0, 0, false, {{0xFC, 0, self, 0}}}}}),
             "a same-measure repeat in track 1 leads back to itself"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::string errorText;
            EXPECT_FALSE(convertRcp(c.rcp, errorText));
            // The match is exact, prefix included. Only the message ending in "too long" also
            // states its bound in brackets.
            EXPECT_EQ(errorText, "a damaged Recomposer song: "s + c.says +
                                     (std::string_view(c.says).ends_with("too long")
                                          ? " (more than 4000000 events)"
                                          : ""));
        }
    }
}

} // namespace
} // namespace orventa::convert
