// The layer in a real terminal: the probe program runs under tmux, and the
// pane shows Japanese text, a frame and reverse video in the right columns,
// keys arrive as PC-9801 key codes, Ctrl-L repaints, a terminal that cannot
// draw a screen is refused, and every way out gives the terminal back.
#include "contract/exit_codes.h"
#include "platform/pc98/glyphs.h"
#include "support/test_support.h"
#include "support/tmux_session.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orventa::pc98 {
namespace {

using test::shellOutput;

// Terminal columns of a UTF-8 text, by the layer's own width table.
int columnsOf(const std::string& utf8) {
    int columns = 0;
    for (size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t c = lead;
        size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (n > 1) {
            c = lead & (0x7F >> n);
            for (size_t k = 1; k < n; ++k) {
                c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            }
        }
        columns += glyphIsWide(c) ? 2 : 1;
        i += n;
    }
    return columns;
}

// A tmux server of the test's own; the probe starts in it with startProbe.
class TmuxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::TmuxSession::available()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        script_ = std::filesystem::temp_directory_path() /
                  ("orventa-pc98-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sh");
    }
    // environment: more NAME=value words for env(1).
    void startProbe(const std::string& environment = "", const std::string& program = "") {
        terminal.start(script_, std::filesystem::current_path(),
                       "LANG=C.UTF-8 LC_ALL=C.UTF-8 " + environment,
                       program.empty() ? std::string(PC98_TERMINAL_PROBE) : program, 100, 30);
    }
    void TearDown() override {
        terminal.stop();
        if (!script_.empty()) {
            std::filesystem::remove(script_);
        }
    }
    std::string tmux() const { return terminal.tmux(); }
    std::string pane(const char* flags = "") { return terminal.pane(flags); }
    std::vector<std::string> paneLines(const char* flags = "") {
        std::vector<std::string> lines;
        std::string text = pane(flags);
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            end = end == std::string::npos ? text.size() : end;
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        lines.resize(30);
        return lines;
    }
    bool waitFor(int seconds, const std::string& text, bool present = true) {
        return terminal.waitFor(text, seconds, present);
    }
    void sendKeys(const std::string& keys) { terminal.sendKeys(keys); }
    // Sends the probe (the child of the pane's shell) a signal by number.
    void signalProbe(int sig) {
        shellOutput("kill -" + std::to_string(sig) + " $(ps -o pid= --ppid $(" + tmux() +
                    " display-message -p '#{pane_pid}'))");
    }
    std::string paneTty() {
        std::string tty = shellOutput(tmux() + " display-message -p '#{pane_tty}'");
        tty.erase(tty.find_last_not_of('\n') + 1);
        return tty;
    }

    test::TmuxSession terminal{"orventa-pc98"};
    std::filesystem::path script_;
};

class TerminalTest : public TmuxTest {
  protected:
    void SetUp() override {
        TmuxTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        startProbe();
        ASSERT_TRUE(waitFor(5, "frame")) << pane();
    }
};

TEST_F(TerminalTest, TextFrameAndReverseVideoSitInTheirColumns) {
    std::vector<std::string> lines = paneLines();
    const std::string& title = lines[1];
    ASSERT_EQ(title.find("日本語のタイトル"), 4u);
    size_t kana = title.find("ﾊﾝｶｸ│end");
    ASSERT_NE(kana, std::string::npos);
    EXPECT_EQ(columnsOf(title.substr(0, kana)), 29);
    EXPECT_EQ(lines[3].find("┌───"), 9u);
    EXPECT_EQ(columnsOf(lines[3]), 30);
    EXPECT_EQ(lines[4].find("│ frame"), 9u);
    EXPECT_EQ(lines[6].find("└───"), 9u);
    EXPECT_EQ(lines[10].find("♭ ♯ |"), 4u);

    // White reverse is the terminal's reverse of its own colours, from the
    // first column on; white text is in its default foreground.
    std::vector<std::string> styled = paneLines("-e");
    size_t text = styled[8].find("反転 REVERSE");
    ASSERT_NE(text, std::string::npos);
    EXPECT_NE(styled[8].substr(0, text).find("\x1b[7m"), std::string::npos) << styled[8];
    EXPECT_EQ(styled[8].substr(0, text).find("\x1b[30m"), std::string::npos) << styled[8];
    EXPECT_EQ(styled[1].find("\x1b[7m"), std::string::npos);
    EXPECT_EQ(styled[1].find("\x1b[37m"), std::string::npos);
}

TEST_F(TerminalTest, KeysArriveAsPc98KeyCodes) {
    const std::pair<const char*, const char*> keys[] = {
        {"PageUp", "key 3600"}, {"NPage", "key 3700"},   {"F11", "key 3F00"},
        {"End", "key 3F00"},    {"F12", "key 3500"},     {"Home", "key 3E00"},
        {"Up", "key 3A00"},     {"BSpace", "key 0E08"},  {"+", "key 262B"},
        {"q", "key 1071"},      {"F10", "key 6B00"},     {"KP-", "key 402D"},
        {"KP+", "key 492B"},    {"KPEnter", "key 1C0D"},
    };
    for (const auto& [name, shown] : keys) {
        SCOPED_TRACE(name);
        sendKeys(std::string("'") + name + "'");
        EXPECT_TRUE(waitFor(3, shown)) << pane();
        sendKeys("Tab");
        EXPECT_TRUE(waitFor(3, "key 0F09")) << pane();
    }
}

// A terminal sends Alt+Y as ESC y in one write: dropped whole, where ESC
// then Y would open a quit question and answer it.
TEST_F(TerminalTest, AltChordsAreDroppedWhileEscapeAndSequencesStillCount) {
    sendKeys("Tab");
    ASSERT_TRUE(waitFor(3, "key 0F09 (1)")) << pane();
    sendKeys("M-y");
    sendKeys("M-[");
    // ncurses waits briefly for the rest of what starts like a sequence.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sendKeys("Up");
    EXPECT_TRUE(waitFor(3, "key 3A00 (2)")) << pane();
    sendKeys("KP-");
    EXPECT_TRUE(waitFor(3, "key 402D (3)")) << pane();

    // Typed as two keys, ESC and Y arrive in two reads and both count.
    sendKeys("F1");
    sendKeys("M-y");
    sendKeys("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sendKeys("y");
    sendKeys("M-Y");
    sendKeys("a");
    sendKeys("Enter");
    ASSERT_TRUE(waitFor(3, "bytes")) << pane();
    std::string bytes = paneLines()[20];
    EXPECT_EQ(bytes.substr(0, bytes.find_last_not_of(' ') + 1), "bytes 1B 79 61");
    EXPECT_EQ(pane().find("ended"), std::string::npos) << pane();
}

TEST_F(TerminalTest, TypedJapaneseReachesTheConsoleAsShiftJis) {
    sendKeys("F1");
    sendKeys("-H ff"); // a byte that is no UTF-8 must not stop the keyboard
    sendKeys("-l '日a'");
    sendKeys("Enter");
    EXPECT_TRUE(waitFor(3, "bytes 93 FA 61")) << pane();
}

// A character with no Shift-JIS form gives the bell and no byte.
TEST_F(TerminalTest, TypedCharacterWithoutShiftJisRingsTheBell) {
    EXPECT_EQ(shellOutput(tmux() + " display-message -p '#{window_bell_flag}'"), "0\n");
    sendKeys("F1");
    sendKeys("-l '\xF0\x9F\x98\x80"
             "a'"); // U+1F600, then a
    sendKeys("Enter");
    EXPECT_TRUE(waitFor(3, "bytes 61")) << pane();
    EXPECT_EQ(shellOutput(tmux() + " display-message -p '#{window_bell_flag}'"), "1\n");
}

TEST_F(TerminalTest, SmallTerminalShowsANoticeKeysStillCountAndTheScreenComesBack) {
    shellOutput(tmux() + " resize-window -x 70 -y 30");
    EXPECT_TRUE(waitFor(5, "needs a terminal of 80 x 24 (this one is 70 x 30). Enlarge it,"))
        << pane();
    EXPECT_EQ(paneLines()[1], "or press ESC until asked, then Y to quit.");
    EXPECT_EQ(pane().find("frame"), std::string::npos) << pane();
    sendKeys("q");
    shellOutput(tmux() + " resize-window -x 80 -y 25");
    EXPECT_TRUE(waitFor(5, "frame")) << pane();
    EXPECT_EQ(paneLines()[1].find("日本語のタイトル"), 4u);
    EXPECT_NE(pane().find("key 1071"), std::string::npos) << pane();

    // The probe's quit key works unseen, as the notice says the program's does.
    shellOutput(tmux() + " resize-window -x 40 -y 10");
    EXPECT_TRUE(waitFor(5, "press ESC until asked, then Y to quit.")) << pane();
    sendKeys("Escape");
    EXPECT_TRUE(waitFor(5, "ended 0, terminal modes same")) << pane();
}

TEST_F(TerminalTest, AScreenPresentedWithoutKeyReadsComesBackWhenTheTerminalGrows) {
    sendKeys("F2");
    ASSERT_TRUE(waitFor(5, "tick")) << pane();
    shellOutput(tmux() + " resize-window -x 70 -y 30");
    EXPECT_TRUE(waitFor(5, "needs a terminal of 80 x 24")) << pane();
    shellOutput(tmux() + " resize-window -x 80 -y 25");
    EXPECT_TRUE(waitFor(5, "frame")) << pane();
    EXPECT_TRUE(waitFor(5, "tick")) << pane();
    sendKeys("Escape");
    EXPECT_TRUE(waitFor(5, "ended 0, terminal modes same")) << pane();
}

TEST_F(TerminalTest, CtrlLRepaintsWhatOthersWroteOverAndIsNoKey) {
    sendKeys("Tab");
    ASSERT_TRUE(waitFor(3, "key 0F09")) << pane();
    shellOutput("printf '\\033[15;3HGARBAGE\\033[5;14HXX' > " + paneTty());
    ASSERT_TRUE(waitFor(3, "GARBAGE")) << pane();
    sendKeys("C-l");
    EXPECT_TRUE(waitFor(3, "GARBAGE", false)) << pane();
    std::vector<std::string> lines = paneLines();
    EXPECT_EQ(lines[4].find("│ frame"), 9u) << lines[4];
    EXPECT_EQ(lines[19].find("key 0F09"), 0u) << lines[19];
}

TEST_F(TerminalTest, EscapeAndTerminateBothGiveTheTerminalBack) {
    sendKeys("Escape");
    EXPECT_TRUE(waitFor(5, "ended 0, terminal modes same")) << pane();
    EXPECT_EQ(pane().find("frame"), std::string::npos) << pane();

    shellOutput(tmux() + " respawn-pane -k");
    ASSERT_TRUE(waitFor(5, "frame")) << pane();
    signalProbe(SIGTERM);
    EXPECT_TRUE(waitFor(5, "ended 143, terminal modes same")) << pane();
    EXPECT_EQ(pane().find("frame"), std::string::npos) << pane();
}

// Each signal whose default action ends the program, sent from outside: the
// modes, the screen and the cursor come back, then the signal ends it.
TEST_F(TerminalTest, EverySignalThatEndsTheProgramGivesTheTerminalBack) {
    const int signals[] = {SIGUSR1,   SIGUSR2,   SIGALRM, SIGPIPE,  SIGXCPU,
                           SIGXFSZ,   SIGVTALRM, SIGPROF, SIGSYS,   SIGTRAP,
                           SIGSTKFLT, SIGPWR,    SIGIO,   SIGRTMIN, SIGRTMAX};
    bool first = true;
    for (int sig : signals) {
        SCOPED_TRACE(sig);
        if (!first) {
            shellOutput(tmux() + " respawn-pane -k");
            ASSERT_TRUE(waitFor(5, "frame")) << pane();
        }
        first = false;
        signalProbe(sig);
        EXPECT_TRUE(
            waitFor(5, "ended " + std::to_string(exitValueOfSignal(sig)) + ", terminal modes same"))
            << pane();
        EXPECT_EQ(pane().find("frame"), std::string::npos) << pane();
    }
}

// The shell that takes over during a stop sets its own modes and writes on
// the screen; after SIGCONT keys come unechoed without RETURN again and the
// whole screen is drawn anew.
TEST_F(TerminalTest, AStopFromOutsideThenContinueTakesTheTerminalBack) {
    signalProbe(SIGSTOP);
    std::string tty = paneTty();
    shellOutput("stty -F " + tty + " sane");
    shellOutput("printf '\\033[?1049l\\033[?25h\\033[HGARBAGE' > " + tty);
    ASSERT_TRUE(waitFor(3, "GARBAGE")) << pane();
    signalProbe(SIGCONT);
    EXPECT_TRUE(waitFor(3, "GARBAGE", false)) << pane();
    EXPECT_EQ(paneLines()[4].find("│ frame"), 9u) << pane();
    sendKeys("Down");
    EXPECT_TRUE(waitFor(3, "key 3D00 (1)")) << pane();
    EXPECT_EQ(pane().find("^[OB"), std::string::npos) << pane();
    sendKeys("Escape");
    EXPECT_TRUE(waitFor(5, "ended 0, terminal modes same")) << pane();
}

// With the hang-up signal ignored, the layer sees the terminal go away as the
// end of its input: it cleans up and ends with a code no caller takes for a
// play.
TEST_F(TmuxTest, ALostTerminalEndsTheProgramWithItsOwnCode) {
    const std::filesystem::path status = script_.string() + ".status";
    const std::filesystem::path wrapper = script_.string() + ".lost";
    std::ofstream(wrapper) << "trap '' HUP\n\"$1\"\necho $? > " << status.string() << "\n";
    startProbe("", "sh " + wrapper.string() + " " + PC98_TERMINAL_PROBE);
    ASSERT_TRUE(waitFor(5, "frame")) << pane();
    shellOutput(tmux() + " kill-server");
    std::string code;
    for (int i = 0; i < 100 && code.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream(status) >> code;
    }
    EXPECT_EQ(code, std::to_string(exitValue(ExitCode::TerminalGone)));
    std::filesystem::remove(status);
    std::filesystem::remove(wrapper);
}

TEST_F(TmuxTest, TerminalThatCannotPlaceTheCursorIsRefusedAndLeftAsItWas) {
    startProbe("TERM=dumb");
    EXPECT_TRUE(waitFor(5, "ended 2, terminal modes same")) << pane();
    // -J: the message is longer than the pane is wide.
    EXPECT_NE(pane("-J").find("orventa: the terminal type dumb cannot draw a full screen (it lacks "
                              "cup and clear); run it with TERM=xterm-256color"),
              std::string::npos)
        << pane();
    EXPECT_EQ(pane().find("frame"), std::string::npos) << pane();
}

} // namespace
} // namespace orventa::pc98
