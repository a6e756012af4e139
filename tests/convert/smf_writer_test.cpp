// The SMF writer: the header, events in tick order with their delta times,
// the end of each track, and the bounds on what it writes.
#include "convert/smf_writer.h"

#include <gtest/gtest.h>

namespace orventa::convert {
namespace {

using namespace std::string_literals;

TEST(SmfWriter, EventsInTickOrderWithDeltasAndTheEndOfTrack) {
    SmfTrack track;
    track.events = {channelEvent(200, 0x80, 60, 0), channelEvent(0, 0x90, 60, 100),
                    tempoEvent(0, 500000), channelEvent(200, 0x90, 64, 90)};
    std::optional<std::string> smf = writeSmf(48, {track});
    ASSERT_TRUE(smf);
    const std::string expected = "MThd\0\0\0\x06\0\x01\0\x01\0\x30"s
                                 "MTrk\0\0\0\x18"s
                                 "\0\x90\x3C\x64"s // same tick: the order given
                                 "\0\xFF\x51\x03\x07\xA1\x20"s
                                 "\x81\x48\x80\x3C\0"s // 200 ticks later
                                 "\0\x90\x40\x5A"s
                                 "\0\xFF\x2F\0"s;
    EXPECT_EQ(*smf, expected);
}

TEST(SmfWriter, VariableLengthsAndSysEx) {
    EXPECT_EQ(variableLength(0), "\0"s);
    EXPECT_EQ(variableLength(0x7F), "\x7F"s);
    EXPECT_EQ(variableLength(0x80), "\x81\x00"s);
    EXPECT_EQ(variableLength(0x0FFFFFFF), "\xFF\xFF\xFF\x7F"s);
    EXPECT_EQ(sysExEvent(0, "\x41\x10\x42\xF7"s).bytes, "\xF0\x04\x41\x10\x42\xF7"s);
    EXPECT_EQ(metaEvent(0, 0x03, "Title").bytes, "\xFF\x03\x05Title"s);
}

TEST(SmfWriter, RefusesWhatNoSongNeeds) {
    SmfTrack far;
    far.events = {channelEvent(0x10000000, 0x90, 60, 1)};
    EXPECT_FALSE(writeSmf(48, {far}));
    SmfTrack big;
    big.events.assign(17, metaEvent(0, 0x7F, std::string(1u << 20, 'x')));
    EXPECT_FALSE(writeSmf(48, {big}));
}

} // namespace
} // namespace orventa::convert
