// The renderer on a file standing for the terminal: only the cells whose
// terminal form changed are sent, a small terminal gets the notice, and a
// terminal that cannot draw a full screen is refused.
#include "platform/pc98/layer_state.h"
#include "platform/pc98/renderer.h"
#include "vram_text.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace orventa::pc98 {
namespace {

using testing::putCell;
using testing::putText;

class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetLayerState();
        // The wide-character curses library encodes its output by LC_CTYPE, so the glyphs need a
        // UTF-8 locale.
        std::setlocale(LC_CTYPE, "C.UTF-8");
        out_ = std::tmpfile();
        in_ = std::fopen("/dev/null", "r");
        ASSERT_NE(out_, nullptr);
        ASSERT_NE(in_, nullptr);
    }
    void TearDown() override {
        // The renderer was opened on both streams, so it has to go before they are closed.
        renderer_.reset();
        std::fclose(out_);
        std::fclose(in_);
        unsetenv("LINES");
        unsetenv("COLUMNS");
        unsetenv("TERMINFO");
        resetLayerState();
    }
    void open(int columns, int rows) {
        // A plain file has no window size to ask for, so curses takes it from these variables,
        // which must be set before the renderer opens.
        setenv("COLUMNS", std::to_string(columns).c_str(), 1);
        setenv("LINES", std::to_string(rows).c_str(), 1);
        renderer_ = TerminalRenderer::open("xterm-256color", out_, in_);
        ASSERT_TRUE(renderer_);
    }
    // Bytes the terminal received from one present.
    std::string present() {
        // Bytes still buffered from opening or from an earlier present are pushed out first, so
        // that they do not count towards this one.
        std::fflush(out_);
        off_t before = lseek(fileno(out_), 0, SEEK_END);
        renderer_->present(textVram(), 0, false);
        std::fflush(out_);
        off_t after = lseek(fileno(out_), 0, SEEK_END);
        std::string bytes(static_cast<size_t>(after - before), '\0');
        // pread leaves the file offset at the end, where the next present has to go on writing.
        pread(fileno(out_), bytes.data(), bytes.size(), before);
        return bytes;
    }

    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    std::unique_ptr<TerminalRenderer> renderer_;
};

TEST_F(RendererTest, SendsOnlyTheCellsThatChanged) {
    open(80, 25);
    putText(1, 1, "\x93\xFA\x96\x7B title", 0xE1);
    present();
    // The first present sends the whole screen, but a wide glyph counts once for its two cells: 80
    // x 25 - 2 = 1998.
    EXPECT_EQ(renderer_->cellsSentLastPresent(), VRAM_CELLS - 2); // two wide glyphs

    // With nothing changed, not even a cursor move or a colour reset may go out.
    EXPECT_TRUE(present().empty());
    EXPECT_EQ(renderer_->cellsSentLastPresent(), 0);

    putCell(40, 12, 'Q', 0xE1);
    std::string bytes = present();
    EXPECT_EQ(renderer_->cellsSentLastPresent(), 1);
    EXPECT_NE(bytes.find('Q'), std::string::npos);
    EXPECT_LT(bytes.size(), 40u); // a cursor move, colours and one character
}

TEST_F(RendererTest, ChangedRightHalfRedrawsItsCharacter) {
    open(80, 25);
    putText(1, 1, "\x93\xFA", 0xE1);
    present();
    putCell(2, 1, 'x', 0xE1); // the pair breaks: the left half becomes a blank
    std::string bytes = present();
    // Only column 2 was written, yet column 1 is sent too: the comparison is between terminal
    // forms, and the left half now shows as a blank.
    EXPECT_EQ(renderer_->cellsSentLastPresent(), 2);
    EXPECT_NE(bytes.find('x'), std::string::npos);
}

TEST_F(RendererTest, SmallTerminalShowsTheNoticeUntilItGrows) {
    // One column short is enough for the notice, even though there are rows to spare.
    open(79, 25);
    EXPECT_TRUE(renderer_->tooSmall());
    putText(1, 1, "hidden", 0xE1);
    std::string bytes = present();
    EXPECT_NE(bytes.find("needs a terminal of 80 x 24"), std::string::npos);
    EXPECT_EQ(bytes.find("hidden"), std::string::npos);
    // The notice follows the same rule as the screen: once shown, it is not sent again.
    EXPECT_TRUE(present().empty());
}

// 24 rows: the function-key row in place of the banner row, and the banner
// row back while a window reaches it; either change redraws one row.
TEST_F(RendererTest, TerminalOfTwentyFourRowsShowsOneOfTheLastTwoRows) {
    open(80, 24);
    EXPECT_FALSE(renderer_->tooSmall());
    putText(1, 24, "BANNER", 0xE1);
    putText(1, 25, "FKEYS", 0xE1);
    std::string bytes = present();
    // One of the 25 rows is left out, so the first present sends 24 x 80 = 1920 cells.
    EXPECT_EQ(renderer_->cellsSentLastPresent(), VRAM_CELLS - VRAM_COLUMNS);
    EXPECT_NE(bytes.find("FKEYS"), std::string::npos);
    EXPECT_EQ(bytes.find("BANNER"), std::string::npos);

    // The argument is the VRAM row, counted from 1, that takes the last terminal line.
    renderer_->setShortTerminalRow(24);
    bytes = present();
    EXPECT_NE(bytes.find("BANNER"), std::string::npos);
    // An upper limit and not an exact count, since cells that look the same in both rows need not
    // be sent again.
    EXPECT_LE(renderer_->cellsSentLastPresent(), VRAM_COLUMNS);
    renderer_->setShortTerminalRow(25);
    EXPECT_NE(present().find("FKEYS"), std::string::npos);
    EXPECT_LE(renderer_->cellsSentLastPresent(), VRAM_COLUMNS);
}

TEST_F(RendererTest, TerminalThatCannotPlaceTheCursorOrClearIsRefused) {
    // Terminal types made for the test, each lacking one of the two.
    std::filesystem::path terminfo =
        std::filesystem::temp_directory_path() / ("orventa-terminfo-" + std::to_string(getpid()));
    std::filesystem::path source = terminfo.string() + ".src";
    // The temporary stream is closed at the end of the statement, so tic reads a complete source
    // file.
    std::ofstream(source) << "orventa-nocup|no cursor addressing,\n"
                             "\tclear=\\E[H\\E[2J, cols#80, lines#25,\n"
                             "orventa-noclear|no clear screen,\n"
                             "\tcup=\\E[%i%p1%d;%p2%dH, cols#80, lines#25,\n";
    std::string tic = "tic -o " + terminfo.string() + " " + source.string() + " 2>&1";
    ASSERT_EQ(std::system(tic.c_str()), 0);
    // Curses looks here first and still finds dumb and vt100 in the system's own database. It must
    // be set before the renderer opens.
    setenv("TERMINFO", terminfo.c_str(), 1);
    // The second member is the wording expected in the message, and null means that the type is
    // accepted. vt100 has both abilities but no colours, so a lack of colour must not lead to a
    // refusal.
    const std::pair<const char*, const char*> cases[] = {
        {"dumb", "cup and clear"},
        {"orventa-nocup", "cup"},
        {"orventa-noclear", "clear"},
        {"vt100", nullptr},
    };
    for (const auto& [type, lacking] : cases) {
        SCOPED_TRACE(type);
        ::testing::internal::CaptureStderr();
        // The renderer is local to the pass, so an accepted one is gone before the next type is
        // opened on the same streams.
        std::unique_ptr<TerminalRenderer> renderer = TerminalRenderer::open(type, out_, in_);
        std::string message = ::testing::internal::GetCapturedStderr();
        if (lacking == nullptr) {
            EXPECT_TRUE(renderer);
            // An accepted type must print nothing at all.
            EXPECT_EQ(message, "");
        } else {
            EXPECT_FALSE(renderer);
            EXPECT_EQ(message, "orventa: the terminal type " + std::string(type) +
                                   " cannot draw a full screen (it lacks " + lacking +
                                   "); run it with TERM=xterm-256color or your terminal's own "
                                   "type\n");
        }
    }
    std::filesystem::remove_all(terminfo);
    std::filesystem::remove(source);
}

} // namespace
} // namespace orventa::pc98
