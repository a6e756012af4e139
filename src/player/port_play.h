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

// The now-playing screen until finished says the song is over: its code.
using SongWatch = std::function<int(SongPlayback& playback, const std::function<bool()>& finished)>;

// Plays the SMF's bytes to the port wanted names, at the volume of gain;
// watch is empty when no screen shows. outputName gets the port as
// `orventa --ports` shows it, once it is open. A player code; errorText
// gets the one line to show when the song did not play.
int playSongToPort(std::string_view wanted, std::string_view smfBytes, const SmfInfo& info,
                   const PlayerSwitches& switches, double gain, const SongWatch& watch,
                   std::string& outputName, std::string& errorText);

} // namespace orventa::player
