// A failure at call N of the file seam, for every N of a title change and
// for every format's writer: once (a transient fault) and from N on for
// every call of that kind (a full disk, a medium gone read-only). After each
// run the song holds its old bytes or its new ones, NAME.BAK its old bytes
// or the song's previous ones, no temporary is left, and the result says
// which happened.
#include "fileutil/title_writer.h"
#include "fileutil_fixture.h"
#include "platform/dos/file_seam.h"
#include "platform/pc98/pc98.h"
#include "screen/text_screen.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace orventa {
namespace {

namespace fs = std::filesystem;
using test::readHost;
using namespace std::string_literals;
using dos::FileCall;

constexpr unsigned EVERY_CALL = dos::CALL_MUTATING | dos::CALL_READ;

// Fails call N and, from then on, every call of the same kind.
class PersistentFailingSeam : public dos::FileSeam {
  public:
    explicit PersistentFailingSeam(int failingCall) : failingCall_(failingCall) {}

    int openHost(int dirFd, const char* path, int flags, mode_t mode) override {
        return fails(dos::CALL_OPEN) ? -1 : FileSeam::openHost(dirFd, path, flags, mode);
    }
    ssize_t readHost(int fd, void* buffer, std::size_t size) override {
        return fails(dos::CALL_READ) ? -1 : FileSeam::readHost(fd, buffer, size);
    }
    ssize_t writeHost(int fd, const void* buffer, std::size_t size) override {
        return fails(dos::CALL_WRITE) ? -1 : FileSeam::writeHost(fd, buffer, size);
    }
    int closeHost(int fd) override {
        const bool failing = fails(dos::CALL_CLOSE);
        const int rc = FileSeam::closeHost(fd);
        return failing ? -1 : rc;
    }
    int renameHost(const char* from, const char* to) override {
        return fails(dos::CALL_RENAME) ? -1 : FileSeam::renameHost(from, to);
    }
    int deleteHost(const char* path) override {
        return fails(dos::CALL_DELETE) ? -1 : FileSeam::deleteHost(path);
    }
    int createHost(const char* path, mode_t mode) override {
        return fails(dos::CALL_CREATE) ? -1 : FileSeam::createHost(path, mode);
    }
    int syncHost(int fd) override { return fails(dos::CALL_SYNC) ? -1 : FileSeam::syncHost(fd); }
    int replaceHost(const char* from, const char* to) override {
        return fails(dos::CALL_REPLACE) ? -1 : FileSeam::replaceHost(from, to);
    }

  private:
    bool fails(FileCall call) {
        if (++count_ == failingCall_) {
            kind_ = call;
        }
        if (kind_ != call) {
            return false;
        }
        errno = EIO;
        return true;
    }

    int failingCall_;
    int count_ = 0;
    unsigned kind_ = 0;
};

struct WriterCase {
    const char* name;
    TitleFormat format;
    std::string song;
};

std::vector<WriterCase> writerCases() {
    // Two songs longer than one read chunk, so that reads and writes fail in
    // the middle too.
    const std::string tail(70 * 1024, 't');
    return {
        {"SONG.MID", TitleFormat::Smf, test::smfSong(test::metaEvent(0x03, "Old") + tail)},
        {"SONG.MM2", TitleFormat::Mm2, "mm2"},
        {"SONG.RCP", TitleFormat::Rcp, "rcp"},
        {"SONG.MCP", TitleFormat::Mcp, "mcp"},
        {"SONG.SNG", TitleFormat::Sng, "EXTENDER"},
        {"SONG.SEQ", TitleFormat::Seq, "SEQ"},
        {"SONG.RMF", TitleFormat::Rmf, test::rmfSong("Thirteen Name")},
        {"SONG.EVT", TitleFormat::Eseq, test::eseqSong(0x40)},
        {"SONG.BAT", TitleFormat::Bat, ":TTLOld\r\nECHO OFF\r\n\x1A"s + tail},
    };
}

class FaultLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        pc98::startHeadless("");
        initScreen();
        root = drives.mount('A');
    }

    // The song and an older backup, as every run starts.
    void lay(const WriterCase& c) {
        for (const auto& e : fs::directory_iterator(root)) {
            fs::remove(e.path());
        }
        test::FixtureDrives::write(root / c.name, c.song);
        test::FixtureDrives::write(root / "SONG.BAK", OLD_BACKUP);
    }

    TitleChange change(const WriterCase& c) {
        SongEntry song;
        song.path = "A:\\"s + c.name;
        return runTitleWriter(song, c.format, test::titleWritten);
    }

    // songCommit: the failing call was one of the song's last three (its
    // sync, close and replacing rename), which come after its backup was
    // replaced. songOpen: it was the first, the song's open.
    void expectSound(const WriterCase& c, TitleChange result, const std::string& changed,
                     bool songCommit, bool songOpen) {
        const std::string song = readHost(root / c.name);
        const std::string backup = readHost(root / "SONG.BAK");
        EXPECT_TRUE(song == c.song || song == changed) << "the song is whole";
        EXPECT_TRUE(backup == OLD_BACKUP || backup == c.song) << "the backup is whole";
        EXPECT_EQ(test::hostNames(root).size(), 2u) << "no temporary is left";
        if (result == TitleChange::Changed) {
            EXPECT_EQ(song, changed);
            EXPECT_EQ(backup, c.song);
        } else {
            EXPECT_EQ(song, c.song) << "a failure leaves the song as it was";
            EXPECT_TRUE(backup == OLD_BACKUP || songCommit)
                << "the backup changes only once both files are on the disk";
        }
        if (result == TitleChange::Untouched) {
            // A writer that asks first is quiet, as for ESC, when the song
            // then does not open.
            EXPECT_TRUE(test::titlesAsked == 0 || songOpen) << "quiet only when nothing was asked";
        }
    }

    const std::string OLD_BACKUP = "older backup";
    test::FixtureDrives drives;
    fs::path root;
};

TEST_F(FaultLoop, EveryCallOfEveryWriterFailsOnceAndForGood) {
    for (const WriterCase& c : writerCases()) {
        SCOPED_TRACE(c.name);
        lay(c);
        dos::FailingFileSeam counting(0, EIO, EVERY_CALL);
        {
            dos::ScopedFileSeam scope(counting);
            ASSERT_EQ(change(c), TitleChange::Changed);
        }
        const std::string changed = readHost(root / c.name);
        ASSERT_NE(changed, c.song);
        int failures[2] = {0, 0};
        for (int persistent = 0; persistent < 2; ++persistent) {
            for (int n = 1; n <= counting.callCount(); ++n) {
                SCOPED_TRACE((persistent ? "persistent, call " : "transient, call ") +
                             std::to_string(n));
                lay(c);
                test::titlesAsked = 0;
                dos::FailingFileSeam once(n, EIO, EVERY_CALL);
                PersistentFailingSeam forGood(n);
                TitleChange result;
                {
                    dos::ScopedFileSeam scope(persistent ? static_cast<dos::FileSeam&>(forGood)
                                                         : once);
                    result = change(c);
                }
                failures[persistent] += result != TitleChange::Changed;
                expectSound(c, result, changed, n > counting.callCount() - 3, n == 1);
            }
            EXPECT_GT(failures[persistent], 0) << "the faults were felt";
        }
    }
}

} // namespace
} // namespace orventa
