// The route of one MIDI event through the switches: mute (/M), channel map
// (/#) and transpose (/KT). Every output sends what it decides, so it knows
// no synthesizer: the event is plain numbers.
#pragma once

#include "player/player_switches.h"

#include <optional>

namespace orventa::player {

// One event as the file player delivers it. A channel event has its status
// without the channel as type (0x80 note off ... 0xE0 pitch bend); any other
// type (system exclusive, a meta event) is no channel event.
struct MidiEvent {
    int type = 0;
    int channel = 0; // 0-15
    int data1 = 0;   // key, controller, program or pressure; the bend value
    int data2 = 0;   // velocity or value
};

constexpr bool isChannelEvent(int type) {
    return type >= 0x80 && type < 0xF0;
}

// The event to send, or nothing when it is dropped: its channel is muted or
// mapped to '0', or a note moved off the keyboard (0-127) by the transpose.
// The transpose leaves the notes sent to the rhythm channel alone. Events
// that are no channel events pass as they are.
std::optional<MidiEvent> routeEvent(const PlayerSwitches& switches, const MidiEvent& event);

} // namespace orventa::player
