// The player on the real synthesizer, rendering to WAV files: a song sounds,
// the switches change what is sent to the synthesizer, and the exit codes
// tell the batch what happened.
#include "platform/dos/dos_fixture.h"
#include "player/player.h"
#include "player/synth_playback.h"
#include "rendered_report.h"
#include "smf_builder.h"
#include "wav_summary.h"

#include <cstdlib>

namespace orventa::player {
namespace {

using dos::testing::DosFixture;
using dos::testing::ScopedEnv;
using testing::renderedReport;
using testing::smfWith;
using testing::summaryOf;
using testing::WavSummary;

// Each test starts in A:\MUSIC with TUNE.MID there and an OUT directory for the WAV files. Tests
// either run the whole player and measure the WAV, or use renderedReport to count what was sent.
class RenderingTest : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        // A skip in SetUp also keeps the test body from running, so the tests can count on a sound
        // font.
        if (soundFontPath().empty()) {
            GTEST_SKIP() << "no sound font installed";
        }
        makeDir("OUT");
        // Three quarter notes end to end, 3 * 96 = 288 ticks, last 1.5 seconds at 120 bpm, all on
        // the first channel.
        makeFile("MUSIC/TUNE.MID", smfWith({{0, 60, 0, 96}, {0, 64, 96, 96}, {0, 67, 192, 96}}));
        ASSERT_EQ(dos::changeDirectory("A:\\MUSIC"), 0);
    }

    // Plays A:\MUSIC\TUNE.MID with the switches; the WAV it wrote.
    WavSummary play(std::vector<std::string> args, int expectedCode = PLAYED) {
        // Without this, a run that wrote nothing would be measured by the WAV of the run before.
        std::filesystem::remove(host("OUT/TUNE.wav"));
        args.push_back("TUNE.MID");
        EXPECT_EQ(runPlayer("PELUXV3.EXE", args), expectedCode);
        return summaryOf(readHost("OUT/TUNE.wav"));
    }

    ScopedEnv audio{"ORVENTA_AUDIO", "none"};
    ScopedEnv log{"ORVENTA_PLAYER_LOG", nullptr};
};

TEST_F(RenderingTest, ASongSoundsAndTheSwitchesChangeIt) {
    ScopedEnv out("ORVENTA_AUDIO", ("wav:" + host("OUT")).c_str());
    WavSummary plain = play({"/E"});
    EXPECT_GT(plain.peak, 1000);
    // Three quarter notes at 120 bpm, then the sound dies away.
    EXPECT_GT(plain.frames, SAMPLE_RATE * 3 / 2);

    // The tune uses just the first channel, so muting it with /M1 or mapping it to 0 leaves
    // nothing to hear.
    EXPECT_LT(play({"/E", "/M1"}).peak, 10);
    EXPECT_LT(play({"/E", "/#0"}).peak, 10);
    EXPECT_GT(play({"/E", "/#2"}).peak, 1000); // moved to channel 2, still heard
    // A full reverb rings on after the notes; none stops with them.
    EXPECT_GT(play({"/E", "/RM1", "/RL7", "/RT7"}).frames, play({"/E", "/RL0"}).frames);
    WavSummary faster = play({"/E", "/T100"});
    EXPECT_GT(faster.peak, 1000);
    // The faster run has to be more than half a second shorter, so a small change in the dying
    // sound cannot pass for a new tempo.
    EXPECT_LT(faster.frames + SAMPLE_RATE / 2, plain.frames);
}

// The key sent is the song's key plus the switch's value: 60 + 12 = 72 and 60 - 14 = 46. Key 36 on
// the rhythm channel stays, since there a key picks a drum and not a pitch.
TEST_F(RenderingTest, TransposeMovesEveryNoteButTheRhythmChannel) {
    std::string smf = smfWith({{0, 60, 0, 96}});
    EXPECT_EQ(renderedReport(smf, {}).firstNoteKey, 60);
    EXPECT_EQ(renderedReport(smf, {"/KT12"}).firstNoteKey, 72);
    EXPECT_EQ(renderedReport(smf, {"/KT-14"}).firstNoteKey, 46);
    std::string drums = smfWith({{RHYTHM_CHANNEL, 36, 0, 96}});
    EXPECT_EQ(renderedReport(drums, {"/KT12"}).firstNoteKey, 36);
    // The map decides which channel is the rhythm channel.
    PlaybackReport mapped = renderedReport(smf, {"/KT12", "/#A"});
    // The song's own channel is the first, yet its key stays 60: the channel after mapping decides
    // whether to transpose. Going by the channel before mapping would give 72.
    EXPECT_EQ(mapped.firstNoteChannel, RHYTHM_CHANNEL);
    EXPECT_EQ(mapped.firstNoteKey, 60);
}

// A bar is 4 * 96 = 384 ticks, so the note at tick 768 opens bar 3. notesByChannel counts from 0
// and by the channel after mapping.
TEST_F(RenderingTest, MaskMapAndFastForwardDecideWhichNotesSound) {
    // Channel 1 in bar 1, channel 2 in bar 3 (96 ticks a quarter, 4/4).
    std::string smf = smfWith({{0, 60, 0, 96}, {1, 64, 768, 96}});
    PlaybackReport both = renderedReport(smf, {});
    EXPECT_EQ(both.notesByChannel[0], 1u);
    EXPECT_EQ(both.notesByChannel[1], 1u);
    PlaybackReport muted = renderedReport(smf, {"/M2"});
    EXPECT_EQ(muted.notesByChannel[1], 0u);
    // The place in the map is the song's channel and the digit is where it goes: the first channel
    // to 2, the second to 1. The first note therefore arrives at index 1.
    PlaybackReport swapped = renderedReport(smf, {"/#21"});
    EXPECT_EQ(swapped.firstNoteChannel, 1);
    EXPECT_EQ(swapped.notesByChannel[0], 1u);
    // Starting at bar 3 leaves out the note of bar 1 altogether, so the first note sent is key 64.
    PlaybackReport fromBar3 = renderedReport(smf, {"/Z3"});
    EXPECT_EQ(fromBar3.firstNoteKey, 64);
    EXPECT_EQ(fromBar3.notesByChannel[0], 0u);
    PlaybackReport twice = renderedReport(smf, {"/L2"});
    EXPECT_EQ(twice.notesByChannel[0], 2u);
}

TEST_F(RenderingTest, TheSilentOutputPlaysInRealTimeAndWritesNothing) {
    ScopedEnv null("ORVENTA_AUDIO", "null");
    // One tick of 96 at 120 bpm is about 5 milliseconds, which keeps a run in real time short.
    makeFile("MUSIC/BLIP.MID", smfWith({{0, 60, 0, 1}}));
    EXPECT_EQ(runPlayer("PELUXV3.EXE", {"/E", "BLIP.MID"}), PLAYED);
    EXPECT_FALSE(hostExists("OUT/BLIP.wav"));
}

TEST_F(RenderingTest, ExitCodesAndTheLog) {
    ScopedEnv out("ORVENTA_AUDIO", ("wav:" + host("OUT")).c_str());
    ScopedEnv logTo("ORVENTA_PLAYER_LOG", host("player.log").c_str());
    // The 128 bytes before the MIDI data must not keep the song from playing.
    makeFile("MUSIC/BLOCK.STD", std::string(128, '\0') + smfWith({{0, 60, 0, 96}}));
    // The signature alone, with no header after it: recognised or not, there is no song to
    // convert.
    makeFile("MUSIC/SONG.RCP", "RCM-PC98V2.0(C)COME ON MUSIC\r\n");
    makeFile("MUSIC/FAKE.MID", "not midi");
    EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "/KT2", "/I31", "BLOCK.STD"}), PLAYED);
    EXPECT_GT(summaryOf(readHost("OUT/BLOCK.wav")).peak, 300);
    EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "SONG.RCP"}), NOT_PLAYABLE);
    EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "FAKE.MID"}), NOT_PLAYABLE);
    EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "GONE.MID"}), NOT_PLAYABLE);
    {
        ScopedEnv bad("ORVENTA_AUDIO", "speakers");
        EXPECT_EQ(runPlayer("PELUXV4.EXE", {"TUNE.MID"}), NO_OUTPUT);
    }
    {
        // The output is valid here, so the missing font alone leads to NO_OUTPUT.
        ScopedEnv font("ORVENTA_SOUNDFONT", host("none.sf2").c_str());
        EXPECT_EQ(runPlayer("PELUXV4.EXE", {"TUNE.MID"}), NO_OUTPUT);
    }
    {
        ScopedEnv none("ORVENTA_AUDIO", "none");
        // The same missing file was NOT_PLAYABLE above; with the output "none" the run still
        // reports PLAYED.
        EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "/MAG", "GONE.MID"}), PLAYED);
    }
    // Failed runs are logged too, in order. The last column lacks the /I31 that the column before
    // it shows, and both are empty when no switch was given.
    EXPECT_EQ(readHost("player.log"), "0\tA:\\MUSIC\\BLOCK.STD\t/E /KT2 /I31\t/E /KT2\n"
                                      "1\tA:\\MUSIC\\SONG.RCP\t/E\t/E\n"
                                      "1\tA:\\MUSIC\\FAKE.MID\t/E\t/E\n"
                                      "1\tA:\\MUSIC\\GONE.MID\t/E\t/E\n"
                                      "3\tA:\\MUSIC\\TUNE.MID\t\t\n"
                                      "3\tA:\\MUSIC\\TUNE.MID\t\t\n"
                                      "0\tA:\\MUSIC\\GONE.MID\t/E /MAG\t/E /MAG\n");
}

} // namespace
} // namespace orventa::player
