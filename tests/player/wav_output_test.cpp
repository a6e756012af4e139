// Rendering to wav:DIR where data is at stake: a disk that fills up, the
// format's 4 GB limit, a song longer than any real one, and two songs of
// the same name in one play.
#include "platform/dos/dos_fixture.h"
#include "player/player.h"
#include "player/synth_playback.h"
#include "player/wav_file.h"
#include "smf_builder.h"
#include "support/small_tmpfs.h"
#include "wav_summary.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orventa::player {
namespace {

using dos::testing::DosFixture;
using dos::testing::ScopedEnv;
using testing::smfWith;
using testing::summaryOf;

using test::mountSmallTmpfs;
using test::NO_OWN_MOUNT;

uint32_t littleAt(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

class WavOutputTest : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        if (soundFontPath().empty()) {
            GTEST_SKIP() << "no sound font installed";
        }
        makeDir("OUT");
        makeFile("TUNE.MID", smfWith({{0, 60, 0, 96}}));
        wav.emplace("ORVENTA_AUDIO", ("wav:" + host("OUT")).c_str());
        ASSERT_EQ(dos::changeDirectory("A:\\"), 0);
    }

    std::optional<ScopedEnv> wav;
    ScopedEnv log{"ORVENTA_PLAYER_LOG", nullptr};
};

TEST_F(WavOutputTest, AFullDiskStopsTheRenderingWithOneLineAndLeavesNoFile) {
    // Two minutes of sound, far more than the 64 KiB of the disk.
    makeFile("LONG.MID", smfWith({{0, 60, 0, 96 * 240}}));
    makeDir("RESULT");
    const pid_t child = fork();
    if (child == 0) {
        if (!mountSmallTmpfs(host("OUT"), "64k")) {
            _exit(NO_OWN_MOUNT);
        }
        int said = open(host("RESULT/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(said, STDERR_FILENO);
        int code = runPlayer("PELUXV3.EXE", {"/E", "LONG.MID"});
        std::error_code ignored;
        bool empty = std::filesystem::is_empty(host("OUT"), ignored);
        _exit(code * 10 + (empty ? 0 : 1));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == NO_OWN_MOUNT) {
        GTEST_SKIP() << "no user namespace with a tmpfs of its own here";
    }
    EXPECT_EQ(WEXITSTATUS(status), NO_OUTPUT * 10) << "the code, then 1 when a file was left";
    EXPECT_EQ(readHost("RESULT/stderr"), "orventa: A:\\LONG.MID: cannot write " + host("OUT") +
                                             "/LONG.wav: No space left on device "
                                             "(ORVENTA_AUDIO=wav:DIR)\n");
}

TEST_F(WavOutputTest, AWavStopsAtTheFormatsLimitWithAHeaderThatMatches) {
    WavFile file(1000);
    ASSERT_EQ(file.open(host("OUT/LIMIT.wav"), SAMPLE_RATE), 0);
    std::vector<int16_t> block(2 * 600, 100);
    EXPECT_EQ(file.write(block.data(), 600), 0);
    EXPECT_FALSE(file.full());
    EXPECT_EQ(file.write(block.data(), 600), 0);
    EXPECT_TRUE(file.full());
    ASSERT_EQ(file.commit(), 0);
    std::string bytes = readHost("OUT/LIMIT.wav");
    EXPECT_EQ(bytes.size(), 44u + 4000u);
    EXPECT_EQ(littleAt(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(littleAt(bytes, 40), 4000u);
    // The real limit: the RIFF size of a full file is the largest 32 bits hold.
    EXPECT_LE(uint64_t{WAV_FRAMES_MAX} * 4 + 36, uint64_t{UINT32_MAX});
    EXPECT_GT(uint64_t{WAV_FRAMES_MAX + 1} * 4 + 36, uint64_t{UINT32_MAX});
}

TEST_F(WavOutputTest, ASongLongerThanADayIsRefusedBeforeRendering) {
    // One delta time of 0x0FFFFFFF ticks: 388 hours at 96 ticks a quarter, 120 bpm.
    makeFile("HUGE.MID", smfWith({{0, 60, 0x0FFFFFFF, 96}}));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runPlayer("PELUXV3.EXE", {"/E", "HUGE.MID"}), NOT_PLAYABLE);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "orventa: A:\\HUGE.MID: the song would last 388 hours, longer than any real song "
              "(24 at most): not rendered\n");
    EXPECT_TRUE(std::filesystem::is_empty(host("OUT")));
    // Repeats count: 13 hours twice is more than a day.
    makeFile("HALF.MID", smfWith({{0, 60, 2 * 3600 * 13 * 96, 96}}));
    EXPECT_EQ(runPlayer("PELUXV3.EXE", {"/E", "/L2", "HALF.MID"}), NOT_PLAYABLE);
}

TEST_F(WavOutputTest, TwoSongsOfOneNameInOnePlayGetTwoFiles) {
    makeFile("JAZZ/SONG.MID", smfWith({{0, 60, 0, 96}}));
    makeFile("ROCK/SONG.MID", smfWith({{0, 72, 0, 192}}));
    auto playIn = [&](const char* dir) {
        ASSERT_EQ(dos::changeDirectory(dir), 0);
        EXPECT_EQ(runPlayer("PELUXV3.EXE", {"/E", "SONG.MID"}), PLAYED);
    };
    playIn("A:\\JAZZ");
    uint32_t jazzFrames = summaryOf(readHost("OUT/SONG.wav")).frames;
    playIn("A:\\ROCK");
    EXPECT_EQ(summaryOf(readHost("OUT/SONG.wav")).frames, jazzFrames);
    uint32_t rockFrames = summaryOf(readHost("OUT/SONG~2.wav")).frames;
    EXPECT_GT(rockFrames, jazzFrames);
    // A song played again writes its own file again.
    playIn("A:\\ROCK");
    playIn("A:\\JAZZ");
    EXPECT_EQ(summaryOf(readHost("OUT/SONG~2.wav")).frames, rockFrames);
    EXPECT_FALSE(hostExists("OUT/SONG~3.wav"));
}

} // namespace
} // namespace orventa::player
