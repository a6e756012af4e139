// The player's command line: the switches the system writes (and an option
// file may hold, so every line is untrusted) and the song's file name. The
// switches a synthesizer can honour are parsed into values; the rest are
// accepted and listed as not applied.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orventa::player {

constexpr int CHANNELS = 16;
constexpr int RHYTHM_CHANNEL = 9; // MIDI channel 10
constexpr int NOT_PLAYED = -1;    // a channel map entry '0'

// The bounds of the numbers; a switch outside them is not applied.
constexpr int TRANSPOSE_MAX = 14;     // /KT, semitones either way
constexpr int TEMPO_ADJUST_MIN = -90; // /T, per cent of the song's tempo
constexpr int TEMPO_ADJUST_MAX = 200;
constexpr int FAST_FORWARD_MAX = 9999; // /Z, bars
constexpr int REPEAT_MAX = 99;         // /L, plays

struct PlayerSwitches {
    int transpose = 0;
    int tempoAdjust = 0;
    // "/M" names MIDI channels, as the mute dialog is titled: the events the
    // synthesizer receives carry their channel, not the track they came from.
    uint16_t mutedChannels = 0; // bit k: channel k + 1 is silent
    // Output channel (0-15) of each channel, or NOT_PLAYED.
    std::array<int, CHANNELS> channelMap = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    int fastForwardBar = 0;       // 0: from the start
    int repeatCount = 1;          // times the song plays
    bool waitKeyAfterPlay = true; // "/E" turns it off
    bool sendReset = true;        // "/R" turns it off
    bool gsOff = false;           // "/GSD": a GM reset instead of the GS reset
    int reverbMode = 0;           // "/RM0".."/RM3" as 1-4, 0 not given
    int reverbLevel = -1;         // "/RL0".."/RL7", -1 not given
    int reverbTime = -1;          // "/RT0".."/RT7", -1 not given
    bool hideScreen = false;      // "/G"

    std::string songName; // the first argument that is no switch
    std::vector<std::string> applied;
    std::vector<std::string> notApplied; // switches, and extra arguments
};

PlayerSwitches parsePlayerSwitches(const std::vector<std::string>& args);

// The tempo multiplier of /T: 1 + tempoAdjust / 100.
double tempoFactor(const PlayerSwitches& switches);

} // namespace orventa::player
