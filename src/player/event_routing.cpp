// Mute and channel map name the channel the event comes on; the transpose
// looks at the channel it goes to.
#include "player/event_routing.h"

namespace orventa::player {
namespace {

bool isNoteEvent(int type) {
    return type == 0x80 || type == 0x90 || type == 0xA0;
}

} // namespace

std::optional<MidiEvent> routeEvent(const PlayerSwitches& switches, const MidiEvent& event) {
    if (!isChannelEvent(event.type)) {
        return event;
    }
    const int channel = event.channel & 0x0F;
    MidiEvent routed = event;
    routed.channel = switches.channelMap[channel];
    if ((switches.mutedChannels >> channel & 1) != 0 || routed.channel == NOT_PLAYED) {
        return std::nullopt;
    }
    if (isNoteEvent(event.type)) {
        if (routed.channel != RHYTHM_CHANNEL) {
            routed.data1 += switches.transpose;
        }
        if (routed.data1 < 0 || routed.data1 > 127) {
            return std::nullopt; // moved off the keyboard: not sounded
        }
    }
    return routed;
}

} // namespace orventa::player
