// The drive table: its syntax and errors, start-up from the host working
// directory, the drive list, device codes, drive status and free space.
#include "dos_fixture.h"

#include <gmock/gmock.h>
#include <sys/statvfs.h>

namespace orventa::dos {
namespace {

using testing::DosFixture;
using ::testing::HasSubstr;
using testing::ScopedEnv;
using testing::ScopedHostCwd;

// Takes drive tables from plain parsing up to mounted drives. The syntax tests call
// parseDriveTable directly, while the StartDos tests put the table in the environment and set the
// working directory first, since startDos depends on both. The Drives tests mount C: and D: beside
// the fixture's A: and leave B: empty, a gap their expectations rely on.
TEST(DriveTableSyntax, GoodTablesInLetterOrder) {
    std::string error;
    auto mounts = parseDriveTable("c=/tmp/x/;A=/home/me/midi;B=/media/floppy,removable", error);
    ASSERT_TRUE(mounts) << error;
    ASSERT_EQ(mounts->size(), 3u);
    EXPECT_EQ((*mounts)[0].letter, 'A');
    EXPECT_EQ((*mounts)[0].hostRoot, "/home/me/midi");
    EXPECT_FALSE((*mounts)[0].removable);
    EXPECT_EQ((*mounts)[1].letter, 'B');
    EXPECT_TRUE((*mounts)[1].removable);
    EXPECT_EQ((*mounts)[2].letter, 'C');
    EXPECT_EQ((*mounts)[2].hostRoot, "/tmp/x");
}

TEST(DriveTableSyntax, BadTablesSayWhy) {
    struct Case {
        const char* table;
        // Matched as a substring, so a case can leave out the entry number. Entries count from 1:
        // in "A=/x;A=/y" the second is at fault.
        const char* reason;
    } cases[] = {
        {"", "no drives"},
        {"A", "entry 1 \"A\": expected a drive letter"},
        {"1=/x", "expected a drive letter"},
        {"AB=/x", "expected a drive letter"},
        {"A=music", "absolute host path"},
        {"A=", "absolute host path"},
        {"A=/x;A=/y", "entry 2 \"A=/y\": drive A: is given twice"},
        {"A=/x,floppy", "unknown option \"floppy\""},
        {"A=/x;", "entry 2 \"\": an empty entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        std::string error;
        EXPECT_FALSE(parseDriveTable(c.table, error));
        EXPECT_THAT(error, HasSubstr(c.reason));
    }
}

class StartDos : public DosFixture {};

TEST_F(StartDos, WithoutATableDriveAIsTheWorkingDirectory) {
    ScopedEnv drives("ORVENTA_DRIVES", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", host("no config").c_str());
    ScopedHostCwd cwd(root);
    std::string error;
    ASSERT_EQ(startDos(error), 0) << error;
    EXPECT_EQ(driveLetters(), "A");
    EXPECT_EQ(getCurrentDirectory(), "A:\\");
}

TEST_F(StartDos, TheWorkingDirectoryBecomesCurrentOnItsDrive) {
    makeDir("other");
    makeDir("Music Box/old");
    std::string table = "A=" + host("other") + ";C=" + root;
    ScopedEnv drives("ORVENTA_DRIVES", table.c_str());
    ScopedHostCwd cwd(host("Music Box/old"));
    std::string error;
    ASSERT_EQ(startDos(error), 0) << error;
    // Drives count from 0 here (C: is 2) but from 1 in getCurrentDirectory, where 1 is A:. The
    // path comes back in DOS names: "Music Box" loses its blank and is cut to six characters plus
    // ~1.
    EXPECT_EQ(currentDrive(), 2);
    EXPECT_EQ(getCurrentDirectory(), "C:\\MUSICB~1\\OLD");
    EXPECT_EQ(getCurrentDirectory(1), "A:\\");
}

// A result of -2 means that the table is good but the working directory is on none of its drives;
// -1 means that the table or a directory it names is refused.
TEST_F(StartDos, FailuresAreOneLineForStderr) {
    makeDir("drive");
    makeDir("elsewhere");
    struct Case {
        std::string table;
        int result;
        const char* text;
    } cases[] = {
        {"A=" + host("drive"), -2, "lies on no drive"},
        {"A=" + host("drive") + ",tape", -1, "orventa: ORVENTA_DRIVES: entry 1"},
        {"A=" + host("missing"), -1, "is not a directory"},
    };
    ScopedHostCwd cwd(host("elsewhere"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        ScopedEnv drives("ORVENTA_DRIVES", c.table.c_str());
        std::string error;
        EXPECT_EQ(startDos(error), c.result);
        EXPECT_THAT(error, HasSubstr(c.text));
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

class Drives : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        makeDir("floppy");
        makeDir("hard");
        ASSERT_EQ(mountDrive('C', host("floppy"), true), 0);
        ASSERT_EQ(mountDrive('D', host("hard")), 0);
    }
};

// Removable drives are numbered apart from the others: A:, B: and D: take 0x80, 0x81 and 0x82
// while C: takes 0x90. A zero ends the list and the code table, hence the extra array element.
TEST_F(Drives, ListAndDeviceCodesInLetterOrder) {
    EXPECT_EQ(driveLetters(), "ACD");
    uint16_t list[DRIVE_COUNT + 1];
    gatherDriveList(list);
    EXPECT_EQ(list[0], 'A');
    EXPECT_EQ(list[1], 'C');
    EXPECT_EQ(list[2], 'D');
    EXPECT_EQ(list[3], 0);
    // B: has no drive but stands below the last one, so it reads as fixed.
    EXPECT_EQ(deviceCodeTable(), (std::vector<uint8_t>{0x80, 0x81, 0x90, 0x82, 0x00}));
}

TEST_F(Drives, RemovableDriveStatusFollowsItsRoot) {
    EXPECT_EQ(driveStatus("C:\\SONG.MID"), DRIVE_READY);
    EXPECT_EQ(driveStatus("a:\\"), DRIVE_READY);
    // Z: is not mounted and still reports ready, so this status cannot tell whether a drive
    // exists.
    EXPECT_EQ(driveStatus("Z:\\"), DRIVE_READY);

    std::filesystem::permissions(host("floppy"), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
    EXPECT_EQ(driveStatus("C:\\"), DRIVE_WRITE_PROTECTED);
    EXPECT_EQ(openFile("C:\\NEW.TXT", "w"), nullptr);

    // Works only while the directory is empty: had the open above made NEW.TXT, remove would
    // throw.
    std::filesystem::remove(host("floppy"));
    EXPECT_EQ(driveStatus("C:\\"), DRIVE_NOT_READY);
    FindData found;
    EXPECT_EQ(findFirst("C:\\*.*", 0x21, found), -1);
    EXPECT_EQ(diskFreeBytes(3), 0u);
    EXPECT_EQ(driveStatus("D:\\"), DRIVE_READY);
}

TEST_F(Drives, FreeSpaceOfKnownDrivesOnly) {
    struct statvfs fs;
    ASSERT_EQ(statvfs(root.c_str(), &fs), 0);
    // The cast widens the product to 64 bits. With 5 GiB free the count must stop at 0xFFFFFFFF;
    // cut to 32 bits it would read as 1 GiB. A host with less room skips this check.
    if (static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize > 0xFFFFFFFFull) {
        EXPECT_EQ(diskFreeBytes(1), 0xFFFFFFFFu) << "saturates, never wraps";
    }
    EXPECT_GT(diskFreeBytes(1), 0u);
    // 0 asks for the current drive; 2 is the unmounted B: and 27 lies past Z:, and both give 0.
    EXPECT_GT(diskFreeBytes(0), 0u);
    EXPECT_EQ(diskFreeBytes(2), 0u);
    EXPECT_EQ(diskFreeBytes(27), 0u);
}

} // namespace
} // namespace orventa::dos
