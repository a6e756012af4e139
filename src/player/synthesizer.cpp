// The kept synthesizer. FluidSynth loads a sound font's samples on a team
// of OpenMP threads, which then spin for a while at every barrier; with one
// thread for the load none is made to spin. libgomp reads OMP_WAIT_POLICY
// only when it is loaded, with the launcher, so no environment the launcher
// sets could reach it; and FluidSynth has no setting for its loader.
#include "player/synthesizer.h"

#include "player/library_log.h"

#include <algorithm>
#include <cstring>
#include <fluidsynth.h>
#include <omp.h>

namespace orventa::player {
namespace {

// Periods of 512 frames, four of them: 46 ms of sound queued, which rides
// out the scheduling delays of a loaded desktop where FluidSynth's 64-frame
// periods crackle, and still answers a pause or a seek within one screen
// update.
constexpr int PERIOD_FRAMES = 512;
constexpr int PERIODS = 4;

void logSynthMessage(int level, const char* message, void*) {
    static constexpr const char* LEVELS[] = {"panic", "error", "warning", "info", "debug"};
    writeLibraryLog(std::string("fluidsynth ") + LEVELS[std::clamp(level, 0, 4)] + ": " + message +
                    "\n");
}

void routeSynthMessages() {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, logSynthMessage, nullptr);
    }
}

// The device setting of a driver: JACK has servers, the others devices.
std::string deviceSettingOf(const std::string& driverName) {
    return driverName == "jack" ? "audio.jack.server" : "audio." + driverName + ".device";
}

int loadOnOneThread(fluid_synth_t* synth, const std::string& path) {
    int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    int id = fluid_synth_sfload(synth, path.c_str(), 1);
    omp_set_num_threads(threads);
    return id;
}

} // namespace

Synthesizer::~Synthesizer() {
    release();
}

void Synthesizer::release() {
    closeDriver();
    if (synth_ != nullptr) {
        delete_fluid_synth(synth_);
        synth_ = nullptr;
    }
    if (settings != nullptr) {
        delete_fluid_settings(settings);
        settings = nullptr;
    }
    fontId = -1;
    fontPath.clear();
}

int Synthesizer::load(const std::string& soundFontPath, std::string& errorText) {
    routeSynthMessages();
    if (synth_ != nullptr && fontId != FLUID_FAILED && soundFontPath == fontPath) {
        return 0;
    }
    if (synth_ == nullptr && !create(SAMPLE_RATE)) {
        errorText = "the synthesizer cannot start";
        return 3;
    }
    if (fontId != FLUID_FAILED) {
        fluid_synth_sfunload(synth_, fontId, 1);
    }
    fontPath = soundFontPath;
    fontId = loadOnOneThread(synth_, soundFontPath);
    if (fontId == FLUID_FAILED) {
        errorText = "the sound font " + soundFontPath + " does not load (ORVENTA_SOUNDFONT)";
        return 3;
    }
    return 0;
}

bool Synthesizer::create(int sampleRate) {
    settings = new_fluid_settings();
    if (settings != nullptr) {
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        fluid_settings_setint(settings, "synth.lock-memory", 0);
        fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
        // A repeat goes on with the controllers as the song left them.
        fluid_settings_setint(settings, "player.reset-synth", 0);
        if (sampleRate == PORT_TIMING_RATE) {
            fluid_settings_setint(settings, "synth.reverb.active", 0);
            fluid_settings_setint(settings, "synth.chorus.active", 0);
        }
        synth_ = new_fluid_synth(settings);
    }
    if (synth_ == nullptr) {
        release();
        return false;
    }
    return true;
}

int Synthesizer::startForTiming(std::string& errorText) {
    routeSynthMessages();
    release();
    if (!create(PORT_TIMING_RATE)) {
        errorText = "the synthesizer that times the song cannot start";
        return 3;
    }
    return 0;
}

void Synthesizer::resetForSong(double gain) {
    fluid_synth_all_sounds_off(synth_, -1);
    // Voices, controllers, programs, tunings and the effects' buffers.
    fluid_synth_system_reset(synth_);
    double roomSize = 0, damping = 0, width = 0, level = 0;
    fluid_settings_getnum(settings, "synth.reverb.room-size", &roomSize);
    fluid_settings_getnum(settings, "synth.reverb.damp", &damping);
    fluid_settings_getnum(settings, "synth.reverb.width", &width);
    fluid_settings_getnum(settings, "synth.reverb.level", &level);
    fluid_synth_set_reverb_group_roomsize(synth_, -1, roomSize);
    fluid_synth_set_reverb_group_damp(synth_, -1, damping);
    fluid_synth_set_reverb_group_width(synth_, -1, width);
    fluid_synth_set_reverb_group_level(synth_, -1, level);
    fluid_synth_set_gain(synth_, static_cast<float>(gain));
}

int Synthesizer::openDriver(const std::string& name, const std::string& device) {
    if (driver != nullptr && name == driverName_ && device == driverDevice_) {
        return 0;
    }
    closeDriver();
    fluid_settings_setstr(settings, "audio.driver", name.c_str());
    fluid_settings_setint(settings, "audio.period-size", PERIOD_FRAMES);
    fluid_settings_setint(settings, "audio.periods", PERIODS);
    if (!device.empty() && fluid_settings_setstr(settings, deviceSettingOf(name).c_str(),
                                                 device.c_str()) != FLUID_OK) {
        return -1;
    }
    driver = new_fluid_audio_driver2(settings, onAudio, this);
    if (driver == nullptr) {
        return -1;
    }
    driverName_ = name;
    driverDevice_ = device;
    return 0;
}

void Synthesizer::closeDriver() {
    if (driver != nullptr) {
        delete_fluid_audio_driver(driver);
        driver = nullptr;
    }
    driverName_.clear();
    driverDevice_.clear();
}

void Synthesizer::attach(AudioSource* source) {
    std::lock_guard<std::mutex> hold(attachMutex);
    attached = source;
}

int Synthesizer::onAudio(void* data, int frames, int effectCount, float* effects[], int outCount,
                         float* out[]) {
    auto* self = static_cast<Synthesizer*>(data);
    std::lock_guard<std::mutex> hold(self->attachMutex);
    if (self->attached != nullptr) {
        return self->attached->renderAudio(frames, effectCount, effects, outCount, out);
    }
    for (int i = 0; i < outCount; ++i) {
        std::memset(out[i], 0, sizeof(float) * static_cast<std::size_t>(frames));
    }
    for (int i = 0; i < effectCount; ++i) {
        std::memset(effects[i], 0, sizeof(float) * static_cast<std::size_t>(frames));
    }
    return FLUID_OK;
}

} // namespace orventa::player
