// The drives file: its lines, its errors by file and line, and where start-up
// finds it when ORVENTA_DRIVES is not set.
#include "dos_fixture.h"

#include <gmock/gmock.h>

namespace orventa::dos {
namespace {

using testing::DosFixture;
using ::testing::HasSubstr;
using testing::ScopedEnv;
using testing::ScopedHostCwd;

// Takes drives files from a text in memory up to start-up from a file on disk. The syntax tests
// give parseDrivesFile a text and the name its errors are to carry. The start-up tests set the
// environment and the working directory before startDos, which prefers ORVENTA_DRIVES, then a
// drives file, and falls back to drive A: on the working directory.
TEST(DrivesFileSyntax, GoodLinesKeepBlanksCommasAndSemicolonsInPaths) {
    std::string error;
    // In the third line the blanks round the letter and the trailing blanks and CR go, but the
    // comma, the semicolon and the inner blanks stay part of the path.
    auto mounts = parseDrivesFile("# my drives\n"
                                  "\n"
                                  "c = /home/me/My Songs, old; new  \r\n"
                                  "   A=/x\n"
                                  "B removable = /media/floppy\n",
                                  "drives", error);
    ASSERT_TRUE(mounts) << error;
    ASSERT_EQ(mounts->size(), 3u);
    EXPECT_EQ((*mounts)[0].letter, 'A');
    EXPECT_EQ((*mounts)[0].hostRoot, "/x");
    EXPECT_EQ((*mounts)[1].letter, 'B');
    EXPECT_TRUE((*mounts)[1].removable);
    EXPECT_EQ((*mounts)[2].letter, 'C');
    EXPECT_EQ((*mounts)[2].hostRoot, "/home/me/My Songs, old; new");
    EXPECT_FALSE((*mounts)[2].removable);

    // The written text must parse back to the same drives, with the commas and blanks of the path
    // and the removable mark intact.
    auto again = parseDrivesFile(drivesFileText(*mounts), "again", error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ((*again)[2].hostRoot, (*mounts)[2].hostRoot);
    EXPECT_TRUE((*again)[1].removable);
}

TEST(DrivesFileSyntax, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "f: no drives given"},
        {"# only a comment\n", "f: no drives given"},
        {"A /x\n", "f:1: expected LETTER [removable] = PATH"},
        {"\n1 = /x\n", "f:2: expected a drive letter"},
        {"AB = /x\n", "f:1: expected a drive letter"},
        {"= /x\n", "f:1: expected a drive letter"},
        {"A floppy = /x\n", "f:1: unknown word \"floppy\""},
        {"A = music\n", "f:1: the directory must be an absolute host path"},
        {"A =   \n", "f:1: the directory must be an absolute host path"},
        {"A = /x\n# two\na = /y\n", "f:3: drive A: is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(parseDrivesFile(c.text, "f", error));
        EXPECT_THAT(error, HasSubstr(c.reason));
    }
}

class DrivesFileStart : public DosFixture {};

TEST_F(DrivesFileStart, TheUsersFileServesWhenTheVariableIsUnset) {
    makeDir("config/orventa");
    makeDir("Songs, all; of them");
    makeFile("config/orventa/drives", "M = " + host("Songs, all; of them") + "\n");
    ScopedEnv drives("ORVENTA_DRIVES", nullptr);
    ScopedEnv file("ORVENTA_DRIVES_FILE", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", host("config").c_str());
    // The working directory must lie on a listed drive, or startDos would return -2.
    ScopedHostCwd cwd(host("Songs, all; of them"));
    std::string error;
    ASSERT_EQ(startDos(error), 0) << error;
    EXPECT_EQ(driveLetters(), "M");
    EXPECT_EQ(getCurrentDirectory(), "M:\\");

    // The variable comes first.
    std::string table = "A=" + root;
    // The drives file is still in place, yet M: must be gone after this second start: the table
    // replaces the file's drives and is not added to them.
    ScopedEnv set("ORVENTA_DRIVES", table.c_str());
    ASSERT_EQ(startDos(error), 0) << error;
    EXPECT_EQ(driveLetters(), "A");
}

TEST_F(DrivesFileStart, ErrorsAreOneLineNamingTheFile) {
    makeDir("config/orventa");
    makeFile("config/orventa/drives", "A = " + host("missing") + "\n");
    ScopedEnv drives("ORVENTA_DRIVES", nullptr);
    ScopedEnv file("ORVENTA_DRIVES_FILE", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", host("config").c_str());
    ScopedHostCwd cwd(root);
    std::string error;
    EXPECT_EQ(startDos(error), -1);
    EXPECT_THAT(error, HasSubstr("orventa: " + host("config/orventa/drives") + ": drive A: "));
    EXPECT_THAT(error, HasSubstr("is not a directory"));

    makeFile("config/orventa/drives", "A = " + root + "\nB = here\n");
    EXPECT_EQ(startDos(error), -1);
    EXPECT_EQ(error, "orventa: " + host("config/orventa/drives") +
                         ":2: the directory must be an absolute host path");

    // A file named outright must be readable, whereas a missing file in the configuration
    // directory is no error, as the next test shows.
    ScopedEnv named("ORVENTA_DRIVES_FILE", host("nothing").c_str());
    EXPECT_EQ(startDos(error), -1);
    EXPECT_THAT(error, HasSubstr("ORVENTA_DRIVES_FILE: " + host("nothing") + " cannot be read"));
}

TEST_F(DrivesFileStart, WithoutAFileDriveAIsTheWorkingDirectory) {
    ScopedEnv drives("ORVENTA_DRIVES", nullptr);
    ScopedEnv file("ORVENTA_DRIVES_FILE", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", host("no config").c_str());
    // A table would be cut at the semicolon, so the fallback must take the path as it is.
    makeDir("a, b; c");
    ScopedHostCwd cwd(host("a, b; c"));
    std::string error;
    ASSERT_EQ(startDos(error), 0) << error;
    EXPECT_EQ(driveLetters(), "A");
    EXPECT_EQ(getCurrentDirectory(), "A:\\");
}

} // namespace
} // namespace orventa::dos
