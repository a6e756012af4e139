// orventa-core itself in a real terminal: under tmux the pane shows the main
// screen with Japanese titles in their columns and the bar in reverse video,
// and ESC then Y ends the program with code 0 and the terminal as it was.
#include "e2e_harness.h"
#include "support/tmux_session.h"

#include <gtest/gtest.h>
#include <sstream>

namespace orventa::e2e {
namespace {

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
        if (!test::TmuxSession::available()) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }
    void TearDown() override {
        terminal.stop();
        E2eTest::TearDown();
    }

    void start(const std::string& term = "xterm-256color", int width = 100, int height = 30) {
        terminal.start(root / "run.sh", root,
                       "LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC0 TERM=" + term +
                           " ORVENTA_DRIVES=A=" + root.string(),
                       coreProgram(), width, height);
    }
    std::string pane(const std::string& flags = "") { return terminal.pane(flags); }
    bool waitFor(const std::string& text) { return terminal.waitFor(text); }

    test::TmuxSession terminal{"orventa-e2e"};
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
    // The bar: the first song's row filled with red, its glyphs in the
    // terminal's background (its reverse, set on the row above and kept).
    std::string styled = pane("-e");
    std::string before = styled.substr(0, styled.find(" 0001 "));
    EXPECT_EQ(before.substr(before.size() - 5), "\x1b[31m") << before;
    auto last = [&before](const char* sgr) {
        size_t at = before.rfind(sgr);
        return at == std::string::npos ? -1L : static_cast<long>(at);
    };
    EXPECT_GT(last("\x1b[7m"), std::max(last("\x1b[0m"), last("\x1b[27m"))) << before;

    terminal.sendKeys("Escape");
    ASSERT_TRUE(waitFor("Yes")) << pane();
    terminal.sendKeys("y");
    EXPECT_TRUE(waitFor("ended 0, terminal modes same")) << pane();
}

// 80 x 24: the function-key row on the last row in place of the banner; a
// menu and the help window in their places; a settings screen, whose message
// line is on row 24, shows that row while it is open.
TEST_F(RealTerminal, TerminalOfTwentyFourRowsShowsTheScreenWithoutTheBanner) {
    for (int i = 1; i <= 22; ++i) {
        writeSmf("SONG" + std::to_string(10 + i) + ".MID", "Tune " + std::to_string(i),
                 NOON_1995_03_01);
    }
    start("xterm-256color", 80, 24);
    ASSERT_TRUE(waitFor("Pelux Utility REVIVIV  Ver.3.2")) << pane();
    std::string screen = pane();
    EXPECT_NE(lineOf(screen, 23).find("SONG30"), std::string::npos) << screen;
    EXPECT_NE(lineOf(screen, 24).find("PELUX"), std::string::npos) << screen;
    EXPECT_NE(lineOf(screen, 24).find("DRIVE"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("PgUp/PgDn"), std::string::npos) << screen;

    terminal.sendKeys("s");
    ASSERT_TRUE(waitFor("ファイルのソート")) << pane();
    EXPECT_NE(lineOf(pane(), 16).find("拡張子名アルファベット（辞書）逆順"), std::string::npos)
        << pane();
    terminal.sendKeys("Escape");
    ASSERT_TRUE(terminal.waitFor("ファイルのソート", 20, false)) << pane();
    terminal.sendKeys("F11");
    ASSERT_TRUE(waitFor("Ｈｅｌｐ終了")) << pane();
    EXPECT_NE(lineOf(pane(), 23).find("Ｈｅｌｐ終了"), std::string::npos) << pane();
    terminal.sendKeys("Escape");
    ASSERT_TRUE(terminal.waitFor("Ｈｅｌｐ終了", 20, false)) << pane();
    terminal.sendKeys("@");
    ASSERT_TRUE(waitFor("ＴＡＢ：設定２へ")) << pane();
    EXPECT_NE(lineOf(pane(), 24).find("ＴＡＢ：設定２へ"), std::string::npos) << pane();
    // The first ESC goes to the buttons, the second leaves.
    terminal.sendKeys("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    terminal.sendKeys("Escape");
    ASSERT_TRUE(terminal.waitFor("ＴＡＢ：設定２へ", 20, false)) << pane();
    EXPECT_NE(lineOf(pane(), 24).find("PELUX"), std::string::npos) << pane();

    terminal.sendKeys("Escape");
    ASSERT_TRUE(waitFor("Yes")) << pane();
    terminal.sendKeys("y");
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
    terminal.sendKeys("Space Down Space");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string styled = pane("-e");
    EXPECT_EQ(styleAt(styled, " 0001 "), "0;1;4") << styled;
    EXPECT_EQ(styleAt(styled, " 0002 "), "0;4;7") << styled;
    EXPECT_EQ(styleAt(styled, " 0003 "), "0") << styled;

    terminal.sendKeys("Escape");
    ASSERT_TRUE(waitFor("Yes")) << pane();
    terminal.sendKeys("y");
    ASSERT_TRUE(waitFor("ended 0, terminal modes same")) << pane();
    EXPECT_EQ(lineOf(pane(), 1), "ended 0, terminal modes same") << pane();
    EXPECT_EQ(pane().find("Pelux"), std::string::npos) << pane();
}

// The attributes of the row a text starts on: whether reverse is in force
// there, by the last change to it before the text.
bool reverseAt(const std::string& styled, const std::string& text) {
    std::string before = styled.substr(0, styled.find(text));
    auto last = [&before](const char* sgr) {
        size_t at = before.rfind(sgr);
        return at == std::string::npos ? -1L : static_cast<long>(at);
    };
    return last("\x1b[7m") > std::max(last("\x1b[0m"), last("\x1b[27m"));
}

// A list longer than a page, moved as the terminal can move it: DOWN on the
// last row scrolls it by one row, ROLL DOWN and ROLL UP by a page. Every row
// must land where it belongs, the two-cell titles in their columns, and the
// bar must leave the row it was on.
TEST_F(RealTerminal, ScrolledListShowsEveryRowInItsPlace) {
    auto twoDigits = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    for (int i = 1; i <= 45; ++i) {
        writeSmf("T" + twoDigits(i) + ".MID",
                 (i % 2 == 0 ? "\x82\xb3\x82\xad\x82\xe7" : "Tune") + (" " + twoDigits(i)),
                 NOON_1995_03_01 - i * 60);
    }
    auto expectPage = [&](int first, int bar) {
        std::string screen = pane();
        std::string styled = pane("-e");
        for (int row = 0; row < 20; ++row) {
            const int song = first + row;
            const std::string title = (song % 2 == 0 ? "さくら " : "Tune ") + twoDigits(song);
            const std::string number = " 00" + twoDigits(song) + " ";
            EXPECT_EQ(lineOf(screen, 4 + row),
                      number + "│ T" + twoDigits(song) + "     .MID │ " + title +
                          std::string(song % 2 == 0 ? 24 : 26, ' ') +
                          "│ 1995/03/01 │ 11:" + twoDigits(60 - song) + ":00")
                << screen;
            EXPECT_EQ(reverseAt(styled, number), song == bar) << number;
        }
    };
    start();
    ASSERT_TRUE(waitFor("Pelux Utility REVIVIV  Ver.3.2")) << pane();
    terminal.sendKeys("-N 20 Down");
    ASSERT_TRUE(waitFor(" 0021 ")) << pane();
    expectPage(2, 21);
    terminal.sendKeys("PageDown");
    ASSERT_TRUE(waitFor(" 0041 ")) << pane();
    expectPage(22, 41);
    terminal.sendKeys("PageUp");
    ASSERT_TRUE(waitFor(" 0002 ")) << pane();
    expectPage(2, 21);

    terminal.sendKeys("Escape");
    ASSERT_TRUE(waitFor("Yes")) << pane();
    terminal.sendKeys("y");
    EXPECT_TRUE(waitFor("ended 0, terminal modes same")) << pane();
}
} // namespace
} // namespace orventa::e2e
