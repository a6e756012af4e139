// The environment as the system sees it, and the program search along PATH.
#include "dos_fixture.h"

namespace orventa::dos {
namespace {

using testing::DosFixture;
using testing::ScopedEnv;

class Environment : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        makeDir("MUSIC");
        makeDir("BIN");
        makeDir("temp dir");
    }
};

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
        {"RUVEZEV", "", ""},
        {"P_VER", "v4", "v4"},
        {"P_VER", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value.value_or("(unset)"));
        ScopedEnv env(c.name, c.value ? c.value->c_str() : nullptr);
        EXPECT_EQ(getEnv(c.name), c.seen);
    }
}

TEST_F(Environment, PathKeepsTheDirectoriesOnDrives) {
    std::string path = "/nowhere:" + host("BIN") + "::" + host("MUSIC");
    ScopedEnv env("PATH", path.c_str());
    EXPECT_EQ(getEnv("PATH"), "A:\\BIN;A:\\MUSIC");
}

TEST_F(Environment, ProgramSearchCurrentDirectoryThenPath) {
    makeFile("BIN/ORVE320.HLP", "bin");
    makeFile("MUSIC/ORVE320.HLP", "music");
    std::string path = "/usr/bin:" + host("BIN") + ":" + host("MUSIC");
    ScopedEnv env("PATH", path.c_str());

    EXPECT_EQ(searchPath("ORVE320.HLP"), "A:\\BIN\\ORVE320.HLP");
    ASSERT_EQ(changeDirectory("A:\\MUSIC"), 0);
    EXPECT_EQ(searchPath("orve320.hlp"), "A:\\MUSIC\\ORVE320.HLP");
    std::filesystem::remove(host("BIN/ORVE320.HLP"));
    ASSERT_EQ(changeDirectory("A:\\BIN"), 0);
    EXPECT_EQ(searchPath("ORVE320.HLP"), "A:\\MUSIC\\ORVE320.HLP");
    EXPECT_EQ(searchPath("NOTHERE.HLP"), std::nullopt);
}

} // namespace
} // namespace orventa::dos
