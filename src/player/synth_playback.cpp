// The synthesizer side. The callback never changes the file player's events
// (a repeat plays them again): it sends the changed values to the
// synthesizer itself.
#include "player/synth_playback.h"

#include "player/event_routing.h"
#include "player/midi_port.h"

#include <algorithm>
#include <cmath>
#include <fluidsynth.h>

namespace orventa::player {
namespace {

// GS reset and GM System On, without F0 and F7, as fluid_synth_sysex takes
// them.
constexpr char GS_RESET[] = {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41};
// An array of bytes and not a string literal, so sizeof gives the length of the message with no
// closing zero in it.
constexpr char GM_SYSTEM_ON[] = {0x7E, 0x7F, 0x09, 0x01};

struct ReverbPreset {
    double roomSize;
    double damping;
    double width;
};

// Room, Hall, Plate and Delay as the nearest the FluidSynth reverb comes.
constexpr ReverbPreset REVERB_MODES[] = {
    {0.4, 0.5, 0.6}, {0.8, 0.3, 1.0}, {0.6, 0.1, 0.8}, {0.3, 0.0, 0.2}};

// The largest distance from zero, so a negative swing counts as much as a positive one.
float peakOf(const float* samples, int count) {
    float peak = 0;
    for (int i = 0; i < count; ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

// Group -1 addresses every reverb group. A value that was not given leaves the synthesizer's
// setting as it is.
void applyReverb(fluid_synth_t* synth, const PlayerSwitches& switches) {
    if (switches.reverbMode > 0) {
        // reverbMode counts from 1 because 0 means not given: "/RM0" arrives as 1 and takes row 0.
        const ReverbPreset& preset = REVERB_MODES[switches.reverbMode - 1];
        fluid_synth_set_reverb_group_roomsize(synth, -1, preset.roomSize);
        fluid_synth_set_reverb_group_damp(synth, -1, preset.damping);
        fluid_synth_set_reverb_group_width(synth, -1, preset.width);
    }
    if (switches.reverbTime >= 0) {
        // Comes after the mode, so that a time given as well replaces the preset's room size. 0 to
        // 7 become 0.2 to 0.9.
        fluid_synth_set_reverb_group_roomsize(synth, -1, 0.2 + 0.1 * switches.reverbTime);
    }
    if (switches.reverbLevel >= 0) {
        // 0 to 7 become 0.0 to 1.0; the divisor is a double, as whole numbers would give 0 for all
        // but 7.
        fluid_synth_set_reverb_group_level(synth, -1, switches.reverbLevel / 7.0);
    }
}

} // namespace

// The driver renders silence before the file player goes, and the next song
// finds no voice of this one.
SongPlayback::~SongPlayback() {
    synthesizer.attach(nullptr);
    // The file player is this object's own and is deleted here; the synth was obtained from the
    // Synthesizer and is only silenced.
    if (player != nullptr) {
        fluid_player_stop(player);
        delete_fluid_player(player);
    }
    if (synth != nullptr) {
        fluid_synth_all_sounds_off(synth, -1);
    }
}

// Returns 0, or a non-zero code with the song not loaded. The switches and song details are
// copied, as callbacks and time sums need them for as long as the song plays.
int SongPlayback::open(const std::string& soundFontPath, std::string_view smfBytes,
                       const SmfInfo& smfInfo, const PlayerSwitches& songSwitches, double gain,
                       std::string& errorText) {
    switches = songSwitches;
    info = smfInfo;
    if (int loaded = synthesizer.load(soundFontPath, errorText); loaded != 0) {
        return loaded;
    }
    synth = synthesizer.synth();
    synthesizer.resetForSong(gain);
    if (switches.sendReset) {
        const char* reset = switches.gsOff ? GM_SYSTEM_ON : GS_RESET;
        int length = switches.gsOff ? sizeof GM_SYSTEM_ON : sizeof GS_RESET;
        fluid_synth_sysex(synth, reset, length, nullptr, nullptr, nullptr, 0);
    }
    applyReverb(synth, switches);
    return loadSong(smfBytes, errorText);
}

int SongPlayback::loadSong(std::string_view smfBytes, std::string& errorText) {
    // Stored in the member before the checks, so that the destructor frees it when the song cannot
    // be read.
    player = new_fluid_player(synth);
    if (player == nullptr || fluid_player_add_mem(player, smfBytes.data(), smfBytes.size()) != 0) {
        errorText = "FluidSynth cannot read the song";
        return 1;
    }
    // From here the song's events go to forward() rather than straight to the synthesizer, which
    // is where the switches take effect.
    fluid_player_set_playback_callback(player, onEvent, this);
    fluid_player_set_loop(player, switches.repeatCount);
    // A multiplier on the song's own tempo: "/T" of 20 gives 1.2. Ticks are not changed by it, so
    // the times worked out from ticks must be divided by the same factor.
    fluid_player_set_tempo(player, FLUID_PLAYER_TEMPO_INTERNAL, tempoFactor(switches));
    return 0;
}

void SongPlayback::startPlayer() {
    if (switches.fastForwardBar > 1) {
        // A bar past the end, or SMPTE time, gives no tick, and the song then plays from its
        // start.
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
    // The callback comes again as the song goes on; without this flag each call would throw the
    // song back to the bar.
    if (!self->seekAsked) {
        self->seekAsked = true;
        fluid_player_seek(self->player, self->seekTarget);
    }
    return FLUID_OK;
}

int SongPlayback::startWithAudioDriver(const std::string& driverName, const std::string& device) {
    if (synthesizer.openDriver(driverName, device) != 0) {
        return -1;
    }
    // The player starts before the callback is attached: measure() takes a player that is not
    // playing for a song that has ended, and would set the ring-out flag.
    startPlayer();
    synthesizer.attach(this);
    return 0;
}

// FluidSynth's drivers other than JACK give no effect buffers: the effects
// are mixed into the dry ones, as FluidSynth's own rendering does.
int SongPlayback::renderAudio(int frames, int effectCount, float* effects[], int outCount,
                              float* out[]) {
    applyRequests();
    // Four effect channels folded onto the outputs, left and right in turn. With one output 1 % 1
    // is 0 and all go to out[0]; outCount must be at least 1.
    float* mixed[4] = {out[0], out[1 % outCount], out[0], out[1 % outCount]};
    int result = effectCount == 0
                     ? fluid_synth_process(synth, frames, 4, mixed, outCount, out)
                     : fluid_synth_process(synth, frames, effectCount, effects, outCount, out);
    float peak = 0;
    for (int i = 0; i < outCount; ++i) {
        peak = std::max(peak, peakOf(out[i], frames));
    }
    // Effects in buffers of their own count too, or a reverb tail would be missed and the song
    // taken for silent too soon.
    for (int i = 0; i < effectCount; ++i) {
        peak = std::max(peak, peakOf(effects[i], frames));
    }
    measure(peak, frames);
    return result;
}

// For a caller that pulls the sound itself through render(), with no audio driver opened.
void SongPlayback::startRendering() {
    startPlayer();
}

void SongPlayback::render(int16_t* stereo, int frames) {
    applyRequests();
    // Interleaved: left starts at 0 and right at 1, both in steps of 2, so the buffer must hold
    // frames * 2 samples.
    fluid_synth_write_s16(synth, frames, stereo, 0, 2, stereo, 1, 2);
    int peak = 0;
    for (int i = 0; i < frames * 2; ++i) {
        // Widened to int first, since -32768 has no positive counterpart in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(stereo[i])));
    }
    // Brought to the scale of the float path, so measure() treats both alike.
    measure(static_cast<float>(peak) / 32768.0f, frames);
}

// Called after each block. Once the song has ended, its tail is rung out when no note was
// recorded, when the block has sunk to the set fraction of the loudest one so far, or when the
// tail reaches its longest allowed length.
void SongPlayback::measure(float blockPeak, int frames) {
    songPeak = std::max(songPeak, blockPeak);
    if (!songEnded() || rungOutFlag.load()) {
        return;
    }
    tailFrames += frames;
    if (firstNote.load() < 0 || blockPeak <= songPeak * RING_OUT_FLOOR ||
        tailFrames >= RING_OUT_FRAMES_MAX) {
        rungOutFlag = true;
    }
}

bool SongPlayback::rungOut() const {
    return rungOutFlag.load();
}

bool SongPlayback::endedWithoutANote() const {
    return rungOutFlag.load() && !stopped.load() && !noteRead.load();
}

void SongPlayback::setPaused(bool pause) {
    // Only a request: 1 to pause, 0 to go on, -1 for none. applyRequests() carries it out before
    // the next block, and of several requests in between the last one counts.
    pauseAsked = pause ? 1 : 0;
}

bool SongPlayback::paused() const {
    // A pause still waiting to be carried out already shows as paused.
    return pausedFlag.load() || pauseAsked.load() == 1;
}

void SongPlayback::seekBy(double seconds) {
    if (player == nullptr || info.ticksPerQuarter == 0) {
        return;
    }
    double target = std::clamp(elapsedSeconds() + seconds, 0.0, totalSeconds());
    // The target is in seconds as heard, while secondsAt() counts at the song's own tempo. At a
    // factor of 1.2, 10 seconds heard are 12 of the song.
    double songSeconds = target * tempoFactor(switches);
    // Seconds grow with the tick: the first tick at or past the time.
    uint32_t low = 0;
    uint32_t high = info.lastTick;
    // The tick sought always lies within low to high. high starts at lastTick, so the result never
    // passes the song's end.
    while (low < high) {
        uint32_t middle = low + (high - low) / 2;
        if (secondsAt(info, middle) < songSeconds) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // Held within a non-negative int, since -1 stands for no request.
    seekAskedTick = static_cast<int>(std::min<uint32_t>(low, INT32_MAX));
}

void SongPlayback::setGain(double gain) {
    // With a port, the port makes the sound, so the volume is set there and the synth's gain is
    // left alone.
    if (port != nullptr) {
        port->setVolume(gain);
    } else if (synth != nullptr) {
        fluid_synth_set_gain(synth, static_cast<float>(gain));
    }
}

// Between two blocks, on the rendering thread.
void SongPlayback::applyRequests() {
    // Reads and clears in one step, so a request made at this moment is either taken now or kept
    // for the next block.
    int pause = pauseAsked.exchange(-1);
    // The flag is set before the file player stops and cleared after it
    // plays again, so that a pause never looks like the song's end.
    if (pause == 1 && !pausedFlag.load()) {
        pausedFlag = true;
        fluid_player_stop(player);
        releaseSoundingNotes();
    } else if (pause == 0 && pausedFlag.load()) {
        // Done before the file player goes on, so that it is finished ahead of the next event.
        restorePort();
        fluid_player_play(player);
        pausedFlag = false;
    }
    int tick = seekAskedTick.exchange(-1);
    if (tick >= 0) {
        // The jump may pass over the note-offs of the notes now sounding, which would then hang.
        releaseSoundingNotes();
        restorePort();
        fluid_player_seek(player, tick);
    }
}

void SongPlayback::releaseSoundingNotes() {
    for (int ch = 0; ch < CHANNELS; ++ch) {
        for (int key = 0; key < 128; ++key) {
            if (sounding[ch][key]) {
                sounding[ch][key] = false;
                // The release is recorded as a note-off, so that the report shows an end for a
                // note cut by a pause or a jump.
                keepNote(ch, key, false);
                fluid_synth_noteoff(synth, ch, key);
            }
        }
    }
    fluid_synth_all_sounds_off(synth, -1);
    if (port != nullptr) {
        port->releaseAll();
    }
}

bool SongPlayback::playing() const {
    return player != nullptr && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
}

bool SongPlayback::songEnded() const {
    // Must come first: a paused file player is not playing either, and would pass for an ended
    // song.
    if (pausedFlag.load()) {
        return false;
    }
    if (!playing()) {
        return true;
    }
    // A repeat begins again at tick 0, so only the last play can end early.
    return switches.repeatCount == 1 &&
           fluid_player_get_current_tick(player) >= static_cast<int>(info.lastTick);
}

void SongPlayback::stop() {
    // Set even when there is no file player; endedWithoutANote() is false from then on.
    stopped = true;
    if (player != nullptr) {
        fluid_player_stop(player);
    }
    if (synth != nullptr) {
        fluid_synth_all_sounds_off(synth, -1);
    }
}

double SongPlayback::elapsedSeconds() const {
    int tick = player != nullptr ? fluid_player_get_current_tick(player) : 0;
    // A negative tick counts as the start, as the cast alone would turn it into a huge one.
    return secondsAt(info, static_cast<uint32_t>(tick < 0 ? 0 : tick)) / tempoFactor(switches);
}

double SongPlayback::totalSeconds() const {
    // Twice the tempo halves the time: with a factor of 2, a song of 60 seconds lasts 30.
    return secondsAt(info, info.lastTick) / tempoFactor(switches);
}

std::array<uint32_t, CHANNELS> SongPlayback::takeActivity() {
    std::array<uint32_t, CHANNELS> taken{};
    for (int ch = 0; ch < CHANNELS; ++ch) {
        // Each note is handed out once: the count is read and set to 0 in one step, so a note
        // arriving meanwhile goes into the next call.
        taken[ch] = activity[ch].exchange(0);
    }
    return taken;
}

PlaybackReport SongPlayback::report() const {
    PlaybackReport result;
    int first = firstNote.load();
    if (first >= 0) {
        // The reverse of the packing in forward(): channel 9, key 36 is 9 << 8 | 36 = 2340, and
        // 2340 >> 8 is 9, 2340 & 0xFF is 36.
        result.firstNoteChannel = first >> 8;
        result.firstNoteKey = first & 0xFF;
    }
    for (int ch = 0; ch < CHANNELS; ++ch) {
        result.notesByChannel[ch] = notes[ch].load();
    }
    // Only the entries counted so far are copied; keepNote() raises the count after filling an
    // entry, so none is half written.
    result.notesSent.assign(sent.begin(), sent.begin() + sentCount.load());
    return result;
}

// The table has a fixed size; once it is full, further notes still play but are not recorded. The
// count is read and stored in two steps, so only one thread at a time may record.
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

int SongPlayback::forward(fluid_midi_event_t* event) {
    if (fluid_midi_event_get_type(event) == 0x90 && fluid_midi_event_get_velocity(event) > 0) {
        // Set before routing, so a note on a muted channel still counts as read.
        noteRead = true;
    }
    const std::optional<MidiEvent> routed =
        routeEvent(switches, {fluid_midi_event_get_type(event), fluid_midi_event_get_channel(event),
                              fluid_midi_event_get_key(event), fluid_midi_event_get_value(event)});
    // The switches dropped this event; OK tells the file player to carry on.
    if (!routed) {
        return FLUID_OK;
    }
    // With a port the event goes there, and none of the synthesizer calls below is made.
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
        // Until the "/Z" seek has been asked, notes are kept silent while program changes and
        // controllers still get through.
        if (routed->data2 > 0 && seekTarget > 0 && !seekAsked) {
            return FLUID_OK;
        }
        if (routed->data2 > 0) {
            int none = -1;
            // Succeeds only while the value is still -1, so later notes leave the first in place.
            // The key fits in the low 8 bits.
            firstNote.compare_exchange_strong(none, out << 8 | key);
            ++notes[out];
            ++activity[out];
            keepNote(out, key, true);
            sounding[out][key] = true;
            return fluid_synth_noteon(synth, out, key, routed->data2);
        }
        // Velocity 0 ends the note, so it shares the path of a true note-off.
        [[fallthrough]];
    case 0x80:
        keepNote(out, key, false);
        sounding[out][key] = false;
        return fluid_synth_noteoff(synth, out, key);
    case 0xA0:
        return fluid_synth_key_pressure(synth, out, key, routed->data2);
    case 0xB0:
        return fluid_synth_cc(synth, out, routed->data1, routed->data2);
    case 0xC0:
        return fluid_synth_program_change(synth, out, routed->data1);
    case 0xD0:
        return fluid_synth_channel_pressure(synth, out, routed->data1);
    // What remains is pitch bend, whose whole value comes in data1; data2 is not needed.
    default:
        return fluid_synth_pitch_bend(synth, out, routed->data1);
    }
}

} // namespace orventa::player
