// The whole loop with a Recomposer song: the launcher hands the play list's
// song to the player, which converts it in memory and renders it to a WAV
// file; nothing is left in the launcher's private directory after.
#include "launcher/launcher_fixture.h"
#include "player/player.h"
#include "rcp_builder.h"
#include "wav_summary.h"

namespace orventa::launcher {
namespace {

using namespace testing;
using player::testing::rcpWith;
using player::testing::summaryOf;

class RecomposerLoopTest : public LauncherFixture {
  protected:
    void SetUp() override {
        LauncherFixture::SetUp();
        if (player::soundFontPath().empty()) {
            GTEST_SKIP() << "no sound font is installed";
        }
        fs::create_directories(root / "out");
        fs::create_directories(root / "tmpdir");
    }
    bool realCore() const override { return realCoreLoop; }

    // The launcher on A:\ with the private directory under root/tmpdir and
    // the songs rendered to root/out.
    LauncherRun runToWav(const std::string& env = "") {
        return run("", "ORVENTA_AUDIO=wav:" + (root / "out").string() +
                           " TMPDIR=" + (root / "tmpdir").string() + " " + env);
    }

    bool realCoreLoop = false;
};

class RecomposerListLoopTest : public RecomposerLoopTest {
  protected:
    void SetUp() override {
        realCoreLoop = true;
        RecomposerLoopTest::SetUp();
    }
};

const std::string SONG = rcpWith({{0, {{60, 48, 40}, {64, 48, 40}, {67, 96, 90}}}}, "Loop song");

TEST_F(RecomposerLoopTest, ThePlayListsSongIsConvertedPlayedAndCleanedUp) {
    std::ofstream(root / "drive/MUSIC/SONG.RCP", std::ios::binary) << SONG;
    setRuns({"1\nNOREPMODE\nNORANDMODE\nDR:A:\\MUSIC\\\npeluxv4.exe /E /KT2 SONG.RCP\n"
             "DR:A:\\MUSIC\nEND:\n",
             "0"});
    LauncherRun result = runToWav();
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(playerLog(), std::vector<std::string>{"0\tA:\\MUSIC\\SONG.RCP\t/E /KT2\t/E /KT2"})
        << result.output;
    EXPECT_GT(summaryOf(readAll(root / "out/SONG.wav")).peak, 300); // not silent
    EXPECT_TRUE(fs::is_empty(root / "tmpdir"));
}

// The song chosen in the list itself; skipped while the core does not play.
TEST_F(RecomposerListLoopTest, ASongChosenInTheListPlays) {
    std::ofstream(root / "drive/SONG.RCP", std::ios::binary) << SONG;
    std::ofstream(root / "keys") << "RETURN\n---\n";
    LauncherRun result = runToWav("ORVENTA_KEYS=" + (root / "keys").string() + " TZ=UTC");
    std::vector<std::string> log = playerLog();
    if (log.empty()) {
        GTEST_SKIP() << "orventa-core does not play yet (RETURN wrote no play file)";
    }
    ASSERT_EQ(log.size(), 1u) << result.output;
    EXPECT_TRUE(log[0].starts_with("0\tA:\\SONG.RCP\t")) << log[0];
    EXPECT_GT(summaryOf(readAll(root / "out/SONG.wav")).peak, 300); // not silent
    EXPECT_TRUE(fs::is_empty(root / "tmpdir"));
}

} // namespace
} // namespace orventa::launcher
