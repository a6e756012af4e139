// The player's screen in a real terminal under tmux, with the fake core
// handing over three songs: SPACE goes to the next song, ESC
// stops the list (and a looping batch, at its :FINISH), and the terminal
// modes are as they were at the end.
#include "launcher_fixture.h"
#include "player/smf_builder.h"
#include "support/test_support.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace orventa::launcher {
namespace {

using namespace testing;
using test::shellOutput;

class PlayerTerminalTest : public LauncherFixture {
  protected:
    void SetUp() override {
        LauncherFixture::SetUp();
        if (shellOutput("tmux -V 2>/dev/null").rfind("tmux", 0) != 0) {
            GTEST_SKIP() << "tmux is not installed";
        }
        serverBase = "tmux -L orventa-player-" + std::to_string(::getpid());
        server = serverBase;
    }
    void TearDown() override {
        if (!server.empty()) {
            shellOutput(server + " kill-server 2>/dev/null");
        }
        LauncherFixture::TearDown();
    }

    void start() {
        std::ofstream(root / "run.sh")
            << "before=$(stty -g)\n"
               "\"$@\"\n"
               "status=$?\n"
               "[ \"$(stty -g)\" = \"$before\" ] && m=same || m=changed\n"
               "echo \"ended $status, terminal modes $m\"\n"
               "exec sleep 60\n";
        shellOutput(
            server + " -f /dev/null new-session -d -x 80 -y 25 'cd " + (root / "drive").string() +
            " && env -u TMP -u TEMP LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color"
            " ORVENTA_DRIVES=A=" +
            (root / "drive").string() + " FAKE_CORE_DIR=" + (root / "core").string() +
            " ORVENTA_AUDIO=null ORVENTA_PLAYER_LOG=" + (root / "player.log").string() + " sh " +
            (root / "run.sh").string() + " " + (root / "bin/orventa").string() + "'");
    }
    // Generous: under a loaded test run the sound font alone can take seconds.
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 400; ++i) {
            if (shellOutput(server + " capture-pane -p 2>/dev/null").find(text) !=
                std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string serverBase;
    std::string server;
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
    int serverCount = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A server of its own for each case: a killed server may still hold
        // its socket while the next one starts.
        server = serverBase + "-" + std::to_string(++serverCount);
        fs::remove(root / "core/log");
        fs::remove(root / "player.log");
        setRuns({c.run1});
        start();
        ASSERT_TRUE(waitFor("Song ONE"));
        EXPECT_TRUE(waitFor("/I31 (not applied here)"));
        shellOutput(server + " send-keys Space");
        ASSERT_TRUE(waitFor("Song TWO"));
        shellOutput(server + " send-keys Escape");
        ASSERT_TRUE(waitFor("ended 0, terminal modes same"));
        shellOutput(server + " kill-server 2>/dev/null");
        std::vector<std::string> player = playerLog();
        ASSERT_EQ(player.size(), 2u);
        EXPECT_EQ(player[0], "0\tA:\\MUSIC\\ONE.MID\t/E /KT2 /I31\t/E /KT2");
        EXPECT_EQ(player[1], "2\tA:\\MUSIC\\TWO.MID\t/E\t/E");
        EXPECT_EQ(fieldOf(coreLog(), "args"), (std::vector<std::string>{"", "CUR"}));
    }
}

} // namespace
} // namespace orventa::launcher
