// The start-up decisions taken from the arguments, the environment and the
// working directory.
#include "control/startup.h"

#include <gtest/gtest.h>
#include <vector>

namespace orventa {
namespace {

// An argument counts only when it is the single one: with two, startArgumentOf gives an empty
// string and the start is Fresh. ALL and CUR match in either case but only as whole words, while a
// leading 3 is enough for Shuffle. Longer text is cut to 15 characters.
TEST(StartArguments, ArgumentTable) {
    struct Case {
        std::vector<const char*> args;
        std::string startArgument;
        StartMode mode;
        // Fresh and Restore follow the cache, 1 with it and 0 without; AllDrives is 1 and
        // CurrentDir 0 either way.
        uint16_t modeWithCache, modeWithoutCache;
    };
    const Case cases[] = {
        {{"orventa"}, "", StartMode::Fresh, 1, 0},
        {{"orventa", "ALL"}, "ALL", StartMode::AllDrives, 1, 1},
        {{"orventa", "all"}, "all", StartMode::AllDrives, 1, 1},
        {{"orventa", "aLl"}, "aLl", StartMode::AllDrives, 1, 1},
        {{"orventa", "Cur"}, "Cur", StartMode::CurrentDir, 0, 0},
        {{"orventa", "cUR"}, "cUR", StartMode::CurrentDir, 0, 0},
        {{"orventa", "ALLX"}, "ALLX", StartMode::Restore, 1, 0},
        {{"orventa", "3"}, "3", StartMode::Shuffle, 0, 0},
        {{"orventa", "3anything"}, "3anything", StartMode::Shuffle, 0, 0},
        {{"orventa", "ALL", "CUR"}, "", StartMode::Fresh, 1, 0},
        {{"orventa", "3", "x"}, "", StartMode::Fresh, 1, 0},
        {{"orventa", "0123456789ABCDEFGH"}, "0123456789ABCDE", StartMode::Restore, 1, 0},
        {{"orventa", ""}, "", StartMode::Fresh, 1, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // The vector has no null pointer after its last argument, unlike a real argv, so the count
        // alone must bound the search.
        std::string arg = startArgumentOf(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(arg, c.startArgument);
        StartMode mode = startModeOf(arg);
        EXPECT_EQ(mode, c.mode);
        // The zeros in the Shuffle rows are fillers that are not compared.
        if (mode != StartMode::Shuffle) {
            EXPECT_EQ(allDriveModeFor(mode, 1), c.modeWithCache);
            EXPECT_EQ(allDriveModeFor(mode, 0), c.modeWithoutCache);
        }
    }
}

// Only exactly V4 or v4 gives 1; a trailing blank is enough for 0, and an unset variable counts
// like an empty one.
TEST(StartArguments, PlayerVersion) {
    const std::pair<std::optional<std::string>, uint16_t> cases[] = {
        {"V4", 1}, {"v4", 1}, {"V3", 0}, {"4", 0}, {"", 0}, {"V4 ", 0}, {std::nullopt, 0},
    };
    for (const auto& [pVer, version] : cases) {
        SCOPED_TRACE(pVer.value_or("(unset)"));
        EXPECT_EQ(playerVersionOf(pVer), version);
    }
}

// A separator goes in only where the directory lacks one. An empty directory gives the bare file
// name, not one at the root of a drive.
TEST(StartArguments, CacheTestPath) {
    EXPECT_EQ(cacheTestPath("C:\\CACHE"), "C:\\CACHE\\ORVETMP1.DTA");
    EXPECT_EQ(cacheTestPath("C:\\"), "C:\\ORVETMP1.DTA");
    EXPECT_EQ(cacheTestPath(""), "ORVETMP1.DTA");
    // The trail byte of "\x83\x5C" is no backslash.
    EXPECT_EQ(cacheTestPath("C:\\\x83\x5C"), "C:\\\x83\x5C\\ORVETMP1.DTA");
}

// startDir ends in a backslash so that a file name can be appended directly; listDir has one only
// at the root of a drive, and a bare "A:" is completed to that root.
TEST(StartArguments, StartDirectories) {
    const struct {
        const char* cwd;
        const char* startDir;
        const char* listDir;
    } cases[] = {
        {"A:\\MUSIC", "A:\\MUSIC\\", "A:\\MUSIC"},
        {"A:\\", "A:\\", "A:\\"},
        {"A:", "A:\\", "A:\\"},
        {"A:\\\x83\x5C", "A:\\\x83\x5C\\", "A:\\\x83\x5C"}, // a trail byte 0x5C
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cwd);
        StartDirs dirs = startDirsOf(c.cwd);
        EXPECT_EQ(dirs.startDir, c.startDir);
        EXPECT_EQ(dirs.listDir, c.listDir);
    }
}

} // namespace
} // namespace orventa
