// buildSwitchList: the live options as the player's command-line switches,
// in one fixed order: the command lines written into the play files depend
// on it.
#include "settings/player_options.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace orventa {

namespace {

// A slot whose value picks its switch from a table; an empty text emits
// nothing. The value switches go out first, in the order of this table;
// slot 16 has no switch.
constexpr std::size_t MOST_SWITCH_VALUES = 21;

struct ValueSwitch {
    int slotIndex;
    const char* texts[MOST_SWITCH_VALUES]; // by value, from 0; null or empty: none
};

const ValueSwitch VALUE_SWITCHES[] = {
    {slot::cm64PartsOff, {"", "/CMD"}},
    {slot::tg100DomMode, {"", "/DOM"}},
    {slot::fmBiosSegment, {"", "/FS:C8", "/FS:CC", "/FS:D0", "/FS:D4"}},
    {slot::waitKeyAfterPlay, {"/E", ""}},
    {slot::helloMusicData, {"", "/HM"}},
    {slot::midiInterface,
     {"",     "/I0",  "/I1",  "/I2",  "/I3",  "/I31", "/I32", "/I51", "/I52", "/I53", "/I54",
      "/I55", "/I56", "/I81", "/I82", "/I83", "/I84", "/I85", "/I86", "/I87", "/I88"}},
    {slot::pcmPartToLa, {"", "/LA"}},
    {slot::microMusicianExclusive, {"", "/MM0", "/MM1"}},
    {slot::keepGsPartOn, {"", "/MT"}},
    {slot::masterVolumeConversion, {"", "/MV1", "/MV2"}},
    {slot::noRcmToneSend, {"", "/N"}},
    {slot::noReset, {"", "/R"}},
    {slot::reverbMode, {"", "/RM0", "/RM1", "/RM2", "/RM3"}},
    {slot::gsCm64Simulation, {"", "/SC", "/SC2"}},
    {slot::trackToChannel, {"", "/TC"}},
    {slot::tempoChangeDelay, {"", "/TD"}},
    {slot::pcmPartToCh11to16, {"", "/U"}},
    {slot::showVoiceCount, {"", "/CK"}},
    {slot::pauseAtStart, {"", "/PA"}},
    {slot::hidePlayerScreen, {"", "/G"}},
    {slot::reverbLevel, {"", "/RL0", "/RL1", "/RL2", "/RL3", "/RL4", "/RL5", "/RL6", "/RL7"}},
    {slot::gsVoiceDisplay, {"", "/GS"}},
    {slot::reverbTime, {"", "/RT0", "/RT1", "/RT2", "/RT3", "/RT4", "/RT5", "/RT6", "/RT7"}},
    {slot::gsPartOff, {"", "/GSD"}},
    {slot::barNumberPosition, {"", "/BAR0", "/BAR76", "/BAR1920", "/BAR1996"}},
};

// A slot given as its number after a prefix when the test holds.
struct NumberSwitch {
    int slotIndex;
    const char* prefix;
    bool onlyPositive; // else any value but 0
};

const NumberSwitch NUMBER_SWITCHES[] = {
    {slot::keyTranspose, "/KT", false},
    {slot::repeatCount, "/L", true},
    {slot::timeBase, "/TB", true},
    {slot::tempoAdjust, "/T", false},
};

constexpr std::string_view DEFAULT_FILE_MARK = "<<Default>>";
constexpr char TRACK_CHARACTERS[] = "123456789ABCDEFG";

void appendSwitch(SwitchList& list, std::string text) {
    if (list.count < SWITCH_LIST_CAPACITY) {
        list.entries[list.count++] = std::move(text);
    }
}

std::string textOf(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

void appendValueSwitches(SwitchList& list, const PlayerOptions& options) {
    for (const ValueSwitch& entry : VALUE_SWITCHES) {
        const auto value = static_cast<std::size_t>(slotValue(options, entry.slotIndex));
        const char* text = value < MOST_SWITCH_VALUES ? entry.texts[value] : nullptr;
        if (text != nullptr && *text != '\0') {
            appendSwitch(list, text);
        }
    }
}

// "/Z12", with ",80" when a tempo is given too; a tempo alone emits nothing.
void appendFastForward(SwitchList& list, const PlayerOptions& options) {
    const int bars = slotValue(options, slot::fastForwardBars);
    if (bars <= 0) {
        return;
    }
    std::string text = "/Z" + std::to_string(bars);
    const int tempo = slotValue(options, slot::fastForwardTempo);
    if (tempo > 0) {
        text += "," + std::to_string(tempo);
    }
    appendSwitch(list, std::move(text));
}

void appendNumberSwitches(SwitchList& list, const PlayerOptions& options) {
    for (const NumberSwitch& entry : NUMBER_SWITCHES) {
        const int value = slotValue(options, entry.slotIndex);
        if (entry.onlyPositive ? value > 0 : value != 0) {
            appendSwitch(list, entry.prefix + std::to_string(value));
        }
    }
}

void appendChannelMap(SwitchList& list, const PlayerOptions& options) {
    const std::string map = textOf(options.channelMap, CHANNEL_MAP_BYTES);
    if (!map.empty() && map != IDENTITY_CHANNEL_MAP) {
        appendSwitch(list, "/#" + map);
    }
}

// The stored text goes out whole, padding blanks included.
void appendOptionFile(SwitchList& list, const char* field, const char* prefix) {
    const std::string name = textOf(field, OPTION_FILE_NAME_BYTES);
    if (name.starts_with(DEFAULT_FILE_MARK)) {
        return;
    }
    if (name.starts_with(notUsedOptionFile())) {
        appendSwitch(list, prefix);
        return;
    }
    appendSwitch(list, prefix + name);
}

void appendOptionFiles(SwitchList& list, const PlayerOptions& options) {
    appendOptionFile(list, options.drumAssignFile, "/DR:");
    appendOptionFile(list, options.phoFile, "/P:");
    appendOptionFile(list, options.pcmToneFile, "/PT:");
    appendOptionFile(list, options.defFile, "/T:");
    appendOptionFile(list, options.wrdFile, "/W:");
}

// "/M" and the character of every muted track, track 1 first.
void appendTrackMask(SwitchList& list, const PlayerOptions& options) {
    if (options.trackPlayMask == 0xFFFF) {
        return;
    }
    std::string text = "/M";
    for (int track = 0; track < 16; ++track) {
        if ((options.trackPlayMask & (1u << track)) == 0) {
            text += TRACK_CHARACTERS[track];
        }
    }
    appendSwitch(list, std::move(text));
}

} // namespace

void buildSwitchList() {
    SwitchList& list = settingsState.switchList;
    const PlayerOptions& options = settingsState.liveOptions;
    list.count = 0;
    appendValueSwitches(list, options);
    appendFastForward(list, options);
    appendNumberSwitches(list, options);
    appendChannelMap(list, options);
    appendOptionFiles(list, options);
    appendTrackMask(list, options);
}

} // namespace orventa
