// The song survives what no fault seam imitates: a real full disk (a tiny
// tmpfs in a mount namespace of its own, where one can be set up), and a
// process killed at random points of a change of a large file, whose
// temporaries the next change removes.
#include "fileutil/title_edits.h"
#include "fileutil_fixture.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orventa {
namespace {

namespace fs = std::filesystem;
using test::readHost;
using namespace std::chrono;

// The shell command below and the helper each spell this number out for themselves, so all three
// must change together.
constexpr int EXIT_CANNOT_SET_UP = 77;

// The child leaves with _exit, so when exec fails it neither returns into the test runner nor
// flushes the parent's copied stdio buffers. The parent then sees exit code 127.
pid_t startHelper(const fs::path& dir, const char* name) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl(TITLE_CHANGE_HELPER, TITLE_CHANGE_HELPER, "change", dir.c_str(), name, nullptr);
        _exit(127);
    }
    return pid;
}

// Waits for the process and reaps it. Death by a signal comes back negative, so a SIGKILL gives -9
// and cannot be mistaken for an exit code.
int exitCodeOf(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(FullDisk, AChangeThatDoesNotFitFailsAndTheSongIsWhole) {
    test::FixtureDrives drives;
    const fs::path dir = drives.mount('A');
    // The mount lives in the new namespace only, and exec makes the helper's exit code the shell's
    // own. The redirection stands outside the quotes, so messages of unshare and mount are
    // captured too.
    const std::string command =
        "unshare -rm sh -c 'mount -t tmpfs -o size=64k none " + dir.string() +
        " || exit 77; exec " TITLE_CHANGE_HELPER " fulldisk " + dir.string() + "' 2>&1";
    std::string output;
    std::FILE* run = popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    char buffer[512];
    // Reads to the end before pclose, so the child cannot block on a full pipe.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, run)) > 0;) {
        output.append(buffer, n);
    }
    const int status = pclose(run);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The helper's full-disk run never returns 1 or 127, so these mean that unshare or a command
    // failed, not that a song was damaged.
    if (code == EXIT_CANNOT_SET_UP || code == 1 || code == 127) {
        GTEST_SKIP() << "no small file system could be set up here: " << output;
    }
    EXPECT_EQ(code, 0) << output;
}

std::vector<std::string> temporariesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().starts_with(".")) {
            names.push_back(e.path().filename().string());
        }
    }
    return names;
}

TEST(KilledChange, TheSongIsItsOldOrItsNewSelfWherever) {
    test::FixtureDrives drives;
    const fs::path dir = drives.mount('A');
    const std::string old =
        test::smfSong(test::metaEvent(0x03, "Old") + std::string(1024 * 1024, 'k'));
    // Must equal what the helper's title asker yields, padding included; the comparison after the
    // unkilled run confirms it.
    std::string title(test::WRITTEN_TITLE);
    title.resize(34, ' ');
    const std::string changed = editTitle(TitleFormat::Smf, old, title).bytes;
    auto lay = [&] {
        for (const auto& e : fs::directory_iterator(dir)) {
            fs::remove(e.path());
        }
        test::FixtureDrives::write(dir / "BIG.MID", old);
    };

    lay();
    // The measured time includes starting the helper process, as do the delays derived from it.
    const auto started = steady_clock::now();
    ASSERT_EQ(exitCodeOf(startHelper(dir, "BIG.MID")), 0);
    const auto whole = duration_cast<microseconds>(steady_clock::now() - started).count();
    ASSERT_EQ(readHost(dir / "BIG.MID"), changed);

    constexpr int RUNS = 40;
    std::mt19937 random(20261220);
    int oldSeen = 0;
    int newSeen = 0;
    bool sweptOnce = false;
    for (int run = 0; run < RUNS; ++run) {
        // Points spread over the whole change and a little beyond, each
        // moved at random.
        std::uniform_int_distribution<long> jitter(0, whole / RUNS);
        // With whole = 4000 the steps are 110 us apart and the jitter is 0 to 100: run 0 waits 0
        // to 100 us, run 39 waits 4290 to 4390.
        const long delay = whole * run * 11 / (10 * RUNS) + jitter(random);
        SCOPED_TRACE("killed after " + std::to_string(delay) + " us");
        lay();
        const pid_t pid = startHelper(dir, "BIG.MID");
        usleep(static_cast<useconds_t>(delay));
        kill(pid, SIGKILL);
        // The process must be gone before its files are read. Its code is ignored, as it may have
        // finished before the kill.
        exitCodeOf(pid);
        const std::string song = readHost(dir / "BIG.MID");
        ASSERT_TRUE(song == old || song == changed) << "the song is " << song.size() << " bytes";
        (song == old ? oldSeen : newSeen) += 1;
        if (fs::exists(dir / "BIG.BAK")) {
            EXPECT_EQ(readHost(dir / "BIG.BAK"), old);
        }
        // What the killed change left, the next one in the folder removes.
        if (!sweptOnce && !temporariesIn(dir).empty()) {
            ASSERT_EQ(exitCodeOf(startHelper(dir, "BIG.MID")), 0);
            EXPECT_EQ(temporariesIn(dir), std::vector<std::string>{});
            sweptOnce = true;
        }
    }
    EXPECT_TRUE(sweptOnce) << "no kill left a temporary";
    // The number of new songs depends on timing, so it is printed but not required.
    EXPECT_GT(oldSeen, 0);
    std::printf("a change of %ld us killed %d times: %d old, %d new\n", static_cast<long>(whole),
                RUNS, oldSeen, newSeen);
}

} // namespace
} // namespace orventa
