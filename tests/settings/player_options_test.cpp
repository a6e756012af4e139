/*
 * Checks how a player option record turns into a list of command switches, how slot values out of
 * range are read, and how the record is defaulted, reset, saved and restored. The switch tests are
 * tables of cases: each changes a fresh default record, and the list built from it is compared as
 * a whole, so order and extra switches count. Apart from the direct slot reads, the tests work on
 * the global `settingsState`, which they clear before building the defaults, because nothing else
 * separates one case from the next.
 */
#include "platform/codepage/codepage.h"
#include "settings/player_options.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orventa {
namespace {

// Clears the field first and copies at most size - 1 bytes, so the text always ends in a zero.
// Without the clearing, "21" written over the default channel map would read "213456789ABCDEFG".
void setField(char* field, std::size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// The order matters: the defaults are built before they are copied to the live record, and
// `change` edits that record before the list is made from it. The result is a copy, so the next
// build can't alter it.
std::vector<std::string> switchesOf(const std::function<void(PlayerOptions&)>& change) {
    settingsState = SettingsState{};
    buildDefaultOptions();
    settingsState.liveOptions = settingsState.defaultOptions;
    change(settingsState.liveOptions);
    buildSwitchList();
    const SwitchList& list = settingsState.switchList;
    // Only the first `count` entries belong to the list.
    return {list.entries.begin(), list.entries.begin() + list.count};
}

using Strings = std::vector<std::string>;

struct SwitchCase {
    const char* label;
    std::function<void(PlayerOptions&)> change;
    Strings expected;
};

TEST(BuildSwitchList, GivesTheSwitchesOfEachRecord) {
    // The record holds names as Shift-JIS bytes. This one takes 12, which just fills a 13-byte
    // name field with its terminator.
    const std::string notUsed = codepage::sjis("<使用しない>");
    const SwitchCase cases[] = {
        {"defaults", [](PlayerOptions&) {}, {"/E"}},
        {"the issue's example",
         [&](PlayerOptions& o) {
             // The slot value is a position in a table, not the number in the switch: 5 gives
             // /I31, 1 gives /I0 and 20 gives /I88.
             o.slots[slot::midiInterface] = 5;
             o.slots[slot::keyTranspose] = -2;
             setField(o.phoFile, sizeof o.phoFile, notUsed);
             // A cleared bit mutes its track, and the switch names tracks by the characters 1 to 9
             // and A to G. Bit 9 is track 10, written A; bit 15 is track 16, written G.
             o.trackPlayMask = 0xFFFF & ~(1 << 9) & ~(1 << 15);
         },
         {"/E", "/I31", "/KT-2", "/P:", "/MAG"}},
        {"every value switch in order",
         [](PlayerOptions& o) {
             // /E is missing from the expected list because it stands for a wait key slot of 0,
             // and here that slot is 1 too.
             for (int s = 0; s < 26; ++s) {
                 o.slots[s] = 1;
             }
         },
         {"/CMD", "/DOM", "/FS:C8", "/HM",  "/I0", "/LA",  "/MM0", "/MT",
          "/MV1", "/N",   "/R",     "/RM0", "/SC", "/TC",  "/TD",  "/U",
          "/CK",  "/PA",  "/G",     "/RL0", "/GS", "/RT0", "/GSD", "/BAR0"}},
        {"table ends",
         [](PlayerOptions& o) {
             // Each slot gets the highest value its table accepts. For the reverb level and time
             // the switch number is one lower than the slot, so 8 gives /RL7 and 1 gives /RL0,
             // which leaves 0 free to mean no switch.
             o.slots[slot::fmBiosSegment] = 4;
             o.slots[slot::midiInterface] = 20;
             o.slots[slot::microMusicianExclusive] = 2;
             o.slots[slot::masterVolumeConversion] = 2;
             o.slots[slot::reverbMode] = 4;
             o.slots[slot::gsCm64Simulation] = 2;
             o.slots[slot::reverbLevel] = 8;
             o.slots[slot::reverbTime] = 8;
             o.slots[slot::barNumberPosition] = 4;
         },
         {"/FS:D4", "/E", "/I88", "/MM1", "/MV2", "/RM3", "/SC2", "/RL7", "/RT7", "/BAR1996"}},
        {"bar position top right",
         [](PlayerOptions& o) { o.slots[slot::barNumberPosition] = 2; },
         {"/E", "/BAR76"}},
        {"fast forward with tempo",
         [](PlayerOptions& o) {
             // Bars and tempo share one switch, and the bars decide whether it appears: 12 and 80
             // give /Z12,80, 12 alone gives /Z12, and a tempo alone gives nothing.
             o.slots[slot::fastForwardBars] = 12;
             o.slots[slot::fastForwardTempo] = 80;
         },
         {"/E", "/Z12,80"}},
        {"fast forward without tempo",
         [](PlayerOptions& o) { o.slots[slot::fastForwardBars] = 12; },
         {"/E", "/Z12"}},
        {"tempo without bars",
         [](PlayerOptions& o) { o.slots[slot::fastForwardTempo] = 80; },
         {"/E"}},
        {"negative bars", [](PlayerOptions& o) { o.slots[slot::fastForwardBars] = -3; }, {"/E"}},
        {"numbers",
         [](PlayerOptions& o) {
             o.slots[slot::keyTranspose] = 5;
             o.slots[slot::repeatCount] = 3;
             o.slots[slot::timeBase] = 48;
             o.slots[slot::tempoAdjust] = -20;
         },
         {"/E", "/KT5", "/L3", "/TB48", "/T-20"}},
        {"repeat and time base only when positive",
         [](PlayerOptions& o) {
             // Unlike the key and the tempo adjustment, which keep a minus sign in their switches,
             // these two give none for a negative value.
             o.slots[slot::repeatCount] = -1;
             o.slots[slot::timeBase] = -48;
         },
         {"/E"}},
        {"on/off slots emit only for 1",
         [](PlayerOptions& o) {
             // 2 is not taken as on, and the wait key slot at 1 removes /E, so the list ends up
             // empty.
             o.slots[slot::cm64PartsOff] = 2;
             o.slots[slot::waitKeyAfterPlay] = 1;
         },
         {}},
        {"sendGsdCm6 and fixRolandDeviceId never emit",
         [](PlayerOptions& o) {
             o.slots[slot::sendGsdCm6] = 1;
             o.fixRolandDeviceId = 1;
         },
         {"/E"}},
        {"the other system settings never emit",
         [](PlayerOptions& o) {
             // The default here is 1, so 0 is the changed value.
             o.slots[slot::optFileMode] = 0;
             o.slots[slot::batchPlayMode] = 1;
             o.slots[slot::repeatMode] = 1;
             o.slots[slot::orderMode] = 3;
             o.formatFilter = 0x0004;
         },
         {"/E"}},
        {"empty map", [](PlayerOptions& o) { setField(o.channelMap, 17, ""); }, {"/E"}},
        {"short map", [](PlayerOptions& o) { setField(o.channelMap, 17, "21"); }, {"/E", "/#21"}},
        {"lower-case map is not the identity",
         [](PlayerOptions& o) { setField(o.channelMap, 17, "123456789abcdefg"); },
         {"/E", "/#123456789abcdefg"}},
        {"default file name as read back from the session file",
         [](PlayerOptions& o) { setField(o.drumAssignFile, 13, "<<Default>>"); },
         {"/E"}},
        {"file names keep their padding, in their order",
         [&](PlayerOptions& o) {
             // The fields are filled in another order than the switches come out, so the expected
             // list shows the builder's own order. Padding is passed on as stored, while the
             // not-used name leaves a bare /PT: behind.
             setField(o.wrdFile, 13, "SONG.WRD    ");
             setField(o.drumAssignFile, 13, "GS.DRM      ");
             setField(o.pcmToneFile, 13, notUsed);
             setField(o.defFile, 13, "A.DEF");
             setField(o.phoFile, 13, "X.PHO       ");
         },
         {"/E", "/DR:GS.DRM      ", "/P:X.PHO       ", "/PT:", "/T:A.DEF", "/W:SONG.WRD    "}},
        {"all tracks muted",
         [](PlayerOptions& o) { o.trackPlayMask = 0; },
         {"/E", "/M123456789ABCDEFG"}},
        {"track 1 muted", [](PlayerOptions& o) { o.trackPlayMask = 0xFFFE; }, {"/E", "/M1"}},
        {"track 16 muted", [](PlayerOptions& o) { o.trackPlayMask = 0x7FFF; }, {"/E", "/MG"}},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(switchesOf(c.change), c.expected);
    }
}

// A hand-edited session file can put anything in a slot; a value outside the
// slot's range counts as 0 rather than indexing past a switch table.
TEST(BuildSwitchList, TreatsOutOfRangeSlotsAsZero) {
    // Interface 21, FM segment 5 and reverb level 9 lie one past the highest accepted values 20, 4
    // and 8. A rejected value reads as 0, which is why a wait key of 2 still gives /E.
    const SwitchCase cases[] = {
        {"interface 21", [](PlayerOptions& o) { o.slots[slot::midiInterface] = 21; }, {"/E"}},
        {"negative interface", [](PlayerOptions& o) { o.slots[slot::midiInterface] = -1; }, {"/E"}},
        {"FM segment 5", [](PlayerOptions& o) { o.slots[slot::fmBiosSegment] = 5; }, {"/E"}},
        {"reverb level 9", [](PlayerOptions& o) { o.slots[slot::reverbLevel] = 9; }, {"/E"}},
        {"reverb time 30000", [](PlayerOptions& o) { o.slots[slot::reverbTime] = 30000; }, {"/E"}},
        {"key 15", [](PlayerOptions& o) { o.slots[slot::keyTranspose] = 15; }, {"/E"}},
        {"key -14 is in range",
         [](PlayerOptions& o) { o.slots[slot::keyTranspose] = -14; },
         {"/E", "/KT-14"}},
        {"wait key 2 counts as 0",
         [](PlayerOptions& o) { o.slots[slot::waitKeyAfterPlay] = 2; },
         {"/E"}},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(switchesOf(c.change), c.expected);
    }
}

TEST(SlotValue, GivesZeroOutsideTheRangeOrTheRecord) {
    PlayerOptions options{};
    options.slots[slot::reverbTime] = 8;
    options.slots[slot::reverbLevel] = 9;
    options.fixRolandDeviceId = 1; // the word just past the last slot
    const struct {
        int slotIndex;
        int expected;
    } cases[] = {{slot::reverbTime, 8}, {slot::reverbLevel, 0}, {OPTION_SLOT_COUNT, 0}, {-1, 0}};
    // Reading at OPTION_SLOT_COUNT without a bounds check would pick up the 1 stored in
    // `fixRolandDeviceId`, so the expected 0 shows that the index itself is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slotIndex);
        EXPECT_EQ(slotValue(options, c.slotIndex), c.expected);
    }
}

int statusLineDraws = 0;
void countStatusLineDraw() {
    ++statusLineDraws;
}

TEST(PlayerOptions, DefaultsAreThoseOfAFreshStart) {
    settingsState = SettingsState{};
    buildDefaultOptions();
    const PlayerOptions& d = settingsState.defaultOptions;
    for (int s = 0; s < OPTION_SLOT_COUNT; ++s) {
        EXPECT_EQ(d.slots[s], s == slot::optFileMode ? 1 : 0) << "slot " << s;
    }
    EXPECT_EQ(d.fixRolandDeviceId, 0);
    EXPECT_STREQ(d.channelMap, "123456789ABCDEFG");
    for (const char* name : {d.drumAssignFile, d.phoFile, d.pcmToneFile, d.defFile, d.wrdFile}) {
        EXPECT_STREQ(name, "<<Default>> ");
    }
    EXPECT_EQ(d.trackPlayMask, 0xFFFF);
    // Bits 0 to 10 and bit 15 are set; bits 11 to 14 stay clear.
    EXPECT_EQ(d.formatFilter, 0x87FF);
}

TEST(PlayerOptions, ResetSaveAndRestoreCopyTheWholeRecordAndRedraw) {
    settingsState = SettingsState{};
    statusLineDraws = 0;
    setStatusLineDrawer(countStatusLineDraw);
    buildDefaultOptions();
    PlayerOptions& live = settingsState.liveOptions;
    // These values differ from the defaults, so both the reset and the later restore have
    // something visible to change.
    live.formatFilter = 0x0004;
    live.slots[slot::orderMode] = 1;
    live.slots[slot::batchPlayMode] = 1;
    live.slots[slot::repeatMode] = 1;
    settingsState.allDriveMode = 1;

    saveOptionsForCancel();
    resetOptionsToDefaults();
    // Comparing the bytes of the whole record also catches a field that the reset leaves out and
    // no check here names.
    EXPECT_EQ(std::memcmp(&live, &settingsState.defaultOptions, sizeof live), 0);
    EXPECT_EQ(settingsState.allDriveMode, 1) << "the drive mode is not part of the record";

    restoreSavedOptions();
    EXPECT_EQ(live.formatFilter, 0x0004);
    EXPECT_EQ(live.slots[slot::orderMode], 1);
    EXPECT_EQ(live.slots[slot::batchPlayMode], 1);
    EXPECT_EQ(live.slots[slot::repeatMode], 1);
    // The counter runs from before `buildDefaultOptions`, so 3 is the total for building, saving,
    // resetting and restoring together.
    EXPECT_EQ(statusLineDraws, 3);
    setStatusLineDrawer(nullptr);
}

} // namespace
} // namespace orventa
