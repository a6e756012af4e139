// The route of an event through mute, channel map and transpose, as a table.
#include "player/event_routing.h"

#include <gtest/gtest.h>
#include <optional>

namespace orventa::player {
namespace {

// Each row sends one event through routeEvent; no value back means that the event is not sent.
TEST(EventRouting, MuteMapAndTransposeDecideWhatIsSent) {
    PlayerSwitches plain;
    PlayerSwitches mutedThree = plain;
    // One bit for each channel, counted from 0: bit 3 mutes channel 3.
    mutedThree.mutedChannels = 1 << 3;
    PlayerSwitches mapped = plain;
    // The index is the channel an event comes on, the value the channel it leaves on. Entries not
    // set here keep their default, which for channel 3 is channel 3 itself, as the transposed rows
    // show.
    mapped.channelMap[0] = 5;
    mapped.channelMap[1] = 0;
    mapped.channelMap[2] = NOT_PLAYED;
    mapped.channelMap[4] = RHYTHM_CHANNEL;
    mapped.channelMap[RHYTHM_CHANNEL] = 6;
    PlayerSwitches mutedAndMapped = mapped;
    // Channel 0 is muted while channel 1 is mapped onto 0. Since the mute looks at the incoming
    // channel, a note from channel 1 still goes out on channel 0.
    mutedAndMapped.mutedChannels = 1 << 0;
    // Keeps the map of mapped, to show that the outgoing channel decides about transposing. Key 36
    // from channel 4 to the rhythm channel stays 36; key 36 from the rhythm channel to channel 6
    // becomes 38.
    PlayerSwitches up = mapped;
    up.transpose = 2;
    PlayerSwitches down = plain;
    down.transpose = -3;

    const MidiEvent noteOn{0x90, 0, 60, 100};
    struct Case {
        const char* label;
        // A reference to one of the switch sets above, which therefore have to outlive the table.
        const PlayerSwitches& switches;
        MidiEvent event;
        std::optional<MidiEvent> sent;
    } cases[] = {
        {"no switches", plain, noteOn, noteOn},
        {"muted channel", mutedThree, {0x90, 3, 60, 100}, std::nullopt},
        {"muted channel's controller", mutedThree, {0xB0, 3, 7, 90}, std::nullopt},
        {"other channel", mutedThree, {0x90, 2, 60, 100}, MidiEvent{0x90, 2, 60, 100}},
        {"mapped", mapped, noteOn, MidiEvent{0x90, 5, 60, 100}},
        {"mapped program change", mapped, {0xC0, 0, 12, 0}, MidiEvent{0xC0, 5, 12, 0}},
        {"mapped to 0", mapped, {0x90, 2, 60, 100}, std::nullopt},
        {"mute names the channel it comes on", mutedAndMapped, noteOn, std::nullopt},
        {"onto a muted channel's number",
         mutedAndMapped,
         {0x90, 1, 60, 100},
         MidiEvent{0x90, 0, 60, 100}},
        {"transposed", up, {0x90, 3, 60, 100}, MidiEvent{0x90, 3, 62, 100}},
        {"note off transposed", up, {0x80, 3, 60, 0}, MidiEvent{0x80, 3, 62, 0}},
        {"key pressure transposed", up, {0xA0, 3, 60, 30}, MidiEvent{0xA0, 3, 62, 30}},
        {"controller not transposed", up, {0xB0, 3, 60, 30}, MidiEvent{0xB0, 3, 60, 30}},
        {"sent to the rhythm channel", up, {0x90, 4, 36, 100}, MidiEvent{0x90, 9, 36, 100}},
        {"from the rhythm channel", up, {0x90, 9, 36, 100}, MidiEvent{0x90, 6, 38, 100}},
        {"to the top key", up, {0x90, 3, 125, 100}, MidiEvent{0x90, 3, 127, 100}},
        {"off the top", up, {0x90, 3, 126, 100}, std::nullopt},
        {"to the bottom key", down, {0x90, 0, 3, 100}, MidiEvent{0x90, 0, 0, 100}},
        {"off the bottom", down, {0x80, 0, 2, 0}, std::nullopt},
        {"system exclusive", mutedAndMapped, {0xF0, 0, 6, 1}, MidiEvent{0xF0, 0, 6, 1}},
        {"meta event", mapped, {0xFF, 2, 0x51, 3}, MidiEvent{0xFF, 2, 0x51, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<MidiEvent> sent = routeEvent(c.switches, c.event);
        // Ends the test on a mismatch, since the comparisons below read c.sent whenever sent has a
        // value.
        ASSERT_EQ(sent.has_value(), c.sent.has_value());
        if (sent) {
            EXPECT_EQ(sent->type, c.sent->type);
            EXPECT_EQ(sent->channel, c.sent->channel);
            EXPECT_EQ(sent->data1, c.sent->data1);
            EXPECT_EQ(sent->data2, c.sent->data2);
        }
    }
}

} // namespace
} // namespace orventa::player
