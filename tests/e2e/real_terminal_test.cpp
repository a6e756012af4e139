// orventa-core itself in a real terminal: under tmux the pane shows the main
// screen with Japanese titles in their columns and the bar in reverse video,
// and ESC then Y ends the program with code 0 and the terminal as it was.
#include "e2e_harness.h"
#include "support/test_support.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace orventa::e2e {
namespace {

constexpr int64_t NOON_1995_03_01 = 794059200;

using test::shellOutput;

std::string lineOf(const std::string& text, int n) {
    std::istringstream in(text);
    std::string line;
    for (int i = 1; std::getline(in, line); ++i) {
        if (i == n) {
            return line;
        }
    }
    return "";
}

// The attributes in force where text starts in a capture-pane -e, which
// gives them whole at each change: "0;1;4" bold and underline, "0" none.
std::string styleAt(const std::string& styled, const std::string& text) {
    std::string before = styled.substr(0, styled.find(text));
    size_t change = before.rfind("\x1b[0");
    if (change == std::string::npos) {
        return "";
    }
    return before.substr(change + 2, before.find('m', change) - change - 2);
}

class RealTerminal : public E2eTest {
  protected:
    void SetUp() override {
        E2eTest::SetUp();
        if (shellOutput("tmux -V 2>/dev/null").rfind("tmux", 0) != 0) {
            GTEST_SKIP() << "tmux is not installed";
        }
        server_ = "tmux -L orventa-e2e-" + std::to_string(::getpid());
    }
    void TearDown() override {
        if (!server_.empty()) {
            shellOutput(server_ + " kill-server 2>/dev/null");
        }
        E2eTest::TearDown();
    }

    void start(const std::string& term = "xterm-256color") {
        std::ofstream(root / "run.sh")
            << "before=$(stty -g)\n"
               "\"$1\"\n"
               "status=$?\n"
               "[ \"$(stty -g)\" = \"$before\" ] && m=same || m=changed\n"
               "echo \"ended $status, terminal modes $m\"\n"
               "exec sleep 60\n";
        shellOutput(server_ + " -f /dev/null new-session -d -x 100 -y 30 'cd " + root.string() +
                    " && env LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC0 TERM=" + term +
                    " ORVENTA_DRIVES=A=" + root.string() + " sh run.sh " + coreProgram() + "'");
    }
    std::string pane(const std::string& flags = "") {
        return shellOutput(server_ + " capture-pane -p " + flags + " 2>/dev/null");
    }
    // Polls the pane until it shows the text, for at most five seconds.
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            if (pane().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string server_;
};

TEST_F(RealTerminal, ShowsTheListAndQuitsCleanly) {
    writeSmf("SAKURA.MID", "\x82\xb3\x82\xad\x82\xe7", NOON_1995_03_01); // さくら
    writeSmf("MOON.MID", "Moonlight", NOON_1995_03_01 + 86400);
    start();
    ASSERT_TRUE(waitFor("Pelux Utility REVIVIV  Ver.3.2")) << pane();

    std::string screen = pane();
    EXPECT_EQ(lineOf(screen, 4), " 0001 │ MOON    .MID │ Moonlight                        │ "
                                 "1995/03/02 │ 12:00:00");
    // The two-cell characters keep every later column in its place.
    EXPECT_EQ(lineOf(screen, 5), " 0002 │ SAKURA  .MID │ さくら                           │ "
                                 "1995/03/01 │ 12:00:00");
    // The bar: the first song's row in reverse video (black on cyan).
    std::string coloured = lineOf(pane("-e"), 4);
    EXPECT_NE(coloured.find("\x1b[30m"), std::string::npos) << coloured;

    shellOutput(server_ + " send-keys Escape");
    ASSERT_TRUE(waitFor("Yes")) << pane();
    shellOutput(server_ + " send-keys y");
    EXPECT_TRUE(waitFor("ended 0, terminal modes same")) << pane();
}

// Without colours the marks are bold and underlined and the bar reverse, so
// that a marked row, the bar and the bar on a marked row differ. vt100 has no
// alternate screen either: at the end the screen is cleared and the cursor
// is at the top-left.
TEST_F(RealTerminal, MonochromeTerminalTellsMarksFromTheBarAndIsLeftCleared) {
    writeSmf("A.MID", "One", NOON_1995_03_01);
    writeSmf("B.MID", "Two", NOON_1995_03_01);
    writeSmf("C.MID", "Three", NOON_1995_03_01);
    start("vt100");
    ASSERT_TRUE(waitFor("Pelux Utility REVIVIV  Ver.3.2")) << pane();
    // A marked, B marked under the bar, C plain.
    shellOutput(server_ + " send-keys Space Down Space");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string styled = pane("-e");
    EXPECT_EQ(styleAt(styled, " 0001 "), "0;1;4") << styled;
    EXPECT_EQ(styleAt(styled, " 0002 "), "0;4;7") << styled;
    EXPECT_EQ(styleAt(styled, " 0003 "), "0") << styled;

    shellOutput(server_ + " send-keys Escape");
    ASSERT_TRUE(waitFor("Yes")) << pane();
    shellOutput(server_ + " send-keys y");
    ASSERT_TRUE(waitFor("ended 0, terminal modes same")) << pane();
    EXPECT_EQ(lineOf(pane(), 1), "ended 0, terminal modes same") << pane();
    EXPECT_EQ(pane().find("Pelux"), std::string::npos) << pane();
}

} // namespace
} // namespace orventa::e2e
