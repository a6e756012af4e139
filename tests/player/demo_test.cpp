// The demo collection that `make run` lists: the song under the cursor at the
// start plays, the Recomposer songs (one of each version) are real ones with
// a rhythm part, and a format the player cannot play says so.
#include "convert/song_conversion.h"
#include "platform/dos/dos_fixture.h"
#include "player/player.h"
#include "rendered_report.h"
#include "wav_summary.h"

#include <cstdlib>
#include <set>

namespace orventa::player {
namespace {

using dos::testing::DosFixture;
using dos::testing::ScopedEnv;
using testing::renderedReport;
using testing::summaryOf;

// Every test gets a demo collection made anew in its own temporary drive, so no test sees files
// that another one left.
class DemoTest : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        makeDir("OUT");
        makeDir("TMP");
        // The quotes keep a host path with spaces as one argument of the shell command.
        std::string command = std::string(MAKE_DEMO) + " '" + host("DEMO") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Has to come after the command that makes DEMO. From here on a song can be named to the
        // player without its directory.
        ASSERT_EQ(dos::changeDirectory("A:\\DEMO"), 0);
        // Checked last, so that a demo that cannot be made fails the test even on a machine
        // without a sound font. A skip in SetUp also keeps the test body from running.
        if (soundFontPath().empty()) {
            GTEST_SKIP() << "no sound font installed";
        }
    }

    ScopedEnv tmp{"TMP", nullptr};
    ScopedEnv log{"ORVENTA_PLAYER_LOG", nullptr};
};

TEST_F(DemoTest, EveryPlayableSongSoundsAndTheOthersSaySo) {
    ScopedEnv tmpHere("TMP", host("TMP").c_str());
    // The player writes its sound as WAV files into OUT instead of playing it, so the result can
    // be measured.
    ScopedEnv out("ORVENTA_AUDIO", ("wav:" + host("OUT")).c_str());
    struct Case {
        const char* song;
        int code;
    } cases[] = {
        {"AKATOMBO.MID", PLAYED}, // first in load order
        {"MOONLITE.MID", PLAYED},       {"SAKURA.MID", PLAYED},      {"BLOCK.STD", PLAYED},
        {"FURUSATO.MFF", PLAYED},       {"RITTOR.RMF", PLAYED},      {"RECOMP.RCP", PLAYED},
        {"RECOMP3.G36", PLAYED},        {"HELLO.MM2", NOT_PLAYABLE}, {"RCMONE.MCP", PLAYED},
        {"MICRO.MMC", PLAYED},          {"BALLAD.SNG", PLAYED},      {"GEITAS.SEQ", NOT_PLAYABLE},
        {"ESEQDEMO.ESQ", NOT_PLAYABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        ::testing::internal::CaptureStderr();
        // The capture is started and ended once per song, so the text checked below belongs to
        // this song alone.
        EXPECT_EQ(runPlayer("PELUXV3.EXE", {"/E", c.song}), c.code);
        std::string said = ::testing::internal::GetCapturedStderr();
        // The name up to its first dot, with a new ending: AKATOMBO.MID is looked for as
        // OUT/AKATOMBO.wav.
        std::string wav = std::string(c.song).substr(0, std::string(c.song).find('.')) + ".wav";
        if (c.code == PLAYED) {
            EXPECT_GT(summaryOf(readHost("OUT/" + wav)).peak, 300); // not silent
        } else {
            EXPECT_FALSE(said.empty());
        }
    }
}

TEST_F(DemoTest, TheRecomposerSongsHaveAMelodyABassAndARhythmPart) {
    for (const char* song : {"DEMO/RECOMP.RCP", "DEMO/RECOMP3.G36"}) {
        SCOPED_TRACE(song);
        std::string errorText;
        std::optional<std::string> smf = convert::convertToSmf(readHost(song), "", errorText);
        // No value means that the conversion failed; errorText then says why and is shown with the
        // failure.
        ASSERT_TRUE(smf) << errorText;
        std::set<int> channels;
        std::size_t notes = 0;
        for (const SentNote& sent : renderedReport(*smf, {}).notesSent) {
            // Only note-ons count, so a note and its end are not taken for two.
            if (sent.on) {
                channels.insert(sent.channel);
                ++notes;
            }
        }
        // Channels count from 0, so 9 is the rhythm channel, MIDI channel 10. The sets must be
        // equal: a note on a fourth channel fails as surely as a missing part.
        EXPECT_EQ(channels, (std::set<int>{0, 1, 9}));
        EXPECT_GT(notes, 40u); // four bars
    }
}

} // namespace
} // namespace orventa::player
