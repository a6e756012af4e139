// The synthesizer side. The callback never changes the file player's events
// (a repeat plays them again): it sends the changed values to the
// synthesizer itself.
#include "player/synth_playback.h"

#include "player/event_routing.h"
#include "player/midi_port.h"

#include <fluidsynth.h>

namespace orventa::player {
namespace {

// GS reset and GM System On, without F0 and F7, as fluid_synth_sysex takes
// them.
constexpr char GS_RESET[] = {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41};
constexpr char GM_SYSTEM_ON[] = {0x7E, 0x7F, 0x09, 0x01};

struct ReverbPreset {
    double roomSize;
    double damping;
    double width;
};

// Room, Hall, Plate and Delay as the nearest the FluidSynth reverb comes.
constexpr ReverbPreset REVERB_MODES[] = {
    {0.4, 0.5, 0.6}, {0.8, 0.3, 1.0}, {0.6, 0.1, 0.8}, {0.3, 0.0, 0.2}};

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

void quietLogs() {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, nullptr, nullptr);
    }
}

void applyReverb(fluid_synth_t* synth, const PlayerSwitches& switches) {
    if (switches.reverbMode > 0) {
        const ReverbPreset& preset = REVERB_MODES[switches.reverbMode - 1];
        fluid_synth_set_reverb_group_roomsize(synth, -1, preset.roomSize);
        fluid_synth_set_reverb_group_damp(synth, -1, preset.damping);
        fluid_synth_set_reverb_group_width(synth, -1, preset.width);
    }
    if (switches.reverbTime >= 0) {
        fluid_synth_set_reverb_group_roomsize(synth, -1, 0.2 + 0.1 * switches.reverbTime);
    }
    if (switches.reverbLevel >= 0) {
        fluid_synth_set_reverb_group_level(synth, -1, switches.reverbLevel / 7.0);
    }
}

} // namespace

SongPlayback::~SongPlayback() {
    if (driver != nullptr) {
        delete_fluid_audio_driver(driver);
    }
    if (player != nullptr) {
        fluid_player_stop(player);
        delete_fluid_player(player);
    }
    if (synth != nullptr) {
        delete_fluid_synth(synth);
    }
    if (settings != nullptr) {
        delete_fluid_settings(settings);
    }
}

int SongPlayback::newSynth(int sampleRate, std::string& errorText) {
    quietLogs();
    settings = new_fluid_settings();
    if (settings == nullptr) {
        errorText = "the synthesizer cannot start";
        return 3;
    }
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    if (port != nullptr) {
        fluid_settings_setint(settings, "synth.reverb.active", 0);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
    }
    synth = new_fluid_synth(settings);
    if (synth == nullptr) {
        errorText = "the synthesizer cannot start";
        return 3;
    }
    return 0;
}

int SongPlayback::loadSong(std::string_view smfBytes, std::string& errorText) {
    player = new_fluid_player(synth);
    if (player == nullptr || fluid_player_add_mem(player, smfBytes.data(), smfBytes.size()) != 0) {
        errorText = "FluidSynth cannot read the song";
        return 1;
    }
    fluid_player_set_playback_callback(player, onEvent, this);
    fluid_player_set_loop(player, switches.repeatCount);
    fluid_player_set_tempo(player, FLUID_PLAYER_TEMPO_INTERNAL, tempoFactor(switches));
    return 0;
}

int SongPlayback::open(const std::string& soundFontPath, std::string_view smfBytes,
                       const SmfInfo& smfInfo, const PlayerSwitches& songSwitches,
                       std::string& errorText) {
    switches = songSwitches;
    info = smfInfo;
    if (newSynth(SAMPLE_RATE, errorText) != 0) {
        return 3;
    }
    if (fluid_synth_sfload(synth, soundFontPath.c_str(), 1) == FLUID_FAILED) {
        errorText = "the sound font " + soundFontPath + " does not load (ORVENTA_SOUNDFONT)";
        return 3;
    }
    if (switches.sendReset) {
        const char* reset = switches.gsOff ? GM_SYSTEM_ON : GS_RESET;
        int length = switches.gsOff ? sizeof GM_SYSTEM_ON : sizeof GS_RESET;
        fluid_synth_sysex(synth, reset, length, nullptr, nullptr, nullptr, 0);
    }
    applyReverb(synth, switches);
    return loadSong(smfBytes, errorText);
}

int SongPlayback::openForPort(MidiPort& midiPort, std::string_view smfBytes, const SmfInfo& smfInfo,
                              const PlayerSwitches& songSwitches, std::string& errorText) {
    switches = songSwitches;
    info = smfInfo;
    port = &midiPort;
    if (newSynth(PORT_TIMING_RATE, errorText) != 0) {
        return 3;
    }
    return loadSong(smfBytes, errorText);
}

void SongPlayback::startPlayer() {
    if (switches.fastForwardBar > 1) {
        if (std::optional<uint32_t> tick = tickOfBar(info, switches.fastForwardBar)) {
            seekTarget = static_cast<int>(*tick);
            fluid_player_set_tick_callback(player, onTick, this);
        }
    }
    fluid_player_play(player);
}

// The file player loads the song in its first step and forgets a seek asked
// before; the seek is asked at the first tick instead, and the notes of the
// first step are not sounded.
int SongPlayback::onTick(void* data, int) {
    auto* self = static_cast<SongPlayback*>(data);
    if (!self->seekAsked) {
        self->seekAsked = true;
        fluid_player_seek(self->player, self->seekTarget);
    }
    return FLUID_OK;
}

int SongPlayback::startWithAudioDriver(std::string& errorText) {
    driver = new_fluid_audio_driver(settings, synth);
    if (driver == nullptr) {
        errorText = "no audio output could be opened: set ORVENTA_AUDIO=null to play without "
                    "sound, or ORVENTA_AUDIO=wav:DIR to write WAV files";
        return 3;
    }
    startPlayer();
    return 0;
}

void SongPlayback::startRendering() {
    startPlayer();
}

void SongPlayback::render(int16_t* stereo, int frames) {
    fluid_synth_write_s16(synth, frames, stereo, 0, 2, stereo, 1, 2);
}

bool SongPlayback::playing() const {
    return player != nullptr && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
}

bool SongPlayback::songEnded() const {
    if (!playing()) {
        return true;
    }
    // A repeat begins again at tick 0, so only the last play can end early.
    return switches.repeatCount == 1 &&
           fluid_player_get_current_tick(player) >= static_cast<int>(info.lastTick);
}

void SongPlayback::stop() {
    if (player != nullptr) {
        fluid_player_stop(player);
    }
    if (synth != nullptr) {
        fluid_synth_all_sounds_off(synth, -1);
    }
}

double SongPlayback::elapsedSeconds() const {
    int tick = player != nullptr ? fluid_player_get_current_tick(player) : 0;
    return secondsAt(info, static_cast<uint32_t>(tick < 0 ? 0 : tick)) / tempoFactor(switches);
}

double SongPlayback::totalSeconds() const {
    return secondsAt(info, info.lastTick) / tempoFactor(switches);
}

std::array<uint32_t, CHANNELS> SongPlayback::takeActivity() {
    std::array<uint32_t, CHANNELS> taken{};
    for (int ch = 0; ch < CHANNELS; ++ch) {
        taken[ch] = activity[ch].exchange(0);
    }
    return taken;
}

PlaybackReport SongPlayback::report() const {
    PlaybackReport result;
    int first = firstNote.load();
    if (first >= 0) {
        result.firstNoteChannel = first >> 8;
        result.firstNoteKey = first & 0xFF;
    }
    for (int ch = 0; ch < CHANNELS; ++ch) {
        result.notesByChannel[ch] = notes[ch].load();
    }
    result.notesSent.assign(sent.begin(), sent.begin() + sentCount.load());
    return result;
}

void SongPlayback::keepNote(int channel, int key, bool on) {
    std::size_t count = sentCount.load();
    if (count < sent.size()) {
        int tick = fluid_player_get_current_tick(player);
        sent[count] = {static_cast<uint32_t>(tick < 0 ? 0 : tick), channel, key, on};
        sentCount.store(count + 1);
    }
}

int SongPlayback::onEvent(void* data, fluid_midi_event_t* event) {
    return static_cast<SongPlayback*>(data)->forward(event);
}

// The display and the report count what the port gets as they count what
// the synthesizer gets; text and other meta events stay in the song.
int SongPlayback::sendToPort(const MidiEvent& routed, fluid_midi_event_t* event) {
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
    }
    port->sendEvent(routed);
    return FLUID_OK;
}

int SongPlayback::forward(fluid_midi_event_t* event) {
    const std::optional<MidiEvent> routed =
        routeEvent(switches, {fluid_midi_event_get_type(event), fluid_midi_event_get_channel(event),
                              fluid_midi_event_get_key(event), fluid_midi_event_get_value(event)});
    if (!routed) {
        return FLUID_OK;
    }
    if (port != nullptr) {
        return sendToPort(*routed, event);
    }
    if (!isChannelEvent(routed->type)) {
        return fluid_synth_handle_midi_event(synth, event);
    }
    const int out = routed->channel;
    const int key = routed->data1;
    switch (routed->type) {
    case 0x90:
        if (routed->data2 > 0 && seekTarget > 0 && !seekAsked) {
            return FLUID_OK;
        }
        if (routed->data2 > 0) {
            int none = -1;
            firstNote.compare_exchange_strong(none, out << 8 | key);
            ++notes[out];
            ++activity[out];
            keepNote(out, key, true);
            return fluid_synth_noteon(synth, out, key, routed->data2);
        }
        keepNote(out, key, false);
        return fluid_synth_noteoff(synth, out, key);
    case 0x80:
        keepNote(out, key, false);
        return fluid_synth_noteoff(synth, out, key);
    case 0xA0:
        return fluid_synth_key_pressure(synth, out, key, routed->data2);
    case 0xB0:
        return fluid_synth_cc(synth, out, routed->data1, routed->data2);
    case 0xC0:
        return fluid_synth_program_change(synth, out, routed->data1);
    case 0xD0:
        return fluid_synth_channel_pressure(synth, out, routed->data1);
    default:
        return fluid_synth_pitch_bend(synth, out, routed->data1);
    }
}

} // namespace orventa::player
