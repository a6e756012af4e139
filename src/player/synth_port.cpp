// The MIDI port side of SongPlayback: the synthesizer only keeps the time,
// and every event the playback callback lets through goes to the port. The
// display and the report count what the port gets as they count what the
// synthesizer gets; text and other meta events stay in the song.
#include "player/midi_port.h"
#include "player/synth_playback.h"

#include <fluidsynth.h>

namespace orventa::player {
namespace {

// The file player keeps a SysEx message's data (without F0 and F7) where
// only a text event's can be read: the type is lent for the read and given
// back, so a repeat finds the event as it was.
bool sysexData(fluid_midi_event_t* event, void*& data, int& size) {
    constexpr int TEXT_EVENT = 0x01;
    constexpr int SYSEX = 0xF0;
    fluid_midi_event_set_type(event, TEXT_EVENT);
    bool read = fluid_midi_event_get_text(event, &data, &size) == FLUID_OK;
    fluid_midi_event_set_type(event, SYSEX);
    return read && data != nullptr && size >= 0;
}

} // namespace

int SongPlayback::openForPort(MidiPort& midiPort, std::string_view smfBytes, const SmfInfo& smfInfo,
                              const PlayerSwitches& songSwitches, std::string& errorText) {
    switches = songSwitches;
    info = smfInfo;
    port = &midiPort;
    synth = synthesizer.synth();
    return loadSong(smfBytes, errorText);
}

// The file player's own All Sound Off when it stops, for a pause or for
// good, would come after the port's release, and is not sent.
int SongPlayback::sendToPort(const MidiEvent& routed, fluid_midi_event_t* event) {
    if (pausedFlag.load() || stopped.load()) {
        return FLUID_OK;
    }
    if (routed.type == 0xF0) {
        void* data = nullptr;
        int size = 0;
        if (sysexData(event, data, size)) {
            port->sendSysex(static_cast<const uint8_t*>(data), static_cast<std::size_t>(size));
        }
        return FLUID_OK;
    }
    if (!isChannelEvent(routed.type)) {
        return FLUID_OK;
    }
    const bool noteOn = routed.type == 0x90 && routed.data2 > 0;
    if (noteOn && seekTarget > 0 && !seekAsked) {
        return FLUID_OK;
    }
    if (noteOn) {
        int none = -1;
        firstNote.compare_exchange_strong(none, routed.channel << 8 | routed.data1);
        ++notes[routed.channel];
        ++activity[routed.channel];
    }
    if (routed.type == 0x80 || routed.type == 0x90) {
        keepNote(routed.channel, routed.data1, noteOn);
        sounding[routed.channel][routed.data1] = noteOn;
    }
    port->sendEvent(routed);
    return FLUID_OK;
}

// Reset All Controllers at the pause or the seek took what the song had
// set. On its way to a seek's place the file player sends again every event
// but the notes, from the start for a track that goes back: a controller
// the song first sets after the place keeps its value when a seek goes back.
void SongPlayback::restorePort() {
    if (port != nullptr) {
        port->restoreChannels();
    }
}

} // namespace orventa::player
