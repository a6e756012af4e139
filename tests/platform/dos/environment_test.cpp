// The environment as the system sees it, and the program search along PATH.
#include "dos_fixture.h"

namespace orventa::dos {
namespace {

using testing::DosFixture;
using testing::ScopedEnv;

class Environment : public DosFixture {
  protected:
    // "temp dir" has a space, so its DOS form has to be the alias TEMPDI~1.
    void SetUp() override {
        DosFixture::SetUp();
        makeDir("MUSIC");
        makeDir("BIN");
        makeDir("temp dir");
    }
};

// A host directory on a drive is turned into its DOS path, with or without a trailing slash. One
// that is on no drive or does not exist makes the variable look unset. A value already in DOS
// form, and the plain text in P_VER, pass through as they are.
TEST_F(Environment, HostPathsBecomeDosPaths) {
    std::string onDrive = host("temp dir");
    struct Case {
        const char* name;
        std::optional<std::string> value;
        std::optional<std::string> seen;
    } cases[] = {
        {"TMP", onDrive, "A:\\TEMPDI~1"},
        {"TEMP", onDrive + "/", "A:\\TEMPDI~1"},
        {"RUVEZEV", onDrive, "A:\\TEMPDI~1"},
        {"TMP", "/", std::nullopt},
        {"TEMP", "/no/such/dir", std::nullopt},
        {"TMP", "C:\\TEMP", "C:\\TEMP"},
        {"RUVEZEV", "", std::nullopt}, // DOS has no empty variables
        {"P_VER", "v4", "v4"},
        {"P_VER", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value.value_or("(unset)"));
        // Lives for one turn of the loop, so no case sees the value left by the one before it.
        ScopedEnv env(c.name, c.value ? c.value->c_str() : nullptr);
        EXPECT_EQ(getEnv(c.name), c.seen);
    }
}

// The host separates entries with colons and the result uses semicolons. The directory off every
// drive and the empty entry between the two colons are left out, and the order of the others is
// kept.
TEST_F(Environment, PathKeepsTheDirectoriesOnDrives) {
    std::string path = "/nowhere:" + host("BIN") + "::" + host("MUSIC");
    ScopedEnv env("PATH", path.c_str());
    EXPECT_EQ(getEnv("PATH"), "A:\\BIN;A:\\MUSIC");
}

// What the program search opened, by its content; "" when nothing opened.
std::string openedOnPath(std::string_view name, const char* mode = "r") {
    DosFile* f = openOnPath(name, mode);
    if (f == nullptr) {
        return "";
    }
    // The buffer starts zeroed and the read leaves its last byte alone, so the text is always
    // terminated.
    char buffer[64] = {};
    readFile(buffer, sizeof buffer - 1, f);
    EXPECT_EQ(closeFile(f), 0);
    return buffer;
}

TEST_F(Environment, ProgramSearchCurrentDirectoryThenPathInOrder) {
    // Off every drive: a directory beside the drive's root.
    std::string offDrive = root + "-bin";
    std::filesystem::create_directories(offDrive);
    // The name is in lower case on purpose: the search asks for ORVE320.HLP and must find it off
    // the drives too, where case matters to the host.
    std::ofstream(offDrive + "/orve320.hlp") << "off";
    makeFile("BIN/ORVE320.HLP", "bin");
    makeFile("MUSIC/ORVE320.HLP", "music");
    // Apart from the directories that hold the file, PATH has a missing directory, a relative one
    // and one with a trailing slash; the search must get past the first two and still find the
    // file in the third.
    std::string path = "/nowhere:bin:" + host("BIN") + ":" + offDrive + "/:" + host("MUSIC");
    ScopedEnv env("PATH", path.c_str());

    // Nothing lies in A:\, so the first hit along PATH wins. From A:\MUSIC the file in the current
    // directory wins, although BIN stands earlier in PATH. Once the copy in BIN is gone the
    // directory off the drives is next, and after that MUSIC.
    EXPECT_EQ(openedOnPath("ORVE320.HLP"), "bin");
    ASSERT_EQ(changeDirectory("A:\\MUSIC"), 0);
    EXPECT_EQ(openedOnPath("orve320.hlp", "rb"), "music");
    std::filesystem::remove(host("BIN/ORVE320.HLP"));
    ASSERT_EQ(changeDirectory("A:\\BIN"), 0);
    EXPECT_EQ(openedOnPath("ORVE320.HLP"), "off");
    std::filesystem::remove(offDrive + "/orve320.hlp");
    EXPECT_EQ(openedOnPath("ORVE320.HLP"), "music");
    EXPECT_EQ(openedOnPath("NOTHERE.HLP"), "");
    // This directory stands beside the root, not in it, so TearDown would not remove it.
    std::filesystem::remove_all(offDrive);
}

TEST_F(Environment, ProgramSearchOpensForReadingOnly) {
    // The file is in the current directory, so the search would find it; a refusal below can only
    // come from the mode.
    makeFile("ORVE320.HLP", "keep");
    for (const char* mode : {"w", "a", "r+", "wb", "x"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(openOnPath("ORVE320.HLP", mode), nullptr);
    }
    // Shows that "w" was refused before the host file was opened, as opening it that way would
    // have emptied it.
    EXPECT_EQ(readHost("ORVE320.HLP"), "keep");
    EXPECT_EQ(openedOnPath("ORVE320.HLP", "rt"), "keep");
}

} // namespace
} // namespace orventa::dos
