// The player's screen in a real terminal under tmux, with the fake core
// handing over three songs: SPACE goes to the next song, ESC
// stops the list (and a looping batch, at its :FINISH), and the terminal
// modes are as they were at the end.
#include "launcher_fixture.h"
#include "player/smf_builder.h"
#include "support/tmux_session.h"

#include <chrono>
#include <thread>

namespace orventa::launcher {
namespace {

using namespace testing;

// TearDown also runs when SetUp skips, and one test stops the terminal itself before TearDown
// does, so stop() has to bear a session never started and a second call.
class PlayerTerminalTest : public LauncherFixture {
  protected:
    void SetUp() override {
        LauncherFixture::SetUp();
        if (!test::TmuxSession::available()) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }
    void TearDown() override {
        terminal.stop();
        LauncherFixture::TearDown();
    }

    // The program runs at once, so a test writes its songs and calls setRuns first. The UTF-8
    // locale is needed for the Japanese text that the tests look for on the pane, and the null
    // output is named on the screen.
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
    int elapsedShown() const { return elapsedShownIn(terminal.pane()); }
    // Gives up after 400 tries 50 ms apart, at least 20 seconds. It returns at the first value
    // that is high enough, which may already be past atLeast, so a caller that needs an upper
    // bound checks it separately.
    bool waitForElapsed(int atLeast) const {
        for (int i = 0; i < 400; ++i) {
            if (elapsedShown() >= atLeast) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    test::TmuxSession terminal{"orventa-player"};
};

TEST_F(PlayerTerminalTest, SpaceGoesOnEscStopsAndTheTerminalIsGivenBack) {
    // Each song is twenty seconds long: only the keys end them.
    for (const char* name : {"ONE", "TWO", "THREE"}) {
        // 96 ticks last half a second, so 96 * 40 ticks make the twenty seconds.
        std::ofstream(root / "drive/MUSIC" / (std::string(name) + ".MID"), std::ios::binary)
            << player::testing::smfWith({{0, 60, 0, 96 * 40}}, std::string("Song ") + name);
    }
    struct Case {
        const char* label;
        std::string run1;
    };
    // The same three songs in both forms that the core hands over: a play list, and a batch file
    // that goes back to :LOOP until a result of 2 sends it to :FINISH.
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
        // Both logs go, so that the counts and fields checked below belong to this case alone.
        fs::remove(root / "core/log");
        fs::remove(root / "player.log");
        setRuns({c.run1});
        start();
        ASSERT_TRUE(waitFor("Song ONE"));
        EXPECT_TRUE(waitFor("/I31 (not applied here)"));
        terminal.sendKeys("Space");
        ASSERT_TRUE(waitFor("Song TWO"));
        terminal.sendKeys("Escape");
        ASSERT_TRUE(waitFor("ended 0, terminal modes same"));
        terminal.stop();
        std::vector<std::string> player = playerLog();
        // THREE is missing from the log: ESC in the second song ends the whole play, not just that
        // song.
        ASSERT_EQ(player.size(), 2u);
        // The first field is the song's result, 0 after SPACE and 2 after ESC. The last two are
        // the options given and the options applied, which is why /I31 stands only in the first of
        // them.
        EXPECT_EQ(player[0], "0\tA:\\MUSIC\\ONE.MID\t/E /KT2 /I31\t/E /KT2");
        EXPECT_EQ(player[1], "2\tA:\\MUSIC\\TWO.MID\t/E\t/E");
        // The core starts twice, first without arguments and then with CUR. In the batch form CUR
        // comes from the last line of the file; after a play list the launcher has to add it by
        // itself.
        EXPECT_EQ(fieldOf(coreLog(), "args"), (std::vector<std::string>{"", "CUR"}));
    }
}

TEST_F(PlayerTerminalTest, PauseSeekAndVolumeWhileASongPlays) {
    // A minute of one note, then a note that starts at 40 s.
    std::ofstream(root / "drive/MUSIC/LONG.MID", std::ios::binary)
        << player::testing::smfWith({{0, 60, 0, 96 * 120}, {0, 64, 96 * 80, 96 * 4}}, "Song LONG");
    setRuns({"1\nNOREPMODE\nNORANDMODE\n"
             "DR:A:\\MUSIC\\\npeluxv3.exe /E LONG.MID\n"
             "DR:A:\\MUSIC\\\npeluxv3.exe /E LONG.MID\n"
             "DR:A:\\MUSIC\nEND:\n"});
    start();
    ASSERT_TRUE(waitFor("Song LONG"));
    EXPECT_TRUE(waitFor("1/2"));
    EXPECT_TRUE(waitFor("Ｐ：一時停止"));
    EXPECT_TRUE(waitFor("null"));
    ASSERT_TRUE(waitForElapsed(1));

    terminal.sendKeys("p");
    ASSERT_TRUE(waitFor("一時停止中"));
    // The pause lasts 2.5 seconds, longer than the one-second step of the display, so a clock that
    // still ran would show a different number.
    int paused = elapsedShown();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(elapsedShown(), paused);
    terminal.sendKeys("p");
    // With false the wait is turned round: it succeeds once the text has gone from the screen.
    EXPECT_TRUE(terminal.waitFor("一時停止中", 20, false));
    ASSERT_TRUE(waitForElapsed(paused + 1));

    int before = elapsedShown();
    terminal.sendKeys("Right");
    ASSERT_TRUE(waitForElapsed(before + 10));
    // The two seconds above the jump of ten allow for what plays between reading the position and
    // seeing the new one: from 4, anything from 14 to 16 passes.
    EXPECT_LE(elapsedShown(), before + 12);
    terminal.sendKeys("Left Left Left");
    // Three steps back reach past the beginning, and the position must stop there. The song goes
    // on playing meanwhile, so the check allows up to 3 seconds instead of asking for 0.
    for (int i = 0; i < 100 && elapsedShown() > 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_LE(elapsedShown(), 3) << "never before the start";

    // The blank before the number keeps it from matching the tail of a longer one. The steps are
    // not equal: one Up leads from 0.80 to 1.00, while two Downs lead from 1.00 to 0.70.
    EXPECT_TRUE(waitFor(" 0.80"));
    terminal.sendKeys("Up");
    EXPECT_TRUE(waitFor(" 1.00"));
    // The volume set holds for the next song of the play.
    terminal.sendKeys("Space");
    ASSERT_TRUE(waitFor("2/2"));
    EXPECT_TRUE(waitFor(" 1.00"));
    terminal.sendKeys("Down Down");
    EXPECT_TRUE(waitFor(" 0.70"));
    terminal.sendKeys("Escape");
    ASSERT_TRUE(waitFor("ended 0, terminal modes same"));
}

TEST_F(PlayerTerminalTest, TheScreenStaysOnTheAlternateScreenFromSongToSong) {
    for (const char* name : {"ONE", "TWO"}) {
        std::ofstream(root / "drive/MUSIC" / (std::string(name) + ".MID"), std::ios::binary)
            << player::testing::smfWith({{0, 60, 0, 96 * 40}}, std::string("Song ") + name);
    }
    setRuns({"1\nNOREPMODE\nNORANDMODE\n"
             "DR:A:\\MUSIC\\\npeluxv3.exe /E ONE.MID\n"
             "DR:A:\\MUSIC\\\npeluxv3.exe /E TWO.MID\n"
             "DR:A:\\MUSIC\nEND:\n"});
    start();
    const fs::path output = root / "pane.out";
    // The pane's picture shows only the latest state, so the raw output is copied to a file, where
    // a switch of screens between two songs leaves its escape sequence even if it was too short to
    // see.
    test::shellOutput(terminal.tmux() + " pipe-pane -o 'cat >> " + output.string() + "'");
    ASSERT_TRUE(waitFor("Song ONE"));
    terminal.sendKeys("Space");
    ASSERT_TRUE(waitFor("Song TWO"));
    terminal.sendKeys("Escape");
    ASSERT_TRUE(waitFor("ended 0, terminal modes same"));
    std::string sent = readAll(output);
    // xterm's rmcup: the shell's screen comes back once, at the end.
    std::size_t left = sent.find("\x1b[?1049l");
    // The first return to the shell's screen must also be the last, and must come after the second
    // song's title. If the title were missing, find would give npos, the largest value, and the
    // comparison would fail as well.
    ASSERT_NE(left, std::string::npos);
    EXPECT_EQ(sent.find("\x1b[?1049l", left + 1), std::string::npos);
    EXPECT_LT(sent.find("Song TWO"), left);
}

} // namespace
} // namespace orventa::launcher
