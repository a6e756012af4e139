/*
 * Turns the text of an output setting into a choice and the choice into the FluidSynth drivers
 * worth opening. audioChoiceOf only parses and does not ask whether a driver exists; driversToTry
 * checks that against a list such as installedAudioDrivers returns. Outputs other than Auto and
 * Driver yield no driver names.
 */
#include "player/audio_output.h"

#include <algorithm>
#include <fluidsynth.h>

namespace orventa::player {
namespace {

// Capitals and punctuation fail, so "ALSA" ends as Bad.
bool isDriverName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// The callback of fluid_settings_foreach_option; data is the caller's vector. Each name is stored
// as a string of its own, since the settings are deleted before the list is used.
void addDriver(void* data, const char*, const char* option) {
    static_cast<std::vector<std::string>*>(data)->push_back(option);
}

} // namespace

AudioChoice audioChoiceOf(const char* value) {
    std::string_view text = value != nullptr ? value : "";
    AudioChoice choice;
    if (text.empty() || text == "auto") {
        choice.output = AudioOutput::Auto;
    } else if (text == "null") {
        choice.output = AudioOutput::Null;
    } else if (text == "none") {
        choice.output = AudioOutput::None;
    } else if (text.starts_with("wav:")) {
        // "wav:" with no directory after it is Bad.
        choice.output = text.size() > 4 ? AudioOutput::Wav : AudioOutput::Bad;
        choice.wavDir = text.substr(4);
    } else if (text == "midi" || text.starts_with("midi:")) {
        choice.output = text.size() > 5 ? AudioOutput::Midi : AudioOutput::Bad;
        // The bound matters for plain "midi": its 4 characters are fewer than 5, and substr throws
        // for a start past the end.
        choice.midiPort = text.substr(std::min<std::size_t>(text.size(), 5));
    } else {
        // Only the first colon divides, so a device may contain more: "alsa:hw:0" gives driver
        // "alsa" and device "hw:0". "alsa:" is Bad, while "alsa" takes the default device.
        std::size_t colon = text.find(':');
        choice.driverName = text.substr(0, colon);
        bool withDevice = colon != std::string_view::npos;
        choice.device = withDevice ? text.substr(colon + 1) : "";
        choice.output = isDriverName(choice.driverName) && (!withDevice || !choice.device.empty())
                            ? AudioOutput::Driver
                            : AudioOutput::Bad;
    }
    return choice;
}

std::vector<std::string> installedAudioDrivers() {
    std::vector<std::string> drivers;
    fluid_settings_t* settings = new_fluid_settings();
    // Without settings the list stays empty, and driversToTry then finds nothing.
    if (settings != nullptr) {
        fluid_settings_foreach_option(settings, "audio.driver", &drivers, addDriver);
        delete_fluid_settings(settings);
    }
    return drivers;
}

std::vector<std::string> driversToTry(const AudioChoice& choice,
                                      const std::vector<std::string>& installed) {
    auto isInstalled = [&](std::string_view name) {
        return std::find(installed.begin(), installed.end(), name) != installed.end();
    };
    std::vector<std::string> drivers;
    if (choice.output == AudioOutput::Auto) {
        // Walks the desktop list, not the installed one, so that its order of preference holds.
        for (std::string_view name : DESKTOP_DRIVERS) {
            if (isInstalled(name)) {
                drivers.emplace_back(name);
            }
        }
    } else if (choice.output == AudioOutput::Driver && isInstalled(choice.driverName)) {
        drivers.push_back(choice.driverName);
    }
    return drivers;
}

} // namespace orventa::player
