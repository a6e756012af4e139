// Whole-file writes: a new file or a replaced one, the host name an alias
// stands for, refusals, links in the folder, and a failure at every host call
// leaving the target with its old bytes or its new ones and no temporary.
#include "dos_fixture.h"
#include "platform/dos/file_seam.h"

#include <cerrno>
#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orventa::dos {
namespace {

using testing::DosFixture;

// Tests writes that replace a file as a whole. A stream from openWholeFile gathers its bytes in a
// hidden temporary in the target's folder, and commitWholeFile renames that into the target's
// place; abandonWholeFile or closeFile drops it. commitWholeFiles does the same for a group. Many
// checks compare the folder's full list of host names as well as the contents, so that a leftover
// temporary shows. The failure tests count the host calls of a good run, then repeat it failing
// one call at a time.
class WholeFiles : public DosFixture {
  protected:
    // The host names of a directory, dot-files included.
    std::set<std::string> hostNames(const std::string& relative = "") const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(host(relative))) {
            names.insert(e.path().filename().string());
        }
        return names;
    }
};

// The first commit makes the file with CR LF line ends; the second finds it there and replaces it,
// and "wb" leaves the LF alone.
TEST_F(WholeFiles, NewFileInTextModeAndReplacedInBinaryMode) {
    DosFile* f = openWholeFile("A:\\PLAY.LST", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(writeText("one\ntwo\n", f), 0);
    EXPECT_EQ(printText(f, "%d\n", 3), 2);
    EXPECT_FALSE(hostExists("PLAY.LST")) << "the target appears only on commit";
    EXPECT_EQ(commitWholeFile(f), 0);
    EXPECT_EQ(readHost("PLAY.LST"), "one\r\ntwo\r\n3\r\n");

    f = openWholeFile("A:\\PLAY.LST", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(writeText("a\nb", f), 0);
    EXPECT_EQ(commitWholeFile(f), 0);
    EXPECT_EQ(readHost("PLAY.LST"), "a\nb");
    EXPECT_EQ(hostNames(), std::set<std::string>{"PLAY.LST"});
}

// The temporary is a new file, so the name and the 0640 mode of the old one have to be carried
// over to it. Otherwise the alias would lead to a file of another name, or the permissions would
// change.
TEST_F(WholeFiles, ReplacedFileKeepsTheHostNameItsAliasStandsForAndItsMode) {
    makeFile("My Song.mid", "old");
    namespace fs = std::filesystem;
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(host("My Song.mid"), mode);
    DosFile* f = openWholeFile("A:\\MYSONG~1.MID", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(writeText("new", f), 0);
    EXPECT_EQ(commitWholeFile(f), 0);
    EXPECT_EQ(hostNames(), std::set<std::string>{"My Song.mid"});
    EXPECT_EQ(readHost("My Song.mid"), "new");
    EXPECT_EQ(fs::status(host("My Song.mid")).permissions(), mode);
    FindData found;
    ASSERT_EQ(findFirst("A:\\*.MID", 0, found), 0);
    EXPECT_EQ(found.name, "MYSONG~1.MID");
    EXPECT_EQ(found.size, 3u) << "the listing shows the new file";
}

TEST_F(WholeFiles, AbandonedOrClosedStreamLeavesTheTarget) {
    makeFile("KEEP.TXT", "old");
    DosFile* f = openWholeFile("A:\\KEEP.TXT", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(writeText("new", f), 0);
    abandonWholeFile(f);
    f = openWholeFile("A:\\KEEP.TXT", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(writeText("new", f), 0);
    // closeFile on such a stream drops the new bytes and returns -1 even though the write went
    // well.
    EXPECT_EQ(closeFile(f), -1) << "a whole file is only ever committed";
    EXPECT_EQ(readHost("KEEP.TXT"), "old");
    EXPECT_EQ(hostNames(), std::set<std::string>{"KEEP.TXT"});
}

// RO.TXT needs a check of its own, since a POSIX rename over a file asks for write permission on
// the directory and not on the file. The final name list shows that a refusal leaves no temporary.
TEST_F(WholeFiles, RefusedTargetsAndModes) {
    makeDir("SUB");
    makeFile("RO.TXT", "keep");
    std::filesystem::permissions(host("RO.TXT"), std::filesystem::perms::owner_read);
    const struct {
        const char* path;
        const char* mode;
    } cases[] = {
        {"A:\\SUB", "w"},    {"A:\\RO.TXT", "w"},  {"A:\\NODIR\\X.TXT", "w"},
        {"B:\\X.TXT", "w"},  {"A:\\X.TXT", "r"},   {"A:\\X.TXT", "a"},
        {"A:\\X.TXT", "w+"}, {"A:\\X.TXT", "wbt"}, {"A:\\X.TXT", nullptr},
    };
    for (const auto& c : cases) {
        // Adding a null char pointer to a std::string is undefined, hence the word for the null
        // mode.
        SCOPED_TRACE(std::string(c.path) + " " + (c.mode ? c.mode : "null"));
        EXPECT_EQ(openWholeFile(c.path, c.mode), nullptr);
    }
    EXPECT_EQ(readHost("RO.TXT"), "keep");
    EXPECT_EQ(hostNames(), (std::set<std::string>{"RO.TXT", "SUB"}));
}

TEST_F(WholeFiles, WriteProtectedDriveIsRefused) {
    makeDir("FLOPPY");
    ASSERT_EQ(mountDrive('B', host("FLOPPY"), true), 0);
    std::filesystem::permissions(host("FLOPPY"), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
    EXPECT_EQ(openWholeFile("B:\\X.TXT", "w"), nullptr);
    std::filesystem::permissions(host("FLOPPY"), std::filesystem::perms::owner_all);
}

// Links planted where temporaries are made, and a target that is a link,
// never let a write reach the file they point at.
TEST_F(WholeFiles, LinksInTheFolderAreNeverWrittenThrough) {
    makeDir("ELSEWHERE");
    makeFile("ELSEWHERE/victim", "victim");
    for (int i = 0; i < 400; ++i) {
        // The names follow the pattern of this process's temporaries, its id and then a number, so
        // the opens below can run into them.
        const std::string name = ".orventa-" + std::to_string(getpid()) + "-" + std::to_string(i);
        std::filesystem::create_symlink(host("ELSEWHERE/victim"), host(name + ".tmp"));
    }
    std::filesystem::create_symlink(host("ELSEWHERE/victim"), host("LINK.TXT"));
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Refusing to open is accepted here; what counts is that a commit replaces the link itself
        // and that the victim keeps its bytes in either case.
        if (DosFile* f = openWholeFile("A:\\LINK.TXT", "w")) {
            EXPECT_EQ(writeText("new", f), 0);
            EXPECT_EQ(commitWholeFile(f), 0);
            EXPECT_FALSE(std::filesystem::is_symlink(host("LINK.TXT")));
            EXPECT_EQ(readHost("LINK.TXT"), "new");
        }
    }
    EXPECT_EQ(readHost("ELSEWHERE/victim"), "victim");
}

TEST_F(WholeFiles, AFailureAtAnyCallLeavesOldOrNewBytesAndNoTemporary) {
    const std::string newBytes(10000, 'n'); // several buffers' worth
    for (const bool targetExists : {true, false}) {
        SCOPED_TRACE(targetExists ? "replacing a file" : "making a new file");
        auto writeNew = [&] {
            DosFile* f = openWholeFile("A:\\SONGS.LST", "wb");
            if (f == nullptr) {
                return -1;
            }
            // The result is ignored, so a failed write has to come back from commitWholeFile.
            writeText(newBytes, f);
            return commitWholeFile(f);
        };
        auto reset = [&] {
            std::filesystem::remove(host("SONGS.LST"));
            if (targetExists) {
                makeFile("SONGS.LST", "old");
            }
        };
        reset();
        FailingFileSeam counting(0, 0);
        {
            ScopedFileSeam installed(counting);
            ASSERT_EQ(writeNew(), 0);
        }
        ASSERT_GE(counting.callCount(), 5) << "create, writes, sync, close, replace";
        // Call n fails and the write starts afresh on a reset folder. If the open itself fails,
        // writeNew returns -1 without a stream to commit.
        for (int n = 1; n <= counting.callCount(); ++n) {
            SCOPED_TRACE(::testing::Message() << "failing call " << n);
            reset();
            FailingFileSeam failing(n, ENOSPC);
            // Declared outside the block so that the seam is gone again before the folder is
            // examined.
            int result = 0;
            {
                ScopedFileSeam installed(failing);
                result = writeNew();
            }
            EXPECT_TRUE(failing.failed());
            EXPECT_EQ(result, -1);
            // After a failure the old bytes must still be there, not merely either version;
            // without an old file the folder must be empty.
            if (targetExists) {
                EXPECT_EQ(readHost("SONGS.LST"), "old");
                EXPECT_EQ(hostNames(), std::set<std::string>{"SONGS.LST"});
            } else {
                EXPECT_TRUE(hostNames().empty());
            }
        }
    }
}

// Two files put in place as one, one replacing an old file and one new:
// after a failure at any call both are as they were, after success both are
// new; only an old file whose deletion failed may stay, under a hidden name.
TEST_F(WholeFiles, FilesCommittedTogetherAreAllOldOrAllNew) {
    // A failed open leaves a nullptr in the array. commitWholeFiles gets it all the same, and must
    // then fail and drop the other stream's temporary.
    auto writeBoth = [&] {
        DosFile* files[] = {openWholeFile("A:\\PAIR1.DTA", "w"),
                            openWholeFile("A:\\PAIR2.DTA", "wb")};
        for (DosFile* f : files) {
            if (f != nullptr) {
                writeText("new", f);
            }
        }
        return commitWholeFiles(files);
    };
    auto reset = [&] {
        // hostNames returns a finished set, so removing files does not disturb the loop. This also
        // clears hidden files that an earlier pass may have left.
        for (const std::string& name : hostNames()) {
            std::filesystem::remove(host(name));
        }
        makeFile("PAIR1.DTA", "old");
    };
    reset();
    FailingFileSeam counting(0, 0);
    {
        ScopedFileSeam installed(counting);
        ASSERT_EQ(writeBoth(), 0);
    }
    for (int n = 1; n <= counting.callCount(); ++n) {
        SCOPED_TRACE(::testing::Message() << "failing call " << n);
        reset();
        FailingFileSeam failing(n, EPERM);
        int result = 0;
        {
            ScopedFileSeam installed(failing);
            result = writeBoth();
        }
        EXPECT_TRUE(failing.failed());
        std::set<std::string> names = hostNames();
        if (result != 0) {
            EXPECT_EQ(names, std::set<std::string>{"PAIR1.DTA"});
            EXPECT_EQ(readHost("PAIR1.DTA"), "old");
            continue;
        }
        // A failed call may still end in success: once both new files are in place, failing to
        // delete the old one moved aside undoes nothing. That leftover must carry the hidden
        // prefix and the old bytes.
        EXPECT_EQ(readHost("PAIR1.DTA"), "new");
        EXPECT_EQ(readHost("PAIR2.DTA"), "new");
        names.erase("PAIR1.DTA");
        names.erase("PAIR2.DTA");
        for (const std::string& left : names) {
            EXPECT_TRUE(left.starts_with(".orventa-")) << left;
            EXPECT_EQ(readHost(left), "old");
        }
    }
    reset();
    // The first stream is good and its target exists, yet the missing second one must stop both;
    // the folder ends with PAIR1.DTA alone.
    DosFile* withMissing[] = {openWholeFile("A:\\PAIR1.DTA", "w"), nullptr};
    EXPECT_EQ(commitWholeFiles(withMissing), -1);
    EXPECT_EQ(hostNames(), std::set<std::string>{"PAIR1.DTA"});
}

// The replacing renames and directory syncs of a run, in order.
class RecordingSeam : public FileSeam {
  public:
    int replaceHost(const char* oldHostPath, const char* newHostPath) override {
        int rc = FileSeam::replaceHost(oldHostPath, newHostPath);
        calls.push_back("replace " + std::filesystem::path(newHostPath).filename().string());
        return rc;
    }
    int syncDirHost(const char* hostDir) override {
        calls.push_back("sync " + std::string(hostDir));
        return FileSeam::syncDirHost(hostDir);
    }
    std::vector<std::string> calls;
};

// A group is synced once per directory, after all its renames: PAIR1 and PAIR2 share the sync of
// root and PAIR3 gets that of SUB, which makes two syncs for three files.
TEST_F(WholeFiles, TheDirectoryIsSyncedAfterEachReplacingRename) {
    makeDir("SUB");
    RecordingSeam recording;
    {
        ScopedFileSeam installed(recording);
        DosFile* one = openWholeFile("A:\\ONE.LST", "w");
        ASSERT_NE(one, nullptr);
        ASSERT_EQ(commitWholeFile(one), 0);
        DosFile* pair[] = {openWholeFile("A:\\PAIR1.DTA", "w"), openWholeFile("A:\\PAIR2.DTA", "w"),
                           openWholeFile("A:\\SUB\\PAIR3.DTA", "w")};
        ASSERT_EQ(commitWholeFiles(pair), 0);
    }
    EXPECT_EQ(recording.calls,
              (std::vector<std::string>{"replace ONE.LST", "sync " + root, "replace PAIR1.DTA",
                                        "replace PAIR2.DTA", "replace PAIR3.DTA", "sync " + root,
                                        "sync " + host("SUB")}));
}

// Writers killed after they made their temporaries: a listing removes those
// whose process is gone, and keeps those of a live one, an old file moved
// aside (the only copy while its new one is not in place) and names of others.
TEST_F(WholeFiles, AListingRemovesTheTemporariesOfWritersThatAreGone) {
    pid_t gone = fork();
    // _exit ends the child at once, without the exit handlers and buffered output it copied from
    // the test process.
    if (gone == 0) {
        _exit(0);
    }
    ASSERT_GT(gone, 0);
    // Waiting reaps the child; until then its process id would still exist.
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = ".orventa-" + std::to_string(gone);
    // The parent of the test is a running process other than the test itself, so its temporary
    // counts as one still in use.
    const std::string live = ".orventa-" + std::to_string(getppid());
    makeDir("SONGS");
    for (const std::string& name :
         std::vector<std::string>{dead + "-0.tmp", dead + "-1.tmp", dead + "-2.old",
                                  live + "-0.tmp", ".orventa-x-0.tmp", "SONG.MID"}) {
        makeFile("SONGS/" + name, "bytes");
    }
    FindData found;
    // The listing is what does the removal, so it must come before the names are read. Of the dead
    // writer's three files the two .tmp ones go and the .old one stays.
    ASSERT_EQ(findFirst("A:\\SONGS\\*.*", 0, found), 0);
    EXPECT_EQ(hostNames("SONGS"), (std::set<std::string>{dead + "-2.old", live + "-0.tmp",
                                                         ".orventa-x-0.tmp", "SONG.MID"}));
}

} // namespace
} // namespace orventa::dos
