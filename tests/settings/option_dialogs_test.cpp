// The option dialogs driven by key scripts: what each stores, what ESC
// keeps, where the windows stand, and the switch list after a visit. Every
// script is used up exactly: the headless keyboard keeps what a test leaves.
#include "settings/option_descriptions.h"
#include "settings/option_dialogs.h"
#include "settings_fixture.h"

#include <cstdlib>
#include <cstring>

namespace orventa::test {
namespace {

using Strings = std::vector<std::string>;
using OptionDialogs = SettingsTest;

// The cursor runs in a ring over the texts: UP from 0 of three gives 2, and three times DOWN comes
// back to 0. A start value of 7 puts the cursor on 0, yet ESC must still return the 7, so a value
// without a text is not lost by just looking at it.
TEST_F(OptionDialogs, ChoiceDialogMovesAndWraps) {
    struct Case {
        const char* keys;
        int current;
        int result;
    };
    const Case cases[] = {
        {"RETURN", 1, 1},
        {"UP RETURN", 0, 2}, // the first value wraps to the last
        {"DOWN DOWN DOWN RETURN", 0, 0},
        {"DOWN ESC", 0, 0}, // ESC gives back the value it opened with
        {"UP UP ESC", 2, 2},
        {"LEFT SPACE a RETURN", 1, 1},
        {"RETURN", 7, 0}, // a value past the texts starts on 0
        {"DOWN ESC", 7, 7},
    };
    const Strings texts = {"zero", "one", "two"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case loads its own key script just before the dialog that reads it.
        pc98::startHeadless(c.keys);
        EXPECT_EQ(choiceDialog("Title", texts, c.current, 1), c.result);
        EXPECT_EQ(textScreen.depth, 0);
    }
}

// The window is sized to the widest text and centred; more than 19 values
// take the whole height.
TEST_F(OptionDialogs, ChoiceWindowsFitTheirTexts) {
    // Centring leaves equal margins: the box 14-67 has 13 free columns on both sides, and the box
    // 13-68 has 12.
    struct Case {
        int option;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {choice::cm64PartsOff, 14, 8, 67, 11}, // longest text 49 bytes
        {choice::midiInterface, 1, 2, 80, 24},
        {choice::reverbLevel, 13, 5, 68, 15}, // the title is the widest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // The record is emptied so that exactly one HELP belongs to this case. HELP is pressed
        // while the window stands, and what was seen then is checked after ESC has closed it. The
        // check after the loop looks at the last case's screen, so reverbLevel has to stay the
        // last row of the table.
        helpRecord = {};
        pc98::startHeadless("HELP ESC");
        runChoiceOption(c.option);
        ASSERT_EQ(helpRecord.topics.size(), 1u);
        // Reverse magenta bar corners on the white screen.
        EXPECT_EQ(seenAttrs(c.left, c.left, c.top), "65");
        EXPECT_EQ(seenAttrs(c.right, c.right, c.bottom), "65");
        // A box that starts in column 1 has no cell to its left, so the check for untouched white
        // is skipped there. The check below the box is likewise skipped when it reaches row 24.
        if (c.left > 1) {
            EXPECT_EQ(seenAttrs(c.left - 1, c.left - 1, c.top), "e1");
        }
        if (c.bottom < 24) {
            EXPECT_EQ(seenAttrs(c.right, c.right, c.bottom + 1), "e1");
        }
    }
    // The values are printed whole, switch prefix and all.
    EXPECT_NE(seenRows(7, 7).find("/RL0 リバーブレベルを０にします"), std::string::npos);
}

// The default options give the single switch /E, so a case where ESC is pressed expects just that.
// For waitKeyAfterPlay the default is the state that prints /E, and moving off it empties the
// list. The switches come in the list's own order, not in the order of change, which is why /CMD
// stands before /E.
TEST_F(OptionDialogs, ChoiceOptionsStoreAndRedrawTheStatusLineWhereTheySay) {
    struct Case {
        int option;
        const char* keys;
        Strings switches;
        int statusDraws;
    };
    const Case cases[] = {
        {choice::cm64PartsOff, "DOWN RETURN", {"/CMD", "/E"}, 0},
        {choice::cm64PartsOff, "DOWN ESC", {"/E"}, 0},
        {choice::midiInterface, "UP RETURN", {"/E", "/I88"}, 1},
        {choice::midiInterface, "DOWN ESC", {"/E"}, 1}, // whatever was chosen
        {choice::waitKeyAfterPlay, "DOWN RETURN", {}, 0},
        {choice::microMusicianExclusive, "UP RETURN", {"/E", "/MM1"}, 0},
        {choice::barNumberPosition, "UP UP RETURN", {"/E", "/BAR1920"}, 0},
        {choice::batchPlayMode, "DOWN RETURN", {"/E"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        resetOptionsToDefaults();
        // The counter is set back per case because the options differ: midiInterface redraws the
        // status line once even after ESC, while cm64PartsOff does not redraw it after RETURN
        // either.
        statusLineDraws = 0;
        pc98::startHeadless(c.keys);
        runChoiceOption(c.option);
        EXPECT_EQ(switches(), c.switches);
        EXPECT_EQ(statusLineDraws, c.statusDraws);
    }
    // This option adds nothing to the switch list, so the stored field itself is checked.
    pc98::startHeadless("DOWN RETURN");
    runChoiceOption(choice::fixRolandDeviceId);
    EXPECT_EQ(live().fixRolandDeviceId, 1);
}

// Typed digits are kept even when ESC ends the entry: 1 2 ESC over 4 stores 12, while ESC with
// nothing typed leaves the 4. A full field ends by itself, after three digits for the repeat count
// and four for the tempo, so those scripts carry no RETURN, and one would be left over in the
// keyboard.
TEST_F(OptionDialogs, NumberDialogsStoreWhatWasTyped) {
    struct Case {
        const char* name;
        void (*dialog)();
        const char* keys;
        int before;
        int slotIndex;
        int after;
    };
    // The fast forward dialog asks for two numbers in turn. ESC at the bars goes on to the tempo
    // instead of leaving the dialog, so ESC 8 0 RETURN stores a tempo of 80.
    const Case cases[] = {
        {"repeat: typed then ESC", repeatCountDialog, "1 2 ESC", 4, slot::repeatCount, 12},
        {"repeat: ESC alone", repeatCountDialog, "ESC", 4, slot::repeatCount, 4},
        {"repeat: three digits fill it", repeatCountDialog, "9 9 9", 0, slot::repeatCount, 999},
        {"tempo: signed", tempoAdjustDialog, "- 2 0 RETURN", 0, slot::tempoAdjust, -20},
        {"tempo: four digits", tempoAdjustDialog, "1 2 3 4", 0, slot::tempoAdjust, 1234},
        {"time base", timeBaseDialog, "4 8 RETURN", 0, slot::timeBase, 48},
        {"fast forward: bars", fastForwardDialog, "1 2 RETURN RETURN", 0, slot::fastForwardBars,
         12},
        {"fast forward: tempo after ESC", fastForwardDialog, "ESC 8 0 RETURN", 3,
         slot::fastForwardTempo, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetOptionsToDefaults();
        // The old value is written after the reset, so a result equal to it means that the dialog
        // left the slot alone.
        live().slots[c.slotIndex] = static_cast<std::int16_t>(c.before);
        pc98::startHeadless(c.keys);
        c.dialog();
        EXPECT_EQ(live().slots[c.slotIndex], c.after);
        EXPECT_EQ(textScreen.depth, 0);
    }
    resetOptionsToDefaults();
    // Both numbers share one switch, /Z12,80. When the tempo stays 0 the switch is /Z12 alone, as
    // the switch entry test below expects.
    pc98::startHeadless("1 2 RETURN 8 0 RETURN");
    fastForwardDialog();
    EXPECT_EQ(switches(), (Strings{"/E", "/Z12,80"}));
    statusLineDraws = 0;
    // Leaving the time base dialog with ESC still redraws the status line once.
    pc98::startHeadless("ESC");
    timeBaseDialog();
    EXPECT_EQ(statusLineDraws, 1);
}

// The slider covers -14 to 14 and does not wrap, unlike the choice lists: forty times LEFT from 0
// stops at -14. A stored 40 is outside the range, so the cursor starts on 0 and one LEFT gives -1.
TEST_F(OptionDialogs, KeySliderStopsAtItsEnds) {
    struct Case {
        std::string keys;
        int before;
        int after;
    };
    const Case cases[] = {
        {"LEFT RETURN", 0, -1},
        {"RIGHT RIGHT RETURN", -3, -1},
        {"LEFT RETURN", -14, -14},
        {"RIGHT RETURN", 14, 14},
        {times(40, "LEFT") + "RETURN", 0, -14},
        {times(40, "RIGHT") + "RETURN", 0, 14},
        {"RIGHT ESC", 2, 2},
        {"UP DOWN SPACE RETURN", 5, 5},
        {"LEFT RETURN", 40, -1}, // a value past the slider starts on 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        live().slots[slot::keyTranspose] = static_cast<std::int16_t>(c.before);
        pc98::startHeadless(c.keys);
        keyTransposeDialog();
        EXPECT_EQ(live().slots[slot::keyTranspose], c.after);
    }
    // Starting from 0, exactly fourteen steps reach the end, and the sign appears in the switch as
    // /KT-14.
    live().slots[slot::keyTranspose] = 0;
    pc98::startHeadless(times(14, "LEFT") + "RETURN");
    keyTransposeDialog();
    EXPECT_EQ(switches(), (Strings{"/E", "/KT-14"}));
}

// The screen helper is handed a function to run, so the starting value is set here, just before
// the dialog opens.
void keyAtMinusThree() {
    settingsState.liveOptions.slots[slot::keyTranspose] = -3;
    keyTransposeDialog();
}

TEST_F(OptionDialogs, SliderAndTrackCursorsAreMarked) {
    // With an empty script the keys run out at the first wait, so the captured screen shows the
    // slider as it opens. Its scale has 29 values of two cells each, 58 cells from offset 11. The
    // value -3 is the twelfth, at offset 11 + 11 * 2 = 33, so the slice from 32 shows one plain
    // cell, two marked ones and one plain cell.
    std::string screen = screenWhenKeysRunOut("", keyAtMinusThree);
    EXPECT_EQ(dumpRows(screen, 11, 11).substr(11, 58),
              "1413121110 9 8 7 6 5 4 3 2 1 0 1 2 3 4 5 6 7 8 91011121314");
    EXPECT_EQ(dumpRows(screen, 11, 11, true).substr(32 * 2, 4 * 2), "a14545a1"); // -3
    // RIGHT moves to track 2 and SPACE mutes it, which the row shows as ON. A track's field is
    // three cells wide with a gap after it, so the mark covers cells 16-18, the blank before ON
    // included.
    screen = screenWhenKeysRunOut("RIGHT SPACE", muteDialog);
    EXPECT_EQ(dumpRows(screen, 12, 12).substr(12, 8), "OFF  ON ");
    EXPECT_EQ(dumpRows(screen, 12, 12, true).substr(14 * 2, 6 * 2), "c1e1454545e1");
}

// The map is edited only at its end: BS takes off the last character and a valid key adds one. The
// digits and the letters up to G are accepted and small letters are stored as capitals, so 0 a g
// gives 0AG, while H, Z, arrows and SPACE are ignored. ESC brings back the map as it was on
// opening, even after BS has emptied it.
TEST_F(OptionDialogs, ChannelMapTakesChannelCharactersUpToSixteen) {
    struct Case {
        std::string keys;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"1 RETURN", "123456789ABCDEFG", "123456789ABCDEFG"}, // full: typing is ignored
        {"BS RETURN", "123456789ABCDEFG", "123456789ABCDEF"},
        {"BS 1 RETURN", "123456789ABCDEFG", "123456789ABCDEF1"},
        {times(16, "BS") + "RETURN", "123456789ABCDEFG", ""},
        {times(20, "BS") + "RETURN", "123456789ABCDEFG", ""}, // BS on an empty map: nothing
        {times(20, "BS") + "2 1 RETURN", "123456789ABCDEFG", "21"},
        {"0 a g RETURN", "", "0AG"},
        {"H h Z UP SPACE 5 RETURN", "", "5"},
        {"BS 3 ESC", "21", "21"},
        {"BS BS ESC", "21", "21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // strcpy writes only the text and its terminator, so the whole field is cleared first.
        // Otherwise a shorter map would leave characters of the previous case behind it.
        std::memset(live().channelMap, 0, CHANNEL_MAP_BYTES);
        std::strcpy(live().channelMap, c.before);
        pc98::startHeadless(c.keys);
        channelMapDialog();
        EXPECT_STREQ(live().channelMap, c.after);
        // Sixteen characters fill indexes 0-15, so index 16 must remain the terminator even for a
        // full map.
        EXPECT_EQ(live().channelMap[16], '\0');
    }
}

// BS after the last of 16 characters blanks that character's cell only, not
// the cell after it at the window's frame.
TEST_F(OptionDialogs, ChannelMapBackspaceStaysInsideTheWindow) {
    // No map is set here, so BS works on the default of sixteen channels, 1-9 and A-G, and takes
    // off the G. HELP then catches the screen before ESC closes the window.
    pc98::startHeadless("BS HELP ESC");
    channelMapDialog();
    ASSERT_EQ(helpRecord.topics, std::vector<int>{12});
    EXPECT_EQ(seenAttrs(55, 59, 12), "45a1a1a165"); // F, a gap, the blanked G, the frame
    const std::string row = seenRows(12, 12);
    EXPECT_NE(row.find("/# 1 2 3 4 5 6 7 8 9 A B C D E F"), std::string::npos);
    EXPECT_EQ(row.find("F G"), std::string::npos);
}

// Bit n - 1 of the mask belongs to track n, and a set bit means that the track plays. Muting track
// 3 clears 0x0004 and gives 0xFFFB with the switch /M3. The cursor wraps over the 16 tracks, so
// LEFT from track 1 reaches track 16, which clears 0x8000 and is written as /MG.
TEST_F(OptionDialogs, MuteDialogTogglesTracks) {
    struct Case {
        std::string keys;
        std::uint16_t after;
        Strings switches;
    };
    const Case cases[] = {
        {"RIGHT RIGHT SPACE RETURN", 0xFFFB, {"/E", "/M3"}},
        {"LEFT SPACE RETURN", 0x7FFF, {"/E", "/MG"}}, // track 1 wraps to 16
        {times(16, "RIGHT") + "SPACE RETURN", 0xFFFE, {"/E", "/M1"}},
        {"SPACE SPACE RETURN", 0xFFFF, {"/E"}},
        {"SPACE ESC", 0xFFFF, {"/E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The options are not reset between these cases, so the mask has to start from all tracks
        // playing each time.
        live().trackPlayMask = 0xFFFF;
        statusLineDraws = 0;
        pc98::startHeadless(c.keys);
        muteDialog();
        EXPECT_EQ(live().trackPlayMask, c.after);
        EXPECT_EQ(switches(), c.switches);
        // Only a script that ends with RETURN stores the mask and redraws the status line; ESC
        // does neither.
        EXPECT_EQ(statusLineDraws, std::string(c.keys).ends_with("RETURN") ? 1 : 0);
    }
}

// The list has 12 rows: rows 0-10 toggle bits 0x0001-0x0400 and the last one toggles 0x8000.
// Twelve times DOWN therefore returns to row 0, and UP from row 0 reaches 0x8000, turning 0x87FF
// into 0x07FF. Bits without a row must pass through unchanged, so 0x7800 becomes 0x7801.
TEST_F(OptionDialogs, FormatFilterTogglesTheSongKinds) {
    struct Case {
        std::string keys;
        std::uint16_t before;
        std::uint16_t after;
    };
    const Case cases[] = {
        {"DOWN DOWN SPACE RETURN", 0x87FF, 0x87FB},
        {"UP SPACE RETURN", 0x87FF, 0x07FF}, // row 0 wraps to the batch files
        {times(10, "DOWN") + "SPACE RETURN", 0x87FF, 0x83FF},
        {times(12, "DOWN") + "SPACE RETURN", 0x87FF, 0x87FE},
        {"SPACE RETURN", 0xFFFF, 0xFFFE}, // bits 0x0800-0x4000 stay
        {"SPACE RETURN", 0x7800, 0x7801},
        {"SPACE ESC", 0x87FF, 0x87FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        live().formatFilter = c.before;
        pc98::startHeadless(c.keys);
        formatFilterDialog();
        EXPECT_EQ(live().formatFilter, c.after);
    }
}

TEST_F(OptionDialogs, DriveModeOnlyWithTheCacheDirectory) {
    // The variable is removed first, as the process may have inherited one from its surroundings.
    unsetenv("RUVEZEV");
    pc98::startHeadless("");
    EXPECT_FALSE(driveModeDialog()); // reads no key: the script is empty
    EXPECT_EQ(statusLineDraws, 0);
    setenv("RUVEZEV", "A:\\CACHE", 1);
    pc98::startHeadless("DOWN RETURN");
    // The result tells whether the dialog was shown, not whether something was chosen: it is true
    // here and also after the ESC below.
    EXPECT_TRUE(driveModeDialog());
    EXPECT_EQ(settingsState.allDriveMode, 1);
    EXPECT_EQ(statusLineDraws, 1);
    // The mode is already 1 at this point, so DOWN followed by ESC has to leave it at 1.
    pc98::startHeadless("HELP DOWN ESC");
    EXPECT_TRUE(driveModeDialog());
    EXPECT_EQ(settingsState.allDriveMode, 1);
    EXPECT_EQ(helpRecord.topics, std::vector<int>{10});
    // The environment belongs to the whole process, so the variable is removed again before other
    // tests run.
    unsetenv("RUVEZEV");
}

// With the window stack full no dialog can open its window: each returns at
// once, reading no key (the script is empty) and changing nothing.
TEST_F(OptionDialogs, ADialogWhoseWindowCannotOpenReadsNoKey) {
    // The small 3 by 3 box is opened again and again until openWindow refuses, which leaves the
    // stack full whatever its size is.
    while (openWindow(1, 1, 3, 3, FRAME_NONE, ATTR_WHITE, ATTR_WHITE, ATTR_WHITE, ATTR_WHITE, "",
                      "") == 0) {
    }
    // Without this variable driveModeDialog would return before trying to open its window, and the
    // full stack would not be put to the test.
    setenv("RUVEZEV", "A:\\CACHE", 1);
    // The two lambdas capture nothing and so convert to plain function pointers. One drops the
    // returned bool and the other supplies the option number.
    void (*const dialogs[])() = {
        repeatCountDialog,
        tempoAdjustDialog,
        timeBaseDialog,
        fastForwardDialog,
        keyTransposeDialog,
        channelMapDialog,
        muteDialog,
        formatFilterDialog,
        switchEntryDialog,
        [] { driveModeDialog(); },
        [] { runChoiceOption(choice::midiInterface); },
    };
    // The copy is compared byte by byte after all the dialogs have run, so a change to any option
    // shows. The drive mode is kept outside this structure and is checked separately.
    const PlayerOptions before = live();
    for (auto dialog : dialogs) {
        pc98::startHeadless("");
        dialog();
    }
    unsetenv("RUVEZEV");
    EXPECT_EQ(std::memcmp(&before, &live(), sizeof before), 0);
    EXPECT_EQ(settingsState.allDriveMode, 0);
    // The loop goes by the depth because closeWindow has no failure result: with no pop-up left it
    // just moves the cursor.
    while (textScreen.depth > 0) {
        closeWindow();
    }
}

// Each script opens at most one dialog and ends inside it.
TEST_F(OptionDialogs, SwitchEntryOpensTheDialogOfTheTypedName) {
    // The topics member defaults to an empty list, so a row without one also states that no help
    // was opened.
    struct Case {
        std::string keys;
        Strings switches;
        std::vector<int> topics = {};
    };
    // A name opens its dialog as soon as no longer name can follow. The g needs RETURN because gs
    // exists, and gs needs it because gsd exists, while gsd, cm or b open at once and the next key
    // already goes to the dialog. Keys that fit no name, such as q or the x in g x, close the
    // entry with the options unchanged.
    const Case cases[] = {
        {"g RETURN DOWN RETURN", {"/E", "/G"}},
        {"G S D DOWN RETURN", {"/E", "/GSD"}},
        {"gs RETURN DOWN RETURN", {"/E", "/GS"}},
        {"cm DOWN RETURN", {"/CMD", "/E"}},
        {"CK DOWN RETURN", {"/E", "/CK"}},
        {"do DOWN RETURN", {"/DOM", "/E"}},
        {"b UP RETURN", {"/E", "/BAR1996"}},
        {"e DOWN RETURN", {}},
        {"f DOWN RETURN", {"/FS:C8", "/E"}},
        {"h DOWN RETURN", {"/E", "/HM"}},
        {"i DOWN RETURN", {"/E", "/I0"}},
        {"k LEFT LEFT RETURN", {"/E", "/KT-2"}},
        {"l RETURN 3 RETURN", {"/E", "/L3"}},
        {"la DOWN RETURN", {"/E", "/LA"}},
        {"m RETURN SPACE RETURN", {"/E", "/M1"}},
        {"mm DOWN RETURN", {"/E", "/MM0"}},
        {"mt DOWN RETURN", {"/E", "/MT"}},
        {"mv DOWN RETURN", {"/E", "/MV1"}},
        {"n DOWN RETURN", {"/E", "/N"}},
        {"pa DOWN RETURN", {"/E", "/PA"}},
        {"r RETURN DOWN RETURN", {"/E", "/R"}},
        {"rl DOWN RETURN", {"/E", "/RL0"}},
        {"rm DOWN RETURN", {"/E", "/RM0"}},
        {"rt DOWN RETURN", {"/E", "/RT0"}},
        {"s DOWN RETURN", {"/E", "/SC"}},
        {"t RETURN - 5 RETURN", {"/E", "/T-5"}},
        {"tb 4 8 RETURN", {"/E", "/TB48"}},
        {"tc DOWN RETURN", {"/E", "/TC"}},
        {"td DOWN RETURN", {"/E", "/TD"}},
        {"u DOWN RETURN", {"/E", "/U"}},
        {"z 1 2 RETURN RETURN", {"/E", "/Z12"}},
        {"=# BS RETURN", {"/E", "/#123456789ABCDEF"}},
        {"dr RIGHT RETURN", {"/E", "/DR:"}},
        {"p: RIGHT RETURN", {"/E", "/P:"}},
        {"pt RIGHT RETURN", {"/E", "/PT:"}},
        {"t: RIGHT RETURN", {"/E", "/T:"}},
        {"w RIGHT RETURN", {"/E", "/W:"}},
        {"HELP g RETURN DOWN RETURN", {"/E", "/G"}, {1}},
        {"HELP HELP ESC", {"/E"}, {1, 1}},
        {"g HELP", {"/E"}}, // HELP after the first key ends it
        {"q", {"/E"}},
        {"ESC", {"/E"}},
        {"RETURN", {"/E"}},
        {"g x", {"/E"}},
        {"gsx", {"/E"}},
        {"0x412F", {"/E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        resetOptionsToDefaults();
        // Both the options and the help record start afresh, since the switches and the topics are
        // compared as whole lists.
        helpRecord = {};
        pc98::startHeadless(c.keys);
        switchEntryDialog();
        EXPECT_EQ(switches(), c.switches);
        EXPECT_EQ(helpRecord.topics, c.topics);
        EXPECT_EQ(textScreen.depth, 0);
    }
    // These two names lead to options that print no switch, so the list could not show the change.
    // The number picks the field to look at: 0 for the Roland device id, otherwise the sendGsdCm6
    // slot.
    const std::pair<std::string, int> unswitched[] = {{"=$ DOWN RETURN", 0}, {"tf DOWN RETURN", 1}};
    for (const auto& [keys, which] : unswitched) {
        SCOPED_TRACE(keys);
        resetOptionsToDefaults();
        pc98::startHeadless(keys);
        switchEntryDialog();
        EXPECT_EQ(which == 0 ? live().fixRolandDeviceId : live().slots[slot::sendGsdCm6], 1);
    }
}

// The typed letters stand in upper case after the "/", the last one marked
// while the next key is awaited.
TEST_F(OptionDialogs, SwitchEntryEchoesTheName) {
    // After g s the name could still become gsd, so the entry waits for another key. The script
    // ends there, and the captured screen shows the entry itself, not the dialog it would open.
    const std::string screen = screenWhenKeysRunOut("g s", switchEntryDialog);
    EXPECT_EQ(dumpRows(screen, 11, 11), padRow("                /GS"));
    // The slice covers cells 16-19: the slash, G, S and the free cell after them. Only the S
    // carries the mark 45.
    EXPECT_EQ(dumpRows(screen, 11, 11, true).substr(16 * 2, 4 * 2), "c1c145c1");
}

} // namespace
} // namespace orventa::test
