// The FluidSynth synthesizer of a play: its settings, the sound font loaded
// and the audio driver opened, kept from one song of a play list or batch
// file to the next and made again only when a song asks for another font or
// output. Each song starts on a synthesizer reset as a new one would be (no
// voice or effect tail, controllers, programs, tunings, reverb and gain at
// their defaults). The driver's thread renders the song attached to it, and
// silence while none is.
#pragma once

#include <mutex>
#include <string>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;

namespace orventa::player {

constexpr int SAMPLE_RATE = 44100;
// A synthesizer that times a song for a MIDI port renders blocks of 64
// frames: at this rate its events leave within 0.67 ms of their time.
constexpr int PORT_TIMING_RATE = 96000;

// What the driver's thread renders: a song playing.
class AudioSource {
  public:
    virtual ~AudioSource() = default;
    // FluidSynth's audio callback, on the driver's thread.
    virtual int renderAudio(int frames, int effectCount, float* effects[], int outCount,
                            float* out[]) = 0;
};

class Synthesizer {
  public:
    Synthesizer() = default;
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    // The synthesizer with that sound font loaded (the one kept when it is
    // the same): 0, or 3 with the message in errorText.
    int load(const std::string& soundFontPath, std::string& errorText);
    // A new synthesizer without a sound font or effects, at
    // PORT_TIMING_RATE, that only keeps a song's time for a MIDI port: 0, or
    // 3 with the message in errorText.
    int startForTiming(std::string& errorText);
    // Resets what a new song must not inherit; the gain is synth.gain.
    void resetForSong(double gain);
    fluid_synth_t* synth() const { return synth_; }

    // The driver of that name on device (empty: its default), kept when it
    // is the one open: 0, or -1 when it does not open.
    int openDriver(const std::string& driverName, const std::string& device);
    void closeDriver();
    // The driver open, empty when none.
    const std::string& driverName() const { return driverName_; }
    const std::string& driverDevice() const { return driverDevice_; }
    // The song the driver renders from its next block on; nullptr for
    // silence. Returns once no block of the song before is in progress.
    void attach(AudioSource* source);

  private:
    static int onAudio(void* data, int frames, int effectCount, float* effects[], int outCount,
                       float* out[]);
    bool create(int sampleRate);
    void release();

    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    int fontId = -1;
    std::string fontPath;
    std::string driverName_;
    std::string driverDevice_;
    std::mutex attachMutex; // held by the driver's thread while it renders a block
    AudioSource* attached = nullptr;
};

} // namespace orventa::player
