// One song on the play's synthesizer: its MIDI file player, and the
// playback callback through which every event passes on its way to the
// synthesizer or a MIDI port, where the mute mask, the channel map and the
// key transpose are applied. Tempo, fast forward and repeat use the file
// player's own calls. The song's bytes are never rewritten. Pause, seek and
// gain are asked from any thread and done by the thread that renders,
// between two blocks, so that the notes it silences are those it knows to
// sound.
#pragma once

#include "player/event_routing.h"
#include "player/player_switches.h"
#include "player/smf_file.h"
#include "player/synthesizer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

typedef struct _fluid_player_t fluid_player_t;
typedef struct _fluid_midi_event_t fluid_midi_event_t;

namespace orventa::player {

class MidiPort;

// A song has ended when its sound after the last event has fallen this far
// below the song's peak (60 dB), or after RING_OUT_FRAMES_MAX at most.
constexpr float RING_OUT_FLOOR = 0.001f;
constexpr int RING_OUT_FRAMES_MAX = 5 * SAMPLE_RATE;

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

class SongPlayback : private AudioSource {
  public:
    // The song plays on synthesizer, which outlives it.
    explicit SongPlayback(Synthesizer& kept) : synthesizer(kept) {}
    ~SongPlayback();
    SongPlayback(const SongPlayback&) = delete;
    SongPlayback& operator=(const SongPlayback&) = delete;

    // Has the synthesizer with the sound font, reset for the song, and
    // loads the song (the SMF's bytes from its header on); gain is
    // FluidSynth's synth.gain. 0 when ready; 1 when FluidSynth refuses the
    // song; 3 when the synthesizer or the sound font cannot be had (message
    // in errorText).
    int open(const std::string& soundFontPath, std::string_view smfBytes, const SmfInfo& info,
             const PlayerSwitches& switches, double gain, std::string& errorText);
    // The same for a MIDI port (synth_port.cpp), on a synthesizer started
    // for timing: it only keeps the time as it renders, and the events go to
    // port, which outlives this. Pause and seek leave the port as the song
    // would have it at the place where it goes on.
    int openForPort(MidiPort& port, std::string_view smfBytes, const SmfInfo& info,
                    const PlayerSwitches& switches, std::string& errorText);
    // Plays through the synthesizer's audio driver of that name, on device
    // (empty: the driver's default), opened unless it is open: 0, or -1
    // when it does not open.
    int startWithAudioDriver(const std::string& driverName, const std::string& device);
    // Plays with the caller rendering the sound (render below).
    void startRendering();
    // Renders frames of interleaved 16-bit stereo.
    void render(int16_t* stereo, int frames);

    bool playing() const;
    // The last event has been sent (the file player itself stays busy while
    // the last notes die away); never while paused.
    bool songEnded() const;
    // The song has ended and its sound has died away (RING_OUT_FLOOR); at
    // once for a song that sounded no note.
    bool rungOut() const;
    // The song played to its end (not stopped) and not one of its notes
    // reached the synthesizer: FluidSynth read none, or the switches let
    // none pass.
    bool endedWithoutANote() const;
    void stop();
    void setPaused(bool pause);
    bool paused() const;
    // Moves by seconds of playing time, never before the start or past the
    // end; the notes sounding are released first.
    void seekBy(double seconds);
    void setGain(double gain);
    double elapsedSeconds() const;
    double totalSeconds() const;
    // Notes begun on each output channel since the last call (for the display).
    std::array<uint32_t, CHANNELS> takeActivity();
    PlaybackReport report() const;

  private:
    static int onEvent(void* data, fluid_midi_event_t* event);
    static int onTick(void* data, int tick);
    int renderAudio(int frames, int effectCount, float* effects[], int outCount,
                    float* out[]) override;
    int forward(fluid_midi_event_t* event);
    void keepNote(int channel, int key, bool on);
    void startPlayer();
    int loadSong(std::string_view smfBytes, std::string& errorText);
    int sendToPort(const MidiEvent& routed, fluid_midi_event_t* event);
    void restorePort();
    void applyRequests();
    void releaseSoundingNotes();
    void measure(float blockPeak, int frames);

    Synthesizer& synthesizer;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    MidiPort* port = nullptr;
    PlayerSwitches switches;
    SmfInfo info;
    std::array<std::atomic<uint32_t>, CHANNELS> activity{};
    int seekTarget = 0; // the tick of the /Z bar, 0 without fast forward
    bool seekAsked = false;
    std::atomic<int> firstNote{-1}; // channel << 8 | key
    // A note-on came from the song, whatever the switches did with it.
    std::atomic<bool> noteRead{false};
    std::array<std::atomic<uint32_t>, CHANNELS> notes{};
    // Written by the synthesizer's thread alone; sentCount is stored after
    // each entry.
    std::array<SentNote, NOTES_SENT_MAX> sent{};
    std::atomic<std::size_t> sentCount{0};
    // The rendering thread's own: the notes on, by output channel, and how
    // the sound dies away after the song.
    std::array<std::array<bool, 128>, CHANNELS> sounding{};
    float songPeak = 0;
    int tailFrames = 0;
    std::atomic<bool> rungOutFlag{false};
    std::atomic<bool> stopped{false};
    // Asked by other threads: -1 for nothing.
    std::atomic<int> pauseAsked{-1}; // 1 pause, 0 resume
    std::atomic<int> seekAskedTick{-1};
    std::atomic<bool> pausedFlag{false};
};

} // namespace orventa::player
