// ORVENTA_AUDIO's values and the drivers each one tries, against a stand-in
// for the driver list of the FluidSynth installed.
#include "player/audio_output.h"

#include <gtest/gtest.h>

namespace orventa::player {
namespace {

// Each value goes through audioChoiceOf alone, so no driver is opened and no variable is set. A
// value is split at its first colon: "alsa:hw:1" gives driver alsa and device hw:1, so a device
// may hold colons of its own. A prefix with nothing after its colon is Bad, not a default.
TEST(AudioOutput, EachValueNamesItsOutput) {
    struct Case {
        const char* value;
        AudioOutput output;
        const char* driverName;
        const char* device;
        const char* wavDir;
        // Rows that give no port leave this out and still have it compared.
        const char* midiPort = "";
    };
    const Case cases[] = {
        {nullptr, AudioOutput::Auto, "", "", ""},
        {"", AudioOutput::Auto, "", "", ""},
        {"auto", AudioOutput::Auto, "", "", ""},
        {"null", AudioOutput::Null, "", "", ""},
        {"none", AudioOutput::None, "", "", ""},
        {"wav:/tmp/out", AudioOutput::Wav, "", "", "/tmp/out"},
        {"wav:", AudioOutput::Bad, "", "", ""},
        {"alsa", AudioOutput::Driver, "alsa", "", ""},
        {"alsa:hw:1", AudioOutput::Driver, "alsa", "hw:1", ""},
        {"pulseaudio:alsa_output.pci-0000_00_1f.3.analog-stereo", AudioOutput::Driver, "pulseaudio",
         "alsa_output.pci-0000_00_1f.3.analog-stereo", ""},
        {"alsa:", AudioOutput::Bad, "alsa", "", ""},
        {"Speakers", AudioOutput::Bad, "Speakers", "", ""},
        {":hw:1", AudioOutput::Bad, "", "hw:1", ""},
        {"midi:20:0", AudioOutput::Midi, "", "", "", "20:0"},
        {"midi:UM-ONE", AudioOutput::Midi, "", "", "", "UM-ONE"},
        {"midi:", AudioOutput::Bad, "", "", ""},
        {"midi", AudioOutput::Bad, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        AudioChoice choice = audioChoiceOf(c.value);
        EXPECT_EQ(choice.output, c.output);
        // The driver and device columns are compared only in rows that expect Driver; what a Bad
        // row lists there is not checked.
        if (c.output == AudioOutput::Driver) {
            EXPECT_EQ(choice.driverName, c.driverName);
            EXPECT_EQ(choice.device, c.device);
        }
        // Checked for every row, so a choice of one kind must not carry the directory or port of
        // another.
        EXPECT_EQ(choice.wavDir, c.wavDir);
        EXPECT_EQ(choice.midiPort, c.midiPort);
    }
}

TEST(AudioOutput, AutoTriesTheDesktopDriversInOrderAndANameOnlyItself) {
    using List = std::vector<std::string>;
    // Not in the order of trial, so the order expected of "auto" has to come from driversToTry and
    // not from this list.
    const List everything = {"alsa", "file", "jack", "oss", "pulseaudio", "sdl2", "portaudio"};
    struct Case {
        const char* value;
        List installed;
        List tried;
    };
    // With oss, file and alsa installed, "auto" gives alsa before oss and drops file. A named
    // driver that is not installed gives no drivers at all: there is no falling back to another.
    // "midi:jack" names a port, so the jack driver is not tried for it.
    const Case cases[] = {
        {"auto", everything, {"pulseaudio", "alsa", "jack", "sdl2", "oss"}},
        {"auto", {"oss", "file", "alsa"}, {"alsa", "oss"}},
        {"auto", {"file"}, {}},
        {"jack", everything, {"jack"}},
        {"portaudio", everything, {"portaudio"}},
        {"sdl2:Headphones", everything, {"sdl2"}},
        {"pulseaudio", {"alsa"}, {}},
        {"null", everything, {}},
        {"midi:jack", everything, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(driversToTry(audioChoiceOf(c.value), c.installed), c.tried);
    }
}

// Asks the real library, so it needs a FluidSynth that was built with ALSA.
TEST(AudioOutput, TheInstalledFluidSynthListsTheDesktopDriversItHas) {
    std::vector<std::string> installed = installedAudioDrivers();
    EXPECT_NE(std::find(installed.begin(), installed.end(), "alsa"), installed.end());
}

} // namespace
} // namespace orventa::player
