// The one place where the player's outputs are listed and chosen, from
// ORVENTA_AUDIO: FluidSynth's audio drivers (the first of those a desktop
// has that opens, or the one named), a silent real-time output, WAV files,
// a MIDI port (midi_port.h names it), or nothing.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::player {

enum class AudioOutput {
    Auto,   // unset or "auto": the first desktop driver that opens
    Driver, // "NAME" or "NAME:DEVICE": that driver of FluidSynth
    Null,   // "null": real time, no sound
    Wav,    // "wav:DIR": each song rendered at full speed to DIR/NAME.wav
    None,   // "none": nothing is synthesized; the call is logged and returns 0
    Midi,   // "midi:PORT": the events go to a MIDI port
    Bad,    // anything else
};

struct AudioChoice {
    AudioOutput output = AudioOutput::Auto;
    std::string driverName; // for Driver
    std::string device;     // for Driver; empty for the driver's default
    std::string wavDir;     // host directory, for Wav
    std::string midiPort;   // the port as named, for Midi
};

// The drivers a desktop may have, in the order Auto tries them: PulseAudio
// first, which PipeWire also answers and which shares the card with other
// programs; ALSA, which may find the card taken; JACK only where a server
// runs; SDL2 and OSS as the last resorts.
inline constexpr std::array<std::string_view, 5> DESKTOP_DRIVERS = {"pulseaudio", "alsa", "jack",
                                                                    "sdl2", "oss"};

AudioChoice audioChoiceOf(const char* value);

// The audio drivers of the FluidSynth the player runs on.
std::vector<std::string> installedAudioDrivers();

// The drivers to try, in order: for Auto the desktop drivers among those
// installed, for Driver the one named when it is installed; else none.
std::vector<std::string> driversToTry(const AudioChoice& choice,
                                      const std::vector<std::string>& installed);

} // namespace orventa::player
