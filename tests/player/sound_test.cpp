// How the songs sound: the gain, the ring-out after the last note against
// FluidSynth's own rendering of the same file, the controllers across
// repeats, pause and seek on the synthesizer, and a driver that does not
// open leaving one line and no library text.
#include "platform/dos/dos_fixture.h"
#include "player/player.h"
#include "player/synth_playback.h"
#include "smf_builder.h"
#include "wav_summary.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace orventa::player {
namespace {

using dos::testing::DosFixture;
using dos::testing::ScopedEnv;
using testing::Control;
using testing::smfWith;
using testing::summaryOf;

// The 16-bit samples of a WAV file written by the player or by FluidSynth
// (44-byte header).
std::vector<int16_t> samplesOf(const std::string& bytes) {
    std::vector<int16_t> samples;
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        samples.push_back(static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) |
                                               static_cast<unsigned char>(bytes[at + 1]) << 8));
    }
    return samples;
}

// Seconds to the last sample within 60 dB of the file's peak.
double lastAudibleSeconds(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(static_cast<int>(samples[i])) * 1000 >= peak) {
            last = i;
        }
    }
    return static_cast<double>(last / 2) / SAMPLE_RATE;
}

// Peak of the samples from one time to another.
int peakBetween(const std::vector<int16_t>& samples, double from, double to) {
    int peak = 0;
    for (std::size_t i = static_cast<std::size_t>(from * SAMPLE_RATE) * 2;
         i < samples.size() && i < static_cast<std::size_t>(to * SAMPLE_RATE) * 2; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

class SoundTest : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        if (soundFontPath().empty()) {
            GTEST_SKIP() << "no sound font installed";
        }
        makeDir("OUT");
        ASSERT_EQ(dos::changeDirectory("A:\\"), 0);
    }

    // Plays A:\NAME.MID to wav: and reads back its WAV.
    std::string render(const std::string& name, const std::string& smf,
                       std::vector<std::string> args = {"/E"}) {
        ScopedEnv wav("ORVENTA_AUDIO", ("wav:" + host("OUT")).c_str());
        makeFile(name + ".MID", smf);
        std::filesystem::remove(host("OUT/" + name + ".wav"));
        args.push_back(name + ".MID");
        EXPECT_EQ(runPlayer("PELUXV3.EXE", args), PLAYED);
        return readHost("OUT/" + name + ".wav");
    }

    ScopedEnv gain{"ORVENTA_GAIN", nullptr};
    ScopedEnv log{"ORVENTA_PLAYER_LOG", nullptr};
};

TEST_F(SoundTest, ThePeakMovesAsTheGainSays) {
    std::string smf = smfWith({{0, 60, 0, 96}, {0, 64, 0, 96}});
    int plain = summaryOf(render("PLAIN", smf)).peak;
    ScopedEnv quarter("ORVENTA_GAIN", "0.2");
    int quiet = summaryOf(render("QUIET", smf)).peak;
    EXPECT_GT(quiet, 300);
    EXPECT_NEAR(static_cast<double>(plain) / quiet, GAIN_DEFAULT / 0.2, 0.3);
    for (const char* bad : {"loud", "-1", "11", "0.5x"}) {
        SCOPED_TRACE(bad);
        ScopedEnv wrong("ORVENTA_GAIN", bad);
        EXPECT_EQ(runPlayer("PELUXV3.EXE", {"/E", "PLAIN.MID"}), NO_OUTPUT);
    }
}

TEST_F(SoundTest, AChordRingsOutAsFluidSynthRendersItAndTheSongEndsSoonAfter) {
    if (std::system("command -v fluidsynth >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "fluidsynth is not installed";
    }
    // A piano chord of a quarter note, and the same with a long reverb.
    for (const bool reverb : {false, true}) {
        SCOPED_TRACE(reverb ? "reverb" : "dry");
        std::vector<Control> controls;
        if (reverb) {
            controls.push_back({0, 91, 127, 0});
        }
        std::string smf =
            smfWith({{0, 60, 0, 96}, {0, 64, 0, 96}, {0, 67, 0, 96}}, "Chord", 500000, 4, controls);
        std::vector<int16_t> ours = samplesOf(render("CHORD", smf));
        std::string command = "fluidsynth -ni -q -r 44100 -F " + host("theirs.wav") + " " +
                              soundFontPath() + " " + host("CHORD.MID") + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::vector<int16_t> theirs = samplesOf(readHost("theirs.wav"));
        double ourLast = lastAudibleSeconds(ours);
        EXPECT_NEAR(ourLast, lastAudibleSeconds(theirs), 0.25);
        EXPECT_LT(static_cast<double>(ours.size() / 2) / SAMPLE_RATE, ourLast + 0.1);
    }
}

TEST_F(SoundTest, ARepeatKeepsTheControllersAsTheSongLeftThem) {
    // A note, then the channel's volume at 0, then a note nobody hears; two
    // seconds a pass. The second pass starts at the volume the first left.
    std::string smf =
        smfWith({{0, 60, 0, 96}, {0, 67, 300, 84}}, "Fade", 500000, 4, {{0, 7, 0, 192}});
    std::vector<int16_t> twice = samplesOf(render("FADE", smf, {"/E", "/L2", "/RL0"}));
    EXPECT_GT(peakBetween(twice, 0, 0.5), 1000);
    EXPECT_LT(peakBetween(twice, 2.05, 3.0), 30);
}

TEST_F(SoundTest, ADriverThatDoesNotOpenLeavesOneLineAndNoLibraryText) {
    makeFile("TUNE.MID", smfWith({{0, 60, 0, 96}}));
    ScopedEnv alsa("ORVENTA_AUDIO", "alsa");
    ScopedEnv logTo("ORVENTA_PLAYER_LOG", host("player.log").c_str());
    ::testing::internal::CaptureStderr();
    int code = runPlayer("PELUXV3.EXE", {"/E", "TUNE.MID"});
    std::string said = ::testing::internal::GetCapturedStderr();
    if (code == PLAYED) {
        GTEST_SKIP() << "this machine has a sound card ALSA opens";
    }
    EXPECT_EQ(code, NO_OUTPUT);
    EXPECT_EQ(said, "orventa: A:\\TUNE.MID: no audio output opened (tried alsa): set "
                    "ORVENTA_AUDIO=NAME or NAME:DEVICE for another driver or device, null to "
                    "play without sound, or wav:DIR to write WAV files\n");
    EXPECT_NE(readHost("orventa-synth.log").find("fluidsynth error"), std::string::npos);
    {
        ScopedEnv missing("ORVENTA_AUDIO", "coreaudio");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runPlayer("PELUXV3.EXE", {"/E", "TUNE.MID"}), NO_OUTPUT);
        said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind("orventa: A:\\TUNE.MID: ORVENTA_AUDIO names coreaudio, which is no "
                             "audio driver of this FluidSynth (it has ",
                             0),
                  0u)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    }
}

// Pause and seek as the screen's keys ask them, on a song rendered in
// steps: the time stops, a seek moves it, and every note the synthesizer
// got is ended when the sound stops.
TEST_F(SoundTest, PauseAndSeekStopTheTimeMoveItAndLeaveNoNoteOn) {
    // A note of 20 s, and one from 15 s to 17 s; 96 ticks a half second.
    std::string smf = smfWith({{0, 60, 0, 96 * 40}, {0, 64, 96 * 30, 96 * 4}});
    std::optional<SmfInfo> info = readSmf(smf);
    ASSERT_TRUE(info);
    Synthesizer synthesizer;
    SongPlayback playback(synthesizer);
    std::string errorText;
    ASSERT_EQ(playback.open(soundFontPath(), smf, *info, parsePlayerSwitches({"/E"}), GAIN_DEFAULT,
                            errorText),
              0)
        << errorText;
    playback.startRendering();
    int16_t block[1024];
    auto play = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * SAMPLE_RATE / 512); ++i) {
            playback.render(block, 512);
        }
    };
    auto notesOn = [&] {
        std::map<std::pair<int, int>, bool> on;
        for (const SentNote& note : playback.report().notesSent) {
            on[{note.channel, note.key}] = note.on;
        }
        return std::count_if(on.begin(), on.end(), [](const auto& key) { return key.second; });
    };
    play(2);
    EXPECT_NEAR(playback.elapsedSeconds(), 2, 0.1);
    EXPECT_EQ(notesOn(), 1);

    playback.setPaused(true);
    play(0.1);
    double pausedAt = playback.elapsedSeconds();
    EXPECT_TRUE(playback.paused());
    EXPECT_EQ(notesOn(), 0);
    play(3);
    EXPECT_EQ(playback.elapsedSeconds(), pausedAt);
    EXPECT_FALSE(playback.songEnded());
    EXPECT_LT(summaryOf(std::string(44, '\0').replace(0, 4, "RIFF") +
                        std::string(reinterpret_cast<const char*>(block), sizeof block))
                  .peak,
              10);

    playback.setPaused(false);
    play(1);
    EXPECT_NEAR(playback.elapsedSeconds(), pausedAt + 1, 0.1);
    double before = playback.elapsedSeconds();
    playback.seekBy(10);
    play(0.05);
    EXPECT_NEAR(playback.elapsedSeconds(), before + 10, 0.1);
    std::size_t sentBeforeSecond = playback.report().notesSent.size();
    play(2.5);
    std::vector<SentNote> sent = playback.report().notesSent;
    ASSERT_GT(sent.size(), sentBeforeSecond);
    EXPECT_EQ(sent[sentBeforeSecond].key, 64);
    EXPECT_TRUE(sent[sentBeforeSecond].on);
    EXPECT_GE(sent[sentBeforeSecond].tick, 96u * 30);

    playback.seekBy(-100);
    play(0.05);
    EXPECT_LT(playback.elapsedSeconds(), 0.1);
    EXPECT_EQ(notesOn(), 1); // the long note again, from its start
    playback.seekBy(100);
    play(0.05);
    EXPECT_NEAR(playback.elapsedSeconds(), playback.totalSeconds(), 0.1);
    play(6);
    EXPECT_TRUE(playback.rungOut());
    EXPECT_EQ(notesOn(), 0);
}

} // namespace
} // namespace orventa::player
