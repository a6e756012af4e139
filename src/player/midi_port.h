// A MIDI output port through RtMidi: the ALSA sequencer's ports, and a JACK
// server's when one runs. A port is named as aplaymidi's -p takes it
// (client:port, a client number, or the start of a client or port name).
// The port knows the notes it has left sounding, so that any stop can
// release them and leave a sound module quiet, and what the song has set on
// each channel, so that a pause or a seek can set it again.
#pragma once

#include "player/channel_state.h"
#include "player/event_routing.h"
#include "player/player_switches.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RtMidiOut;

namespace orventa::player {

constexpr int RESET_PAUSE_MS_DEFAULT = 100;
constexpr int RESET_PAUSE_MS_MAX = 10000;

struct MidiPortEntry {
    bool jack = false;   // a JACK port, else one of the ALSA sequencer
    std::string address; // "client:port" numbers for the ALSA sequencer
    std::string clientName;
    std::string portName;
};

// The line `orventa --ports` shows for a port: what names it, then its names.
std::string portLine(const MidiPortEntry& entry);

// The port that wanted names: the ALSA address "C:P", a client number (its
// first port), a JACK port's full name, else the first port whose client
// name, port name or full name begins with wanted.
std::optional<std::size_t> choosePort(const std::vector<MidiPortEntry>& ports,
                                      std::string_view wanted);

// The reset the mode switches ask for as a whole SysEx message: the GS
// reset, the GM System On with /GSD, nothing with /R.
MidiMessage resetSysex(const PlayerSwitches& switches);

// Whether a SysEx message (whole) resets a module: GM System On or Off,
// GM2 On, the GS reset or XG System On, whatever the device number.
bool isModuleReset(const MidiMessage& sysex);

// The volume keys' gain as the universal Master Volume: the synthesizer's
// default gain and above are a module's full volume, below in proportion.
MidiMessage masterVolumeSysex(double gain);

// ORVENTA_MIDI_RESET_MS as a pause, the default when unset or no number in
// 0..RESET_PAUSE_MS_MAX.
int resetPauseMs(const char* value);

// The bytes of a channel event as MidiEvent holds it.
MidiMessage channelMessage(const MidiEvent& event);

// The keys down on each channel, from what was sent.
class SoundingNotes {
  public:
    void note(const MidiEvent& event);
    // A note-off for every key still down, then All Sound Off and Reset All
    // Controllers on every channel; afterwards nothing is down.
    std::vector<MidiMessage> releaseAll();

  private:
    std::array<std::bitset<128>, CHANNELS> down{};
};

// The ports there are, and when there are none what is missing.
struct MidiPortList {
    std::vector<MidiPortEntry> ports;
    std::string missing; // why there are none; empty when some were found
};
MidiPortList listMidiPorts();

class MidiPort {
  public:
    MidiPort();
    ~MidiPort();
    MidiPort(const MidiPort&) = delete;
    MidiPort& operator=(const MidiPort&) = delete;

    // 0, or 3 with one line in errorText naming wanted and what there is.
    int open(std::string_view wanted, std::string& errorText);
    // The port opened, as `orventa --ports` shows it.
    const std::string& name() const { return openedName; }
    // The reset of the switches, then the pause a module needs after it.
    void sendReset(const PlayerSwitches& switches, int pauseMs);
    void sendEvent(const MidiEvent& event);
    // A SysEx message whose data come without F0 and F7.
    void sendSysex(const uint8_t* data, std::size_t size);
    // Master Volume for the gain, kept for after a reset in the song.
    void setVolume(double gain);
    // Note-offs for what sounds, then All Sound Off and Reset All
    // Controllers on every channel.
    void releaseAll();
    // After releaseAll, what the song had set on each channel, again.
    void restoreChannels();

  private:
    void sendLocked(const MidiMessage& message);

    std::unique_ptr<RtMidiOut> out;
    std::mutex sending; // the file player's thread, the keys and the stops share the port
    SoundingNotes sounding;
    ChannelState state;
    MidiMessage volume; // Master Volume as last set; empty while full
    std::string openedName;
};

} // namespace orventa::player
