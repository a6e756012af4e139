// The cache build as the user sees it: the progress window with the
// directory being searched, and the stop messages over it.
#include "browse/cache_progress.h"
#include "catalogue/cache_files.h"
#include "catalogue/catalogue_fixture.h"
#include "contract/exit_codes.h"
#include "platform/dos/file_seam.h"
#include "platform/pc98/pc98.h"
#include "screen/text_screen.h"
#include "support/test_support.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace orventa {
namespace {

using test::dumpRows;
using test::FixtureDrives;
using test::smfFile;

// Checks the cache build by what it leaves to see: its result, the keys it takes, and the
// characters and attributes on a headless screen. The tests put songs on drive B and build its
// cache while the song table starts at A. To see the window in the middle of a build, one test
// copies the screen whenever a file is closed, and another lets a child process run out of keys at
// the stop message and reads back its dump.
std::string readHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CacheProgress : public ::testing::Test {
  protected:
    CacheProgress() {
        unsetenv("RUVEZEV");
        pc98::startHeadless("");
        initScreen();
        songTable.startDir = "A:\\";
    }
    ~CacheProgress() override {
        // The limit is global and some tests lower it to 2, so it is put back here, where a failed
        // assertion cannot skip it.
        songTable.songLimit = SONG_LIMIT;
        pc98::stopPlatform();
    }

    // Declared before a and b, since members are initialised in this order and both paths come
    // from its mount.
    FixtureDrives drives;
    std::filesystem::path a = drives.mount('A');
    std::filesystem::path b = drives.mount('B');
};

TEST_F(CacheProgress, WindowClosesAndAStopMessageTakesOneKey) {
    for (int i = 0; i < 3; ++i) {
        drives.write(b / (std::to_string(i) + ".MID"), "");
    }
    // Three songs against a limit of 2 force the early stop.
    songTable.songLimit = 2;
    // RETURN answers the stop message and x is a spare: if the message took no key, RETURN would
    // be read below, and if it took two, x would be gone.
    pc98::startHeadless("RETURN x");
    EXPECT_EQ(buildCacheWithProgress("B"), WALK_SONG_LIMIT);
    EXPECT_EQ(readKey(), 0x2A78) << "the message took exactly one key";
    EXPECT_EQ(textScreen.depth, 0) << "the progress window is closed";
}

// The screen as it stands when the build closes its files, just before the
// progress window goes.
class ScreenAtClose : public dos::FileSeam {
  public:
    // Each close overwrites the copy, so the last one remains; it is taken before the real close.
    int closeHost(int fd) override {
        screen = pc98::dumpVram();
        return FileSeam::closeHost(fd);
    }
    std::string screen;
};

TEST_F(CacheProgress, ProgressWindowShowsTheDirectoryBeingSearched) {
    // The longer directory shown first must leave nothing behind.
    drives.write(b / "ABCDEFGH" / "ONE.MID", smfFile(""));
    drives.write(b / "Z" / "TWO.MID", smfFile(""));
    ScreenAtClose seam;
    {
        dos::ScopedFileSeam installed(seam);
        ASSERT_EQ(buildCacheWithProgress("B"), WALK_DONE);
    }
    const std::string frame = "\u2500";
    auto repeat = [](const std::string& text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            out += text;
        }
        return out;
    };
    const std::string margin(9, ' ');
    // Each row fills 80 columns: 9 blanks, 61 of window, 10 blanks. The ten full-width title
    // characters count double, so the title with its two blanks takes 22 of the inner 59, leaving
    // 18 + 19 for the frame.
    EXPECT_EQ(dumpRows(seam.screen, 10, 12),
              margin + "\u256D" + repeat(frame, 18) + " タイトルリストの作成 " + repeat(frame, 19) +
                  "\u256E" + std::string(10, ' ') + "\n" + margin + "\u2502 B:\\Z\\*.*" +
                  std::string(50, ' ') + "\u2502" + std::string(10, ' ') + "\n" + margin +
                  "\u2570" + repeat(frame, 59) + "\u256F" + std::string(10, ' ') + "\n");
    // Attributes are dumped as two hex digits a column, so n columns give 2n characters.
    auto hex = [&](int attr, int n) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", attr);
        return repeat(two, n);
    };
    EXPECT_EQ(dumpRows(seam.screen, 11, 11, true), hex(ATTR_WHITE, 9) + hex(ATTR_GREEN, 1) +
                                                       hex(ATTR_YELLOW, 59) + hex(ATTR_GREEN, 1) +
                                                       hex(ATTR_WHITE, 10) + "\n");
}

TEST_F(CacheProgress, StopMessagesWaitOverTheProgressWindow) {
    struct Case {
        const char* label;
        int songLimit;
        int failingWrite;
        const char* message;
    };
    // Each case has one cause to stop: the first lowers the limit and fails no write, the second
    // keeps the normal limit and fails a write.
    const Case cases[] = {
        {"song limit", 2, 0, "処理が１２００曲に達したため中断しました"},
        {"disk full", SONG_LIMIT, 1, "ディスク容量不足で途中中断しました"},
    };
    // Enough records to fill the record file's buffer, whose flush then fails.
    for (int i = 0; i < 60; ++i) {
        drives.write(b / ("S" + std::to_string(i) + ".MID"), "");
    }
    // The dump lies on drive A, outside the drive being searched.
    const std::string dumpPath = (a / "dump.txt").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A dump from the case before must not pass for this one's.
        std::filesystem::remove(dumpPath);
        songTable.songLimit = static_cast<std::int16_t>(c.songLimit);
        setenv("ORVENTA_DUMP", dumpPath.c_str(), 1);
        // With no keys in its script the child ends with ScriptsUsedUp once the message waits for
        // one. A build that returned without waiting would reach exit(0) and fail the check.
        EXPECT_EXIT(
            {
                pc98::startHeadless("");
                dos::FailingFileSeam failing(c.failingWrite, ENOSPC, dos::CALL_WRITE);
                dos::ScopedFileSeam installed(failing);
                buildCacheWithProgress("B");
                std::exit(0);
            },
            ::testing::ExitedWithCode(exitValue(ExitCode::ScriptsUsedUp)), "");
        unsetenv("ORVENTA_DUMP");
        const std::string row = dumpRows(readHostFile(dumpPath), 11, 11);
        // The message window leaves the frame and the start of the directory.
        const std::string progress = std::string(9, ' ') + "\u2502 B:\\*.*";
        EXPECT_EQ(row.substr(0, progress.size()), progress);
        EXPECT_NE(row.find(c.message), std::string::npos) << row;
    }
}

} // namespace
} // namespace orventa
