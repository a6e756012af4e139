// `orventa DIR`: the folder a user names is listed, drive A: without a drive
// table (any name, blanks, ',' and ';' included), the start directory on a
// drive of the table otherwise; ALL and CUR may follow it; anything else is a
// usage error.
#include "launcher_fixture.h"
#include "player/smf_builder.h"

namespace orventa::launcher::testing {
namespace {

// Runs the real core, since the tests read the list that it draws; the fake one would show none.
class StartDirectoryTest : public LauncherFixture {
  protected:
    bool realCore() const override { return true; }

    // The first screen of a headless run of `orventa ARGS` from root/drive.
    LauncherRun listing(const std::string& args, const std::string& drives) {
        // The key script is empty, so the run ends by itself after its first screen, with the code
        // ScriptsUsedUp.
        std::ofstream(root / "keys") << "";
        // Without this, a run that draws nothing would be judged by the screen of the case before.
        fs::remove(root / "dump.1");
        // An empty drives text sets the variable to nothing, which counts as having no table. The
        // config directory is the test's own, so a drives file of the user who runs the tests
        // cannot change the result.
        return run(args, "ORVENTA_DRIVES=" + drives +
                             " XDG_CONFIG_HOME=" + (root / "config").string() +
                             " ORVENTA_KEYS=" + (root / "keys").string() +
                             " ORVENTA_DUMP=" + (root / "dump").string());
    }
    // Rows count from 1, so row must not be 0. A row past the end, or a dump never written, gives
    // an empty string, and the caller's search then fails with a message instead of reading out of
    // range.
    std::string screenRow(int row) const {
        std::vector<std::string> lines = linesOf(readAll(root / "dump.1"));
        return lines.size() >= static_cast<std::size_t>(row) ? lines[row - 1] : "";
    }
    void song(const fs::path& path) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << player::testing::smfWith({{0, 60, 0, 96}}, "x");
    }
};

TEST_F(StartDirectoryTest, TheNamedFolderIsListed) {
    // The blanks, the comma and the semicolon are the point of this name; the single quotes below
    // keep it one argument.
    const fs::path odd = root / "My Songs, old; new";
    song(odd / "ODD.MID");
    song(root / "drive/MUSIC/TUNE.MID");
    const std::string table = "A=" + (root / "drive").string();
    const std::string quoted = "'" + odd.string() + "'";
    // Without a table the named folder itself becomes A:, so row 3 shows the root. With one, the
    // folder is found below the drive's directory and shows as A:\MUSIC. The last case takes a
    // relative path with a trailing slash, and the word cur in small letters.
    struct Case {
        std::string args;
        std::string drives;
        std::string directoryRow; // row 3 holds the listed directory
        std::string song;
    } cases[] = {
        {quoted, "", "A:\\", "ODD"},
        {quoted + " CUR", "", "A:\\", "ODD"},
        {(root / "drive/MUSIC").string(), table, "A:\\MUSIC", "TUNE"},
        {"../drive/MUSIC/ cur", table, "A:\\MUSIC", "TUNE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        LauncherRun result = listing(c.args, c.drives);
        EXPECT_EQ(result.exitCode, exitValue(ExitCode::ScriptsUsedUp)) << result.output;
        EXPECT_NE(screenRow(3).find(c.directoryRow), std::string::npos) << screenRow(3);
        EXPECT_NE(screenRow(4).find(c.song), std::string::npos) << screenRow(4);
    }
}

TEST_F(StartDirectoryTest, WhatCannotBeListedIsAUsageError) {
    fs::create_directories(root / "elsewhere");
    const std::string table = "A=" + (root / "drive").string();
    // The folder elsewhere exists, but the table covers only root/drive. The last two cases fix
    // the order: the folder comes before ALL or CUR, and only one of these words may follow.
    struct Case {
        std::string args;
        std::string drives;
        const char* said;
    } cases[] = {
        {(root / "elsewhere").string(), table, "elsewhere lies on no drive of ORVENTA_DRIVES"},
        {(root / "missing").string(), "", "no such directory"},
        {"--bogus", "", "unknown option --bogus"},
        {"ALL " + (root / "drive").string(), "", "unexpected argument"},
        {". CUR ALL", "", "unexpected argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        LauncherRun result = listing(c.args, c.drives);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.output.find(c.said), std::string::npos) << result.output;
    }
    LauncherRun help = run("-h");
    EXPECT_EQ(help.exitCode, 0);
    // Searching backwards from position 0 can match only there, so the usage line has to be the
    // very first thing printed.
    EXPECT_EQ(help.output.rfind("usage: orventa [DIR] [ALL|CUR]\n", 0), 0u) << help.output;
}

TEST_F(StartDirectoryTest, TheUsersDrivesFileServesWithoutTheVariable) {
    song(root / "Songs; all/B SIDE/SIDE.MID");
    fs::create_directories(root / "config/orventa");
    // The path after the equals sign holds a semicolon and a blank, and both belong to the name;
    // the line with # is passed over.
    std::ofstream(root / "config/orventa/drives")
        << "# my collection\nM = " << (root / "Songs; all").string() << "\n";
    LauncherRun result = listing("'" + (root / "Songs; all/B SIDE").string() + "'", "");
    EXPECT_EQ(result.exitCode, exitValue(ExitCode::ScriptsUsedUp)) << result.output;
    // The list shows 8.3 names: B SIDE loses its blank and gets a number, BSIDE~1.
    EXPECT_NE(screenRow(3).find("M:\\BSIDE~1"), std::string::npos) << screenRow(3);
    EXPECT_NE(screenRow(4).find("SIDE"), std::string::npos) << screenRow(4);

    std::ofstream(root / "config/orventa/drives") << "M = relative\n";
    result = listing("", "");
    EXPECT_EQ(result.exitCode, exitValue(ExitCode::StartFailed));
    EXPECT_NE(result.output.find("drives:1: the directory must be an absolute host path"),
              std::string::npos)
        << result.output;
}

} // namespace
} // namespace orventa::launcher::testing
