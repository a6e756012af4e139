// The player's screen in a real terminal under tmux, with the fake core
// handing over three songs: SPACE goes to the next song, ESC
// stops the list (and a looping batch, at its :FINISH), and the terminal
// modes are as they were at the end.
#include "launcher_fixture.h"
#include "player/smf_builder.h"
#include "support/tmux_session.h"

namespace orventa::launcher {
namespace {

using namespace testing;

// Runs the launcher on a real terminal screen instead of through run(), which is headless. The
// test types keys into the tmux session and waits for text on it, then reads the same logs as the
// other launcher tests.
class PlayerTerminalTest : public LauncherFixture {
  protected:
    // The folder is made before the skip, because TearDown runs for a skipped test too and removes
    // it.
    void SetUp() override {
        LauncherFixture::SetUp();
        if (!test::TmuxSession::available()) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }
    // The session goes first, as its processes work inside the folder that the base class then
    // deletes. After a skip, stop() is called without any start().
    void TearDown() override {
        terminal.stop();
        LauncherFixture::TearDown();
    }

    void start() {
        terminal.start(
            root / "run.sh", root / "drive",
            "-u TMP -u TEMP LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color"
            " ORVENTA_DRIVES=A=" +
                (root / "drive").string() + " FAKE_CORE_DIR=" + (root / "core").string() +
                " ORVENTA_AUDIO=null ORVENTA_PLAYER_LOG=" + (root / "player.log").string(),
            (root / "bin/orventa").string());
    }
    bool waitFor(const std::string& text) { return terminal.waitFor(text); }

    test::TmuxSession terminal{"orventa-player"};
};

TEST_F(PlayerTerminalTest, SpaceGoesOnEscStopsAndTheTerminalIsGivenBack) {
    // Each song is twenty seconds long: only the keys end them.
    for (const char* name : {"ONE", "TWO", "THREE"}) {
        std::ofstream(root / "drive/MUSIC" / (std::string(name) + ".MID"), std::ios::binary)
            << player::testing::smfWith({{0, 60, 0, 96 * 40}}, std::string("Song ") + name);
    }
    struct Case {
        const char* label;
        std::string run1;
    };
    const Case cases[] = {
        {"play list", "1\nNOREPMODE\nNORANDMODE\n"
                      "DR:A:\\MUSIC\\\npeluxv3.exe /E /KT2 /I31 ONE.MID\n"
                      "DR:A:\\MUSIC\\\npeluxv3.exe /E TWO.MID\n"
                      "DR:A:\\MUSIC\\\npeluxv3.exe /E THREE.MID\n"
                      "DR:A:\\MUSIC\nEND:\n"},
        {"looping batch", "2\nECHO OFF\n:TTLAutoplay Bat File.\n:LOOP\nA:\ncd A:\\MUSIC\n"
                          "peluxv3.exe /E /KT2 /I31 ONE.MID\nif ERRORLEVEL 2 goto FINISH\n"
                          "peluxv3.exe /E TWO.MID\nif ERRORLEVEL 2 goto FINISH\n"
                          "peluxv3.exe /E THREE.MID\nif ERRORLEVEL 2 goto FINISH\n"
                          "goto LOOP\n:FINISH\nA:\ncd A:\\\norventa.exe CUR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this the second case would find two lines in the log, count itself as run 3,
        // find no run.3 and quit before any song.
        fs::remove(root / "core/log");
        fs::remove(root / "player.log");
        // Only run.1 is written. The core's second start finds no script and exits 0, which ends
        // the launcher with 0.
        setRuns({c.run1});
        start();
        ASSERT_TRUE(waitFor("Song ONE"));
        EXPECT_TRUE(waitFor("/I31 (not applied here)"));
        // SPACE ends ONE with result 0, so the batch's "if ERRORLEVEL 2" falls through to TWO.
        terminal.sendKeys("Space");
        ASSERT_TRUE(waitFor("Song TWO"));
        // ESC ends TWO with result 2, which stops the list or sends the batch to :FINISH. THREE is
        // not called, hence two lines in the player log.
        terminal.sendKeys("Escape");
        ASSERT_TRUE(waitFor("ended 0, terminal modes same"));
        terminal.stop();
        std::vector<std::string> player = playerLog();
        ASSERT_EQ(player.size(), 2u);
        // /I31 is among the options as given but not among those applied, matching the notice on
        // the screen.
        EXPECT_EQ(player[0], "0\tA:\\MUSIC\\ONE.MID\t/E /KT2 /I31\t/E /KT2");
        EXPECT_EQ(player[1], "2\tA:\\MUSIC\\TWO.MID\t/E\t/E");
        EXPECT_EQ(fieldOf(coreLog(), "args"), (std::vector<std::string>{"", "CUR"}));
    }
}

} // namespace
} // namespace orventa::launcher
