// The screen dump and the end of the key script: the format other tests read,
// and the exit with ScriptsUsedUp after the common clean-up.
#include "contract/exit_codes.h"
#include "platform/pc98/layer_state.h"
#include "support/test_support.h"
#include "vram_text.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orventa::pc98 {
namespace {

using testing::putCell;
using testing::putText;

// A file that cannot be opened gives an empty string, so a missing dump shows up only in the
// checks on its contents.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetLayerState();
        // The process id and the test name keep runs side by side, and tests within one run, out
        // of each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("pc98_dump_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        resetLayerState();
        std::filesystem::remove_all(dir_);
        // The environment belongs to the whole process, so a variable set outside a death test's
        // child would otherwise reach the next test.
        unsetenv("ORVENTA_DUMP");
        unsetenv("ORVENTA_KEYS");
        unsetenv("ORVENTA_SCREEN");
    }
    std::filesystem::path dir_;
};

// Screen row y is at rows[y - 1] and its attributes are at rows[25 + y], two hex digits a cell,
// hence 51 lines and 160 digits. The kanji fills two cells, so 78 blanks follow it and its
// attribute shows twice.
TEST_F(DumpTest, CharacterRowsThenAnEmptyLineThenAttributeRows) {
    putText(1, 1, "\x93\xFA", 0xE5);
    putCell(80, 25, 'Z', 0x00);
    std::string dump = dumpVram();
    ASSERT_EQ(dump.back(), '\n');
    std::vector<std::string> rows = test::textLines(dump);
    ASSERT_EQ(rows.size(), 51u);
    EXPECT_EQ(rows[0], "日" + std::string(78, ' '));
    EXPECT_EQ(rows[1], std::string(80, ' ')); // trailing blanks kept
    EXPECT_EQ(rows[24], std::string(79, ' ') + "Z");
    EXPECT_EQ(rows[25], "");
    for (int y = 26; y < 51; ++y) {
        EXPECT_EQ(rows[y].size(), 160u);
    }
    EXPECT_EQ(rows[26].substr(0, 6), "e5e5e1");
    // Offset 154 starts the last three cells; the final 00 belongs to the Z in column 80.
    EXPECT_EQ(rows[50].substr(154), "e1e100");
}

TEST_F(DumpTest, UsedUpScriptWritesTheDumpAndExitsWith124AfterCleanUp) {
    std::filesystem::path dumpPath = dir_ / "screen.txt";
    std::filesystem::path keysPath = dir_ / "keys.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the child reads it.
    std::ofstream(keysPath) << "a # one key\n";
    EXPECT_EXIT(
        {
            setenv("ORVENTA_SCREEN", "headless", 1);
            setenv("ORVENTA_KEYS", keysPath.c_str(), 1);
            setenv("ORVENTA_DUMP", dumpPath.c_str(), 1);
            if (startPlatform() != 0) {
                // A code of its own tells a failed start from the expected end. The script holds
                // one key, so the second readKeyCode must end the process; if it returned, the
                // exit with 0 would fail the test.
                std::_Exit(3);
            }
            hookInterrupts();
            std::atexit([] {
                // Exit handlers run in reverse order of registration, so this one looks at SIGINT
                // before any handler registered earlier. The text matches only if the signal was
                // already back at SIG_DFL.
                struct sigaction now {};
                sigaction(SIGINT, nullptr, &now);
                std::fputs(now.sa_handler == SIG_DFL ? "interrupts given back" : "hooked", stderr);
            });
            putText(1, 1, "ok", 0xE1);
            readKeyCode();
            readKeyCode();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(exitValue(ExitCode::ScriptsUsedUp)), "interrupts given back");
    // The screen was filled in the child process, so the file is all that the parent can check.
    std::vector<std::string> rows = test::textLines(readFile(dumpPath));
    ASSERT_EQ(rows.size(), 51u);
    EXPECT_EQ(rows[0].substr(0, 2), "ok");
    EXPECT_FALSE(std::filesystem::exists(dumpPath.string() + ".part"));
}

TEST_F(DumpTest, UnwritableDumpExitsWith73AndLeavesNoFile) {
    // The parent directory is never created, so the dump cannot be opened there, and the last
    // check makes sure that the attempt did not create it.
    std::filesystem::path dumpPath = dir_ / "missing" / "screen.txt";
    EXPECT_EXIT(
        {
            setenv("ORVENTA_DUMP", dumpPath.c_str(), 1);
            startHeadless("");
            readConsoleByte();
        },
        ::testing::ExitedWithCode(exitValue(ExitCode::DumpNotWritten)),
        "cannot write the screen dump");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

// ORVENTA_DUMP=/dev/null or a pipe: the dump goes into it, nothing replaces it.
TEST_F(DumpTest, DumpIntoAPipeLeavesThePipeInPlace) {
    std::filesystem::path fifoPath = dir_ / "screen.fifo";
    ASSERT_EQ(mkfifo(fifoPath.c_str(), 0600), 0);
    // Opening the read end first, without blocking, returns at once and lets the child open the
    // pipe for writing without waiting for a reader.
    int reader = open(fifoPath.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EXIT(
        {
            setenv("ORVENTA_DUMP", fifoPath.c_str(), 1);
            startHeadless("");
            putText(1, 1, "piped", 0xE1);
            readKeyCode();
        },
        ::testing::ExitedWithCode(exitValue(ExitCode::ScriptsUsedUp)), "");
    // The pipe is read only after the child has ended, so it must hold the whole dump: 25 x 81 + 1
    // + 25 x 161 = 6051 bytes here, which also fits this buffer.
    std::string dump(8192, '\0');
    ssize_t n = read(reader, dump.data(), dump.size());
    close(reader);
    ASSERT_GT(n, 0);
    EXPECT_EQ(dump.substr(0, 5), "piped");
    EXPECT_TRUE(std::filesystem::is_fifo(fifoPath));
    EXPECT_FALSE(std::filesystem::exists(fifoPath.string() + ".part"));
}

TEST_F(DumpTest, UnreadableKeyScriptFailsTheStart) {
    setenv("ORVENTA_SCREEN", "headless", 1);
    setenv("ORVENTA_KEYS", (dir_ / "none.txt").c_str(), 1);
    ::testing::internal::CaptureStderr();
    // The failure is a return value and not an exit, so this test runs without a child process.
    EXPECT_EQ(startPlatform(), -1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("key script"), std::string::npos);
}

} // namespace
} // namespace orventa::pc98
