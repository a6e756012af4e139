// The player adapter: what peluxv3.exe and peluxv4.exe do when a batch file
// runs them, in the launcher's process. It plays a Standard MIDI file (also
// behind a 128-byte block, or inside an RMF file) on FluidSynth with the
// switches applied, songs of the other formats through the SMF the
// converters make of them, and ends with the code the batch files test.
#pragma once

#include "contract/player_codes.h"
#include "player/audio_output.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::player {

// The sound font: ORVENTA_SOUNDFONT when set, else the first installed of
// the General MIDI fonts the system knows; empty when there is none.
std::string soundFontPath();

// The gain a play starts with: FluidSynth's synth.gain, linear.
constexpr double GAIN_DEFAULT = 0.8;
constexpr double GAIN_MAX = 10.0;

// The place of the song the next call plays in its play list ("3/10" on
// the screen); 0 and 0 outside a play list.
void setPlayListPlace(int number, int count);

class Synthesizer;

// One play (a play list, a batch file): while a PlaySession lives, the calls
// of runPlayer keep one synthesizer, its sound font and its audio driver
// from one song to the next; outside one, each call has its own. Sessions
// do not nest.
class PlaySession {
  public:
    PlaySession();
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

  private:
    std::unique_ptr<Synthesizer> synthesizer;
};

// Runs the player: program is PLAYER_V3 or PLAYER_V4, args its command line
// (switches and the song's file name, relative to the current DOS
// directory); one of the player codes of the contract. Appends a line to
// ORVENTA_PLAYER_LOG when it is set. The gain (ORVENTA_GAIN, or as the
// user last set it on the screen) and the WAV names given hold from one
// call to the next in a process.
int runPlayer(std::string_view program, const std::vector<std::string>& args);

} // namespace orventa::player
