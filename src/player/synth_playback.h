// One song on one FluidSynth synthesizer: its MIDI file player, and the
// playback callback through which every event passes on its way to the
// synthesizer or a MIDI port, where the mute mask, the channel map and the
// key transpose are applied. Tempo, fast forward and repeat use the file player's own
// calls. The song's bytes are never rewritten.
#pragma once

#include "player/event_routing.h"
#include "player/player_switches.h"
#include "player/smf_file.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_player_t fluid_player_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;
typedef struct _fluid_midi_event_t fluid_midi_event_t;

namespace orventa::player {

constexpr int SAMPLE_RATE = 44100;
// The silent synthesizer that times a song for a MIDI port renders blocks of
// 64 frames: at this rate its events leave within 0.67 ms of their time.
constexpr int PORT_TIMING_RATE = 96000;

class MidiPort;

// The notes kept in a report, for tests; a longer song keeps its first ones.
constexpr std::size_t NOTES_SENT_MAX = 256;

// A note-on or note-off as the synthesizer got it, at the file player's tick.
struct SentNote {
    uint32_t tick;
    int channel;
    int key;
    bool on;
};

// What went to the synthesizer, for the activity display and for tests.
struct PlaybackReport {
    int firstNoteKey = -1; // key and output channel of the first note sent
    int firstNoteChannel = -1;
    std::array<uint32_t, CHANNELS> notesByChannel{}; // by output channel
    std::vector<SentNote> notesSent;                 // in the order sent
};

class SongPlayback {
  public:
    SongPlayback() = default;
    ~SongPlayback();
    SongPlayback(const SongPlayback&) = delete;
    SongPlayback& operator=(const SongPlayback&) = delete;

    // Loads the sound font and the song (the SMF's bytes from its header
    // on). 0 when ready; 1 when FluidSynth refuses the song; 3 when the
    // synthesizer or the sound font cannot be had (message in errorText).
    int open(const std::string& soundFontPath, std::string_view smfBytes, const SmfInfo& info,
             const PlayerSwitches& switches, std::string& errorText);
    // The same for a MIDI port: the synthesizer needs no sound font and
    // only keeps the time; the events go to port, which outlives this.
    int openForPort(MidiPort& port, std::string_view smfBytes, const SmfInfo& info,
                    const PlayerSwitches& switches, std::string& errorText);
    // Plays through the system's audio (FluidSynth's default driver): 0, or
    // 3 when no output opens.
    int startWithAudioDriver(std::string& errorText);
    // Plays with the caller rendering the sound (render below).
    void startRendering();
    // Renders frames of interleaved 16-bit stereo.
    void render(int16_t* stereo, int frames);

    bool playing() const;
    // The last event has been sent (the file player itself stays busy while
    // the last notes die away).
    bool songEnded() const;
    void stop();
    double elapsedSeconds() const;
    double totalSeconds() const;
    // Notes begun on each output channel since the last call (for the display).
    std::array<uint32_t, CHANNELS> takeActivity();
    PlaybackReport report() const;

  private:
    static int onEvent(void* data, fluid_midi_event_t* event);
    static int onTick(void* data, int tick);
    int forward(fluid_midi_event_t* event);
    void keepNote(int channel, int key, bool on);
    void startPlayer();
    int newSynth(int sampleRate, std::string& errorText);
    int loadSong(std::string_view smfBytes, std::string& errorText);
    int sendToPort(const MidiEvent& routed, fluid_midi_event_t* event);

    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    MidiPort* port = nullptr;
    PlayerSwitches switches;
    SmfInfo info;
    std::array<std::atomic<uint32_t>, CHANNELS> activity{};
    int seekTarget = 0; // the tick of the /Z bar, 0 without fast forward
    bool seekAsked = false;
    std::atomic<int> firstNote{-1}; // channel << 8 | key
    std::array<std::atomic<uint32_t>, CHANNELS> notes{};
    // Written by the synthesizer's thread alone; sentCount is stored after
    // each entry.
    std::array<SentNote, NOTES_SENT_MAX> sent{};
    std::atomic<std::size_t> sentCount{0};
};

} // namespace orventa::player
