// The player adapter: what peluxv3.exe and peluxv4.exe do when a batch file
// runs them, in the launcher's process. It plays a Standard MIDI file (also
// behind a 128-byte block, or inside an RMF file) on FluidSynth with the
// switches applied, songs of the other formats through the SMF the
// converters make of them, and ends with the code the batch files test.
#pragma once

#include "contract/player_codes.h"

#include <string>
#include <string_view>
#include <vector>

namespace orventa::player {

// Where the sound goes, from ORVENTA_AUDIO.
enum class AudioOutput {
    Auto, // unset or "auto": the system's audio through FluidSynth's driver
    Null, // "null": real time, no sound
    Wav,  // "wav:DIR": each song rendered at full speed to DIR/NAME.wav
    None, // "none": nothing is synthesized; the call is logged and returns 0
    Bad,  // anything else
};

struct AudioChoice {
    AudioOutput output = AudioOutput::Auto;
    std::string wavDir; // host directory, for Wav
};

AudioChoice audioChoiceOf(const char* value);

// The sound font: ORVENTA_SOUNDFONT when set, else the first installed of
// the General MIDI fonts the system knows; empty when there is none.
std::string soundFontPath();

// Runs the player: program is PLAYER_V3 or PLAYER_V4, args its command line
// (switches and the song's file name, relative to the current DOS
// directory); one of the player codes of the contract. Appends a line to ORVENTA_PLAYER_LOG when it
// is set.
int runPlayer(std::string_view program, const std::vector<std::string>& args);

} // namespace orventa::player
