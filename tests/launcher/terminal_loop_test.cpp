// The whole loop as a user has it: the launcher and the real orventa-core in a
// real terminal under tmux. Repeat mode plays the list again until ESC in the
// player, in both play forms, and the list comes back; a shuffled list goes
// through the shuffle pass before it plays; what a play had to say stays on
// the terminal until a key.
#include "launcher_fixture.h"
#include "player/smf_builder.h"
#include "support/tmux_session.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

namespace orventa::launcher {
namespace {

using namespace testing;

constexpr const char* LIST_TITLE = "Pelux Utility REVIVIV  Ver.3.2";

class TerminalLoopTest : public LauncherFixture {
  protected:
    bool realCore() const override { return true; }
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

    void writeSong(const std::string& name, uint32_t ticks) {
        std::ofstream(root / "drive" / (name + ".MID"), std::ios::binary)
            << player::testing::smfWith({{0, 60, 0, ticks}}, "Song " + name);
    }
    void start(const std::string& audio) {
        terminal.start(root / "run.sh", root / "drive",
                       "-u TMP -u TEMP LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC0 TERM=xterm-256color"
                       " ORVENTA_DRIVES=A=" +
                           (root / "drive").string() + " ORVENTA_AUDIO=" + audio +
                           " ORVENTA_PLAYER_LOG=" + (root / "player.log").string(),
                       (root / "bin/orventa").string());
    }
    // Polls the player log until it has at least lines lines.
    bool waitForPlayerLog(std::size_t lines) const {
        for (int i = 0; i < 400; ++i) {
            if (playerLog().size() >= lines) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The 8.3 names of the list rows on the pane, top to bottom.
    std::vector<std::string> listedNames() const {
        std::vector<std::string> names;
        for (const std::string& line : linesOf(terminal.pane())) {
            std::size_t bar = line.find("│ ");
            if (bar != std::string::npos && line.find(".MID") != std::string::npos) {
                std::string name = line.substr(bar + 4, 8);
                names.push_back(name.substr(0, name.find(' ')));
            }
        }
        return names;
    }

    test::TmuxSession terminal{"orventa-loop"};
};

TEST_F(TerminalLoopTest, RepeatPlaysTheSongsAgainUntilEscThenTheListIsWhereItWas) {
    // Two seconds each: the second pass of ONE is still playing when ESC comes.
    for (const char* name : {"ONE", "TWO", "THREE"}) {
        writeSong(name, 96 * 4);
    }
    for (const char* modeKeys : {"", "e "}) {
        SCOPED_TRACE(*modeKeys == '\0' ? "play list" : "batch play mode");
        fs::remove(root / "player.log");
        start("null");
        ASSERT_TRUE(terminal.waitFor(LIST_TITLE)) << terminal.pane();
        terminal.sendKeys(std::string("BSpace ") + modeKeys + "Space Down Space Enter");
        ASSERT_TRUE(terminal.waitFor("Song ONE")) << terminal.pane();
        // Both songs played once; ONE starts again.
        ASSERT_TRUE(waitForPlayerLog(2));
        ASSERT_TRUE(terminal.waitFor("Song ONE")) << terminal.pane();
        terminal.sendKeys("Escape");
        ASSERT_TRUE(terminal.waitFor(LIST_TITLE)) << terminal.pane();
        EXPECT_EQ(playerLog(),
                  (std::vector<std::string>{"0\tA:\\ONE.MID\t/E\t/E", "0\tA:\\THREE.MID\t/E\t/E",
                                            "2\tA:\\ONE.MID\t/E\t/E"}));
        std::string screen = terminal.pane();
        EXPECT_NE(screen.find("REP:On"), std::string::npos) << screen;
        // The bar is on the second song: RETURN there plays TWO alone, as the
        // marks did not come back.
        fs::remove(root / "player.log");
        terminal.sendKeys("BSpace Enter");
        ASSERT_TRUE(waitForPlayerLog(1));
        ASSERT_TRUE(terminal.waitFor(LIST_TITLE)) << terminal.pane();
        EXPECT_EQ(playerLog(), (std::vector<std::string>{"0\tA:\\THREE.MID\t/E\t/E"}));
        terminal.sendKeys("Escape");
        ASSERT_TRUE(terminal.waitFor("Yes")) << terminal.pane();
        terminal.sendKeys("y");
        EXPECT_TRUE(terminal.waitFor("ended 0, terminal modes same")) << terminal.pane();
        terminal.stop();
    }
}

TEST_F(TerminalLoopTest, AShuffledListIsShuffledAgainByTheShufflePassBeforeItPlays) {
    const std::vector<std::string> names = {"SA", "SB", "SC", "SD", "SE", "SF",
                                            "SG", "SH", "SI", "SJ", "SK", "SL"};
    for (const std::string& name : names) {
        writeSong(name, 96);
    }
    start("none");
    ASSERT_TRUE(terminal.waitFor(LIST_TITLE)) << terminal.pane();
    terminal.sendKeys("r");
    ASSERT_TRUE(terminal.waitFor("MODE:RAND")) << terminal.pane();
    std::vector<std::string> written = listedNames();
    ASSERT_EQ(written.size(), names.size()) << terminal.pane();
    terminal.sendKeys("+ Enter");
    ASSERT_TRUE(waitForPlayerLog(names.size()));
    ASSERT_TRUE(terminal.waitFor(LIST_TITLE)) << terminal.pane();
    std::vector<std::string> played;
    for (const std::string& line : playerLog()) {
        std::size_t from = line.find("A:\\") + 3;
        played.push_back(line.substr(from, line.find(".MID") - from));
    }
    EXPECT_TRUE(std::is_permutation(played.begin(), played.end(), names.begin(), names.end()));
    // The core wrote the songs in the list's order; the pass put them in
    // another (the same order again comes about once in millions of runs).
    EXPECT_NE(played, written);
}

TEST_F(TerminalLoopTest, ASongThatCannotPlaySaysWhyUntilAKeyBringsTheListBack) {
    std::ofstream(root / "drive/BAD.SNG", std::ios::binary) << std::string(64, '\0');
    start("null");
    ASSERT_TRUE(terminal.waitFor(LIST_TITLE)) << terminal.pane();
    terminal.sendKeys("Enter");
    ASSERT_TRUE(terminal.waitFor("press a key to go back to the list")) << terminal.pane();
    EXPECT_NE(terminal.pane().find(
                  "orventa: A:\\BAD.SNG: not a Ballade song: its first line does not name one"),
              std::string::npos)
        << terminal.pane();
    terminal.sendKeys("x");
    ASSERT_TRUE(terminal.waitFor(LIST_TITLE)) << terminal.pane();
    terminal.sendKeys("Escape");
    ASSERT_TRUE(terminal.waitFor("Yes")) << terminal.pane();
    terminal.sendKeys("y");
    EXPECT_TRUE(terminal.waitFor("ended 0, terminal modes same")) << terminal.pane();
}

// The children of a process, by name.
std::vector<int> childrenNamed(int parent, const std::string& name) {
    std::vector<int> found;
    std::istringstream children(readAll("/proc/" + std::to_string(parent) + "/task/" +
                                        std::to_string(parent) + "/children"));
    for (int child; children >> child;) {
        std::string comm = readAll("/proc/" + std::to_string(child) + "/comm");
        if (comm == name + "\n") {
            found.push_back(child);
        }
    }
    return found;
}

bool goneWithin(int pid, int seconds) {
    for (int i = 0; i < seconds * 20 && kill(pid, 0) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return kill(pid, 0) != 0;
}

// The core loses its launcher to SIGKILL while the list shows: it ends, and
// the terminal is as it was before, off the alternate screen.
TEST_F(TerminalLoopTest, TheCoreEndsAndGivesTheTerminalBackWhenItsLauncherIsKilled) {
    writeSong("ONE", 96);
    start("none");
    ASSERT_TRUE(terminal.waitFor(LIST_TITLE)) << terminal.pane();
    int shell = std::stoi(test::shellOutput(terminal.tmux() + " display-message -p '#{pane_pid}'"));
    std::vector<int> launchers = childrenNamed(shell, "orventa");
    ASSERT_EQ(launchers.size(), 1u);
    std::vector<int> cores = childrenNamed(launchers[0], "orventa-core");
    ASSERT_EQ(cores.size(), 1u);
    kill(launchers[0], SIGKILL);
    EXPECT_TRUE(goneWithin(cores[0], 10)) << "the core outlives its launcher";
    // The shell's report of the kill may land on the alternate screen the
    // core is still leaving, so the screen itself is what is waited for.
    EXPECT_TRUE(test::waitUntil([&] {
        return test::shellOutput(terminal.tmux() + " display-message -p '#{alternate_on}'") ==
               "0\n";
    })) << terminal.pane();
    std::string tty = test::shellOutput(terminal.tmux() + " display-message -p '#{pane_tty}'");
    std::istringstream modeWords(test::shellOutput("stty -a -F " + tty.substr(0, tty.size() - 1)));
    std::set<std::string> modes{std::istream_iterator<std::string>(modeWords), {}};
    for (const char* mode : {"icanon", "echo", "icrnl", "opost"}) {
        EXPECT_TRUE(modes.contains(mode)) << mode;
    }
    EXPECT_EQ(terminal.pane().find(LIST_TITLE), std::string::npos) << terminal.pane();
}

} // namespace
} // namespace orventa::launcher
