// What a pause or a seek sets again on a module after Reset All
// Controllers: each case is the song's messages, then what restore sends.
#include "player/channel_state.h"

#include <gtest/gtest.h>

namespace orventa::player {
namespace {

using Messages = std::vector<MidiMessage>;

TEST(ChannelStateTest, RestoreSendsWhatTheSongLastSetInAnOrderAModuleTakes) {
    struct Case {
        const char* label;
        Messages sent;
        // Compared as a whole, so the order of the messages counts as much as their bytes.
        Messages restored;
    };
    // In the parameter case, controllers 101 and 100 select a registered parameter, 99 and 98 a
    // non-registered one, and 6 and 38 set data on the one selected. Restore sends parameter 0
    // with 12, parameter 1 with 64 and 0, then the non-registered one with 70. Sending those moves
    // the selection, so it ends by selecting parameter 1 again; otherwise the song's next data
    // entry would land on the wrong one.
    const Case cases[] = {
        {"nothing set, nothing sent", {{0x90, 60, 100}, {0x80, 60, 0}}, {}},
        {"the bank before the program, whatever the song's order",
         {{0xC3, 48}, {0xB3, 7, 90}, {0xB3, 0, 8}, {0xB3, 32, 1}, {0xB3, 7, 70}},
         {{0xB3, 0, 8}, {0xB3, 32, 1}, {0xC3, 48}, {0xB3, 7, 70}}},
        {"channels in order, each with its own values",
         {{0xB9, 10, 20}, {0xB0, 10, 100}, {0xE9, 0x00, 0x50}, {0xD0, 33}},
         {{0xB0, 10, 100}, {0xD0, 33}, {0xB9, 10, 20}, {0xE9, 0x00, 0x50}}},
        {"each parameter with its data, then the one selected last",
         {{0xB0, 101, 0},
          {0xB0, 100, 0},
          {0xB0, 6, 12},
          {0xB0, 99, 1},
          {0xB0, 98, 8},
          {0xB0, 6, 70},
          {0xB0, 101, 0},
          {0xB0, 100, 1},
          {0xB0, 6, 64},
          {0xB0, 38, 0}},
         {{0xB0, 101, 0},
          {0xB0, 100, 0},
          {0xB0, 6, 12},
          {0xB0, 101, 0},
          {0xB0, 100, 1},
          {0xB0, 6, 64},
          {0xB0, 38, 0},
          {0xB0, 99, 1},
          {0xB0, 98, 8},
          {0xB0, 6, 70},
          {0xB0, 101, 0},
          {0xB0, 100, 1}}},
        {"data entry with no parameter, or the null one, sets nothing",
         {{0xB0, 6, 12}, {0xB0, 101, 127}, {0xB0, 100, 127}, {0xB0, 6, 2}},
         {{0xB0, 101, 127}, {0xB0, 100, 127}}},
        {"the song's own Reset All Controllers undoes what it resets",
         {{0xB0, 7, 90}, {0xB0, 11, 60}, {0xB0, 64, 127}, {0xE0, 0, 0x60}, {0xB0, 121, 0}},
         {{0xB0, 7, 90}}},
        {"channel mode messages are not kept", {{0xB0, 123, 0}, {0xB0, 120, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ChannelState state;
        for (const MidiMessage& message : c.sent) {
            // Notes are passed in too and must leave no trace in what is restored. After
            // controller 121, volume (7) stays kept, while expression, pedal and pitch bend are
            // dropped.
            state.keep(message);
        }
        EXPECT_EQ(state.restore(), c.restored);
        // Clearing has to forget the selected parameter as well, or restore would still send its
        // two controllers.
        state.clear();
        EXPECT_TRUE(state.restore().empty());
    }
}

} // namespace
} // namespace orventa::player
