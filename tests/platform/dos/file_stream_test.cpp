// File streams in text and binary mode, open modes, delete and rename, and
// failures of the host: a full device and each failing call of the seam.
#include "contract/play_files.h"
#include "dos_fixture.h"
#include "platform/codepage/codepage.h"
#include "platform/dos/file_seam.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace orventa::dos {
namespace {

using codepage::sjis;
using testing::DosFixture;

// Exercises DOS file streams against real host files and compares the bytes that end up there.
// Tests open DOS names relative to A:\MUSIC, the current directory set here, and look at the
// result through host paths. Host failures come from a seam object that ScopedFileSeam puts in the
// way of the host calls; it counts calls, fails a chosen one or sends opens elsewhere. The backup
// test first counts the calls of a good run and then repeats the run with each of them failing in
// turn.
class Files : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        makeDir("MUSIC");
        ASSERT_EQ(changeDirectory("A:\\MUSIC"), 0);
    }
};

// Gathers lines until readLine returns nullptr, with their '\n' where they had one. A line over
// 126 characters would arrive in several pieces.
std::vector<std::string> readLines(DosFile* f) {
    std::vector<std::string> lines;
    char buffer[127];
    while (readLine(buffer, sizeof buffer, f) != nullptr) {
        lines.emplace_back(buffer);
    }
    return lines;
}

TEST_F(Files, TextModeWritesCrLf) {
    DosFile* f = openFile("LIST.TXT", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(writeText("a\nb\n", f), 0);
    // The result counts characters before the line end is widened: "0007 | X\n" is 9, though 10
    // bytes reach the file.
    EXPECT_EQ(printText(f, "%04u | %s\n", 7u, "X"), 9);
    EXPECT_EQ(closeFile(f), 0);
    EXPECT_EQ(readHost("MUSIC/LIST.TXT"), "a\r\nb\r\n0007 | X\r\n");
}

// CR LF becomes '\n', a lone LF also ends a line and a lone CR is kept as data. Ctrl-Z counts as
// the end of the file, so "last" comes without a line end and "junk" is not seen.
TEST_F(Files, TextModeReadsCrLfAndStopsAtCtrlZ) {
    makeFile("MUSIC/LIST.TXT", std::string("one\r\ntwo\nlone\rcr\r\nlast") + "\x1a" + "junk\r\n");
    DosFile* f = openFile("LIST.TXT", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readLines(f), (std::vector<std::string>{"one\n", "two\n", "lone\rcr\n", "last"}));
    EXPECT_TRUE(atEndOfFile(f));
    EXPECT_EQ(readChar(f), -1);
    EXPECT_EQ(closeFile(f), 0);
}

// The buffer of 127 holds 126 characters and the closing NUL, so 200 x's arrive as 126 and then 74
// with the line end. Nothing of the line is dropped.
TEST_F(Files, LineReaderCutsLongLines) {
    makeFile("MUSIC/LONG.TXT", std::string(200, 'x') + "\r\n");
    DosFile* f = openFile("LONG.TXT", "rt");
    ASSERT_NE(f, nullptr);
    char buffer[127];
    ASSERT_NE(readLine(buffer, sizeof buffer, f), nullptr);
    EXPECT_EQ(std::string(buffer), std::string(126, 'x'));
    ASSERT_NE(readLine(buffer, sizeof buffer, f), nullptr);
    EXPECT_EQ(std::string(buffer), std::string(74, 'x') + "\n");
    EXPECT_EQ(readLine(buffer, sizeof buffer, f), nullptr);
    closeFile(f);
}

TEST_F(Files, BinaryModeKeepsEveryByte) {
    std::string bytes = "MThd\r\n\x1a";
    bytes += std::string(1000, '\0');
    bytes += "end";
    makeFile("MUSIC/SONG.MID", bytes);
    DosFile* f = openFile("SONG.MID", "rb");
    ASSERT_NE(f, nullptr);
    char head[600];
    EXPECT_EQ(readFile(head, sizeof head, f), sizeof head);
    EXPECT_EQ(std::string(head, 7), bytes.substr(0, 7));
    EXPECT_EQ(tellFile(f), 600);
    EXPECT_EQ(seekFile(f, -3, SEEK_END), 0);
    char tail[10];
    EXPECT_EQ(readFile(tail, sizeof tail, f), 3u);
    EXPECT_EQ(std::string(tail, 3), "end");
    EXPECT_TRUE(atEndOfFile(f));
    // Seeking clears the end-of-file state. Offset 4 is the CR; reading it leaves the position at
    // 5, and the step of 1 passes the LF to reach the 0x1a at 6.
    EXPECT_EQ(seekFile(f, 4, SEEK_SET), 0);
    EXPECT_FALSE(atEndOfFile(f));
    EXPECT_EQ(readChar(f), '\r');
    EXPECT_EQ(seekFile(f, 1, SEEK_CUR), 0);
    EXPECT_EQ(readChar(f), 0x1a);
    EXPECT_EQ(closeFile(f), 0);
}

// A head read is one host read of its size; small reads after it come from
// the stream's buffer, not one host read each.
TEST_F(Files, SmallBinaryReadsAfterTheHeadAreBuffered) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        bytes += static_cast<char>('a' + i % 26);
    }
    makeFile("MUSIC/SONG.MID", bytes);
    // A first argument of 0 makes no call fail, so the seam merely counts the host reads.
    FailingFileSeam reads(0, 0, CALL_READ);
    ScopedFileSeam scoped(reads);
    DosFile* f = openFile("SONG.MID", "rb");
    ASSERT_NE(f, nullptr);
    char head[40];
    ASSERT_EQ(readFile(head, sizeof head, f), sizeof head);
    EXPECT_EQ(reads.callCount(), 1);
    std::string rest;
    // The 960 bytes left make 48 records of 20, and a read of 0 bytes ends the loop. The limit of
    // three host reads leaves room for the head, one buffer fill and one that finds the end.
    for (char record[20]; std::size_t got = readFile(record, sizeof record, f);) {
        rest.append(record, got);
    }
    EXPECT_EQ(std::string(head, sizeof head) + rest, bytes);
    EXPECT_LE(reads.callCount(), 3);
    EXPECT_EQ(closeFile(f), 0);
}

TEST_F(Files, OpenModes) {
    makeFile("MUSIC/OLD.TXT", "0123456789");
    struct Case {
        const char* mode;
        const char* write;
        const char* content;
    } cases[] = {
        {"w", "new\n", "new\r\n"},  {"wb", "new\n", "new\n"},    {"a", "+\n", "0123456789+\r\n"},
        {"ab", "+", "0123456789+"}, {"r+b", "ab", "ab23456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The modes need the ten digits back: "r+b" overwrites the first two in place, "a" adds
        // after them and "w" discards them.
        makeFile("MUSIC/OLD.TXT", "0123456789");
        DosFile* f = openFile("OLD.TXT", c.mode);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(writeText(c.write, f), 0);
        EXPECT_EQ(closeFile(f), 0);
        EXPECT_EQ(readHost("MUSIC/OLD.TXT"), c.content);
    }
    // The file exists by now, so a nullptr has to come from the mode.
    for (const char* bad : {"", "x", "rw", "r+q"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(openFile("OLD.TXT", bad), nullptr);
    }
    DosFile* f = openFile("OLD.TXT", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(writeText("x", f), -1);
    EXPECT_EQ(closeFile(f), 0);
}

TEST_F(Files, UpdateModeSwitchesBetweenReadAndWrite) {
    makeFile("MUSIC/HEAD.BIN", "0123456789");
    DosFile* f = openFile("HEAD.BIN", "r+b");
    ASSERT_NE(f, nullptr);
    char two[2];
    ASSERT_EQ(readFile(two, 2, f), 2u);
    // An update stream needs a seek between reading and writing, even one that goes nowhere. Here
    // 01 is read, AB replaces 23, and the next read gives 4.
    ASSERT_EQ(seekFile(f, 0, SEEK_CUR), 0);
    EXPECT_EQ(writeFile("AB", 2, f), 2u);
    ASSERT_EQ(seekFile(f, 0, SEEK_CUR), 0);
    EXPECT_EQ(readChar(f), '4');
    EXPECT_EQ(closeFile(f), 0);
    EXPECT_EQ(readHost("MUSIC/HEAD.BIN"), "01AB456789");
}

TEST_F(Files, NewFilesTakeTheirDosNameOnTheHost) {
    for (std::string name : {std::string(PLAY_FILE_NAME), sjis("曲名.TXT")}) {
        DosFile* f = openFile(name, "w");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(closeFile(f), 0);
    }
    EXPECT_TRUE(hostExists(std::string("MUSIC/") + PLAY_FILE_NAME));
    EXPECT_TRUE(hostExists("MUSIC/曲名.TXT"));
    // NEC and IBM codes of characters that have others too: the host name
    // lists under those (or under an alias, for an IBM code the screen cannot
    // draw), yet the name the file was made under, in either case, still
    // finds it.
    for (std::string name :
         {std::string("\x87\x90.TXT"), std::string("\xed\x47.TXT"), std::string("a\xed\x47.txt")}) {
        SCOPED_TRACE(name);
        DosFile* f = openFile(name, "wb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(writeFile("x", 1, f), 1u);
        EXPECT_EQ(closeFile(f), 0);
        f = openFile(name, "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(closeFile(f), 0);
        EXPECT_EQ(deleteFile(name), 0);
        EXPECT_EQ(openFile(name, "rb"), nullptr);
    }
    // The first name does not fit DOS's eight and three characters; the second is a Shift JIS lead
    // byte without its second byte. Neither may create a file.
    EXPECT_EQ(openFile("My File.txt", "w"), nullptr);
    EXPECT_EQ(openFile("\x95", "w"), nullptr);
}

TEST_F(Files, RefusedOpens) {
    makeDir("MUSIC/SUB");
    makeFile("MUSIC/ro.txt", "keep");
    std::filesystem::permissions(host("MUSIC/ro.txt"), std::filesystem::perms::owner_read);
    EXPECT_EQ(openFile("SUB", "r"), nullptr);
    EXPECT_EQ(openFile("SUB", "w"), nullptr);
    EXPECT_EQ(openFile("MISSING.TXT", "r"), nullptr);
    EXPECT_EQ(openFile("RO.TXT", "w"), nullptr);
    EXPECT_EQ(openFile("RO.TXT", "r+b"), nullptr);
    // A POSIX host lets a read-only file be deleted if its directory is writable, so this refusal
    // has to come from the DOS layer.
    EXPECT_EQ(deleteFile("RO.TXT"), -1);
    EXPECT_EQ(readHost("MUSIC/ro.txt"), "keep");
    DosFile* f = openFile("RO.TXT", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(closeFile(f), 0);
}

TEST_F(Files, DeleteAndRenameWithinADirectory) {
    makeDir("MUSIC/SUB");
    makeFile("MUSIC/song.mid", "song");
    makeFile("MUSIC/SONG.BAK", "old");
    makeFile("MUSIC/Orventa$.$$$", "new");
    // Unlike POSIX rename, renameFile refuses an existing target, which is why the backup is
    // deleted first.
    EXPECT_EQ(renameFile("SONG.MID", "SONG.BAK"), -1);
    EXPECT_EQ(deleteFile("SONG.BAK"), 0);
    EXPECT_EQ(deleteFile("SONG.BAK"), -1);
    EXPECT_EQ(deleteFile("SUB"), -1);
    EXPECT_EQ(renameFile("SONG.MID", "A:\\MUSIC\\SONG.BAK"), 0);
    EXPECT_EQ(renameFile("ORVENTA$.$$$", "SONG.MID"), 0);
    EXPECT_EQ(readHost("MUSIC/SONG.BAK"), "song");
    EXPECT_EQ(readHost("MUSIC/SONG.MID"), "new");
    EXPECT_FALSE(hostExists("MUSIC/song.mid"));

    // A rename stays within one directory, and the new name must be a DOS name. These failed calls
    // leave the source as it was.
    EXPECT_EQ(renameFile("SONG.MID", "A:\\SONG.MID"), -1);
    EXPECT_EQ(renameFile("SONG.MID", "Long Name.mid"), -1);
    EXPECT_EQ(renameFile("NOPE.MID", "X.MID"), -1);
    EXPECT_EQ(readHost("MUSIC/SONG.MID"), "new");
}

// With no descriptor left, opens and listings fail as any host error does,
// the held directory's included, and work again once descriptors are free.
TEST_F(Files, NoDescriptorLeftFailsQuietly) {
    makeFile("MUSIC/SONG.MID", "song");
    makeFile("MUSIC/SUB/A.MID", "a");
    // The converters are opened once, at start-up in the program.
    ASSERT_TRUE(codepage::sjisToUtf8("a") && codepage::utf8ToSjis("a"));
    DosFile* f = openFile("SONG.MID", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(closeFile(f), 0);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    rlimit lowered = limit;
    lowered.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 256);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::vector<int> spent;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
        spent.push_back(fd);
    }
    // Read straight after the failed open, before another call can change errno; it proves that
    // descriptors ran out and that the open did not fail for another reason.
    ASSERT_EQ(errno, EMFILE);
    EXPECT_EQ(openFile("SONG.MID", "rb"), nullptr);
    EXPECT_EQ(openFile("NEW.TXT", "w"), nullptr);
    FindData found;
    EXPECT_EQ(findFirst("SUB\\*.*", 0x21, found), -1);
    for (int fd : spent) {
        ::close(fd);
    }
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_FALSE(hostExists("MUSIC/NEW.TXT"));
    f = openFile("SONG.MID", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(closeFile(f), 0);
    EXPECT_EQ(findFirst("SUB\\*.*", 0x21, found), 0);
}

// Every open of the file goes to /dev/full, whose writes fail with ENOSPC.
class FullDeviceSeam : public FileSeam {
  public:
    // The caller's directory, name and flags are dropped, so the open makes no file called
    // FULL.TXT. AT_FDCWD has no effect with an absolute path.
    int openHost(int, const char*, int, mode_t) override {
        return FileSeam::openHost(AT_FDCWD, "/dev/full", O_WRONLY, 0);
    }
};

// Six characters fit the buffer, so their failure comes out in closeFile; with 10000 bytes the
// device is reached during the write. After that the error sticks, and later writes and the close
// fail too.
TEST_F(Files, FullDeviceFailsWritesAndClose) {
    FullDeviceSeam full;
    ScopedFileSeam scoped(full);
    DosFile* small = openFile("FULL.TXT", "w");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(writeText("short\n", small), 0); // still in the buffer
    EXPECT_EQ(closeFile(small), -1);

    DosFile* big = openFile("FULL.TXT", "wb");
    ASSERT_NE(big, nullptr);
    std::string data(10000, 'x');
    EXPECT_LT(writeFile(data.data(), data.size(), big), data.size());
    EXPECT_TRUE(hasError(big));
    EXPECT_EQ(writeText("more", big), -1);
    EXPECT_EQ(printText(big, "%d", 1), -1);
    EXPECT_EQ(closeFile(big), -1);
}

// A list file written as the system writes one, then the backup dance of a
// rewrite: each step's failure must come back as a failure.
int writeListAndSwap() {
    DosFile* f = openFile("NEW.TXT", "w");
    if (f == nullptr) {
        return -1;
    }
    std::string line(100, 'x');
    bool ok = true;
    for (int i = 0; i < 100; ++i) {
        // printText stands left of && so that it runs even after a failure; closeFile below does
        // likewise, which releases the stream on that path too. A line is 109 bytes with its CR,
        // 10900 in all.
        ok = printText(f, "%04d | %s\n", i, line.c_str()) > 0 && ok;
    }
    ok = closeFile(f) == 0 && ok;
    // The order matters: renameFile refuses an existing target, so LIST.BAK must go before
    // LIST.TXT takes its name, and LIST.TXT before NEW.TXT does. A failed step stops the rest.
    return ok && deleteFile("LIST.BAK") == 0 && renameFile("LIST.TXT", "LIST.BAK") == 0 &&
                   renameFile("NEW.TXT", "LIST.TXT") == 0
               ? 0
               : -1;
}

TEST_F(Files, EachFailingCallIsReported) {
    auto fixture = [&] {
        makeFile("MUSIC/LIST.TXT", "old");
        makeFile("MUSIC/LIST.BAK", "older");
        std::filesystem::remove(host("MUSIC/NEW.TXT"));
    };
    fixture();
    FailingFileSeam counting(0, 0);
    {
        ScopedFileSeam scoped(counting);
        ASSERT_EQ(writeListAndSwap(), 0);
    }
    // With few calls counted the loop below would prove little; at zero it would not run.
    ASSERT_GE(counting.callCount(), 7);
    for (int errnoValue : {ENOSPC, EIO, EACCES}) {
        for (int n = 1; n <= counting.callCount(); ++n) {
            SCOPED_TRACE("errno " + std::to_string(errnoValue) + " call " + std::to_string(n));
            // Restored before the failing seam goes in, so preparation cannot use up the failure.
            fixture();
            FailingFileSeam failing(n, errnoValue);
            ScopedFileSeam scoped(failing);
            EXPECT_EQ(writeListAndSwap(), -1);
            // Shows that the run got as far as call n, so the -1 goes with the planned failure.
            EXPECT_TRUE(failing.failed());
        }
    }
}

} // namespace
} // namespace orventa::dos
