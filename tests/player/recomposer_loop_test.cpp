// The whole loop with a Recomposer song: the launcher hands the play list's
// song to the player, which converts it in the launcher's private directory
// and renders it to a WAV file; nothing of the conversion is left after.
#include "launcher/launcher_fixture.h"
#include "player/player.h"
#include "player/timidity_conversion.h"
#include "rcp_builder.h"
#include "support/test_support.h"
#include "wav_summary.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

namespace orventa::launcher {
namespace {

using namespace testing;
using player::testing::rcpWith;
using player::testing::summaryOf;

class RecomposerLoopTest : public LauncherFixture {
  protected:
    void SetUp() override {
        LauncherFixture::SetUp();
        if (player::timidityPath().empty() || player::soundFontPath().empty()) {
            GTEST_SKIP() << "timidity or a sound font is not installed";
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

// A stand-in converter on PATH records its pid and sleeps, so that a signal
// reaches the launcher while the conversion runs; no timidity is needed.
class ConverterSignalTest : public LauncherFixture {
  protected:
    void SetUp() override {
        LauncherFixture::SetUp();
        fs::create_directories(root / "stub");
        std::ofstream(root / "stub/timidity")
            << "#!/bin/sh\necho $$ > '" << (root / "pid.new").string() << "' && mv '"
            << (root / "pid.new").string() << "' '" << (root / "timidity.pid").string()
            << "'\nexec sleep 60\n";
        fs::permissions(root / "stub/timidity", fs::perms::owner_all, fs::perm_options::add);
        std::ofstream(root / "drive/MUSIC/SONG.RCP", std::ios::binary) << SONG;
    }

    // The launcher in the background, its output in root/output.
    pid_t startLauncher() {
        std::string path = (root / "stub").string() + ":" + std::getenv("PATH");
        pid_t pid = fork();
        if (pid == 0) {
            int output = open((root / "output").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
            signal(SIGTERM, SIG_DFL);
            signal(SIGHUP, SIG_DFL);
            if (chdir((root / "drive").c_str()) == 0) {
                unsetenv("TMP");
                unsetenv("TEMP");
                setenv("ORVENTA_DRIVES", ("A=" + (root / "drive").string()).c_str(), 1);
                setenv("FAKE_CORE_DIR", (root / "core").c_str(), 1);
                setenv("ORVENTA_AUDIO", "null", 1);
                setenv("ORVENTA_SCREEN", "headless", 1);
                setenv("ORVENTA_PLAYER_LOG", (root / "player.log").c_str(), 1);
                setenv("PATH", path.c_str(), 1);
                execl((root / "bin/orventa").c_str(), "orventa", static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        return pid;
    }
};

using test::isGone;
using test::waitUntil;

TEST_F(ConverterSignalTest, ASignalToTheLauncherEndsTheConversionToo) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sigabbrev_np(sig));
        fs::remove(root / "timidity.pid");
        fs::remove(root / "core/log");
        setRuns({"1\nNOREPMODE\nNORANDMODE\nDR:A:\\MUSIC\\\npeluxv4.exe /E SONG.RCP\n"
                 "DR:A:\\MUSIC\nEND:\n",
                 "0"});
        pid_t launcher = startLauncher();
        ASSERT_GT(launcher, 0);
        bool converting = waitUntil([&] { return fs::exists(root / "timidity.pid"); });
        if (!converting) {
            kill(launcher, SIGKILL);
        }
        ASSERT_TRUE(converting) << readAll(root / "output");
        pid_t converter = std::stoi(readAll(root / "timidity.pid"));
        kill(launcher, sig);
        int status = 0;
        ASSERT_EQ(waitpid(launcher, &status, 0), launcher);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << readAll(root / "output");
        EXPECT_TRUE(waitUntil([&] { return isGone(converter); }));
        if (!isGone(converter)) {
            kill(converter, SIGKILL);
        }
    }
}

} // namespace
} // namespace orventa::launcher
