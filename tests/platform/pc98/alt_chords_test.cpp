// Alt chords: ESC with a printable character in the same burst is dropped
// whole; ESC on its own, or with anything else, stays ESC.
#include "platform/pc98/alt_chords.h"

#include <gtest/gtest.h>
#include <ncursesw/curses.h>
#include <vector>

namespace orventa::pc98 {
namespace {

// One step of input: a key and whether it was there at once after the ESC
// before it, or IDLE: nothing more there now.
struct Step {
    int key;
    bool atOnce = true;
};
constexpr Step IDLE{ERR};
constexpr Step later(int key) {
    return {key, false};
}

struct ChordCase {
    const char* label;
    std::vector<Step> input;
    std::vector<int> keys;
};

TEST(AltChords, DroppedWholeWhileEscapeOfItsOwnStays) {
    const ChordCase cases[] = {
        {"Alt+Y", {{0x1B}, {'y'}, IDLE}, {}},
        {"Alt+Space and Alt+[ are chords too", {{0x1B}, {' '}, {0x1B}, {'['}}, {}},
        {"ESC alone", {{0x1B}, IDLE}, {0x1B}},
        {"ESC, then Y in a later read", {{0x1B}, IDLE, {'y'}}, {0x1B, 'y'}},
        {"Y that came while ESC was waited on", {{0x1B}, later('y')}, {0x1B, 'y'}},
        {"ESC before a control key", {{0x1B}, {0x0D}}, {0x1B, 0x0D}},
        {"ESC before a function key", {{0x1B}, {KEY_UP}}, {0x1B, KEY_UP}},
        {"ESC ESC then Alt+Y", {{0x1B}, {0x1B}, {'y'}, {'q'}}, {0x1B, 'q'}},
        {"Alt with a UTF-8 character", {{0x1B}, {0xE6}, {0x97}, {0xA5}, {'q'}}, {'q'}},
        {"a chord's character cut short", {{0x1B}, {0xE6}, {'q'}}, {'q'}},
        {"bytes after the character stay", {{0x1B}, {0xC3}, {0xA4}, {0xA4}}, {0xA4}},
        {"no chord without ESC", {{'y'}, {KEY_F(1)}, {0xC3}, {0xA4}}, {'y', KEY_F(1), 0xC3, 0xA4}},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(c.label);
        AltChordFilter filter;
        std::vector<int> keys;
        for (const Step& step : c.input) {
            if (step.key == ERR) {
                filter.idle();
            } else {
                filter.feed(step.key, step.atOnce);
            }
            while (std::optional<int> key = filter.take()) {
                keys.push_back(*key);
            }
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_FALSE(filter.holdsEscape());
    }
}

} // namespace
} // namespace orventa::pc98
