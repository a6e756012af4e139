// A song's play to a MIDI port (ORVENTA_AUDIO=midi:PORT): the port opened,
// the reset and the module's pause, the song timed by the clock, and on
// every way out (the end, a key, a signal that ends the program) the port
// left quiet.
#pragma once

#include "player/player_switches.h"
#include "player/smf_file.h"

#include <functional>
#include <string>
#include <string_view>

namespace orventa::player {

class SongPlayback;

// The now-playing screen, naming outputName, until finished says the song
// is over: its code.
using SongWatch = std::function<int(SongPlayback& playback, const std::string& outputName,
                                    const std::function<bool()>& finished)>;

struct PortPlay {
    int code = 0;            // a player code
    std::string outputName;  // "midi:" and the port as `orventa --ports` shows it
    std::string errorText;   // the one line to show when the song did not play
    bool noNoteRead = false; // played to its end, and FluidSynth read not one note
};

// Plays the SMF's bytes to the port wanted names, at the volume of gain;
// watch is empty when no screen shows.
PortPlay playSongToPort(std::string_view wanted, std::string_view smfBytes, const SmfInfo& info,
                        const PlayerSwitches& switches, double gain, const SongWatch& watch);

} // namespace orventa::player
