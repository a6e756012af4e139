// The whole loop with the real orventa-core, headless: the list, a play and
// the list again, in the current directory and in all-drive mode.
#include "convert/song_builders.h"
#include "launcher_fixture.h"
#include "player/player.h"
#include "player/smf_builder.h"
#include "player/wav_summary.h"

namespace orventa::launcher {
namespace {

using namespace testing;

// Runs the launcher as a whole, from a key script to the songs played and back to the list. A test
// hands its scripts to runScripts, which saves them, points the launcher at them through
// environment variables and returns the exit code and output; the player's log and the numbered
// screen dumps under root then show what happened. A line of three dashes parts the script for one
// showing of the list from the next. An empty second script thus ends the launcher on its return
// to the list, with ScriptsUsedUp as exit code and the screen in dump.2.
class WholeLoopTest : public LauncherFixture {
  protected:
    bool realCore() const override { return true; }
    void SetUp() override {
        // The base SetUp has to come first: the songs go into root / "drive", which this class
        // does not create, and an ofstream on a missing directory fails silently.
        LauncherFixture::SetUp();
        for (const char* name : {"ONE", "TWO", "THREE"}) {
            std::ofstream(root / "drive" / (std::string(name) + ".MID"), std::ios::binary)
                << player::testing::smfWith({{0, 60, 0, 96}}, name);
        }
    }

    // The launcher on A:\ with one key script per run of the list.
    LauncherRun runScripts(const std::string& scripts, const std::string& args = "",
                           const std::string& env = "") {
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before run starts the launcher.
        std::ofstream(root / "keys") << scripts;
        return run(args, "ORVENTA_KEYS=" + (root / "keys").string() +
                             " ORVENTA_DUMP=" + (root / "dump").string() + " TZ=UTC " + env);
    }

    // Rows of a dump's attribute map (1-based screen rows).
    static std::string attrRow(const std::string& dump, int row) {
        // A dump holds 25 character lines at indexes 0 to 24, and the attributes of screen row 1
        // start at index 26. Row 4 is thus index 29 and needs at least 30 lines. A short or absent
        // dump gives "" for each row, which the EXPECT_NE on rows 4 and 5 in the tests turns into
        // a failure.
        std::vector<std::string> lines = linesOf(dump);
        return lines.size() >= static_cast<std::size_t>(26 + row) ? lines[25 + row] : "";
    }
};

TEST_F(WholeLoopTest, TheListComesAndTheQuitEndsTheLauncher) {
    LauncherRun result = runScripts("ESC Y\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(fs::exists(root / "dump.1")); // the script was not used up
    EXPECT_TRUE(playerLog().empty());
}

TEST_F(WholeLoopTest, MarkedSongsPlayAndTheListComesBackWhereItWas) {
    for (const char* modeKeys : {"", "E "}) {
        SCOPED_TRACE(*modeKeys == '\0' ? "play list" : "batch play mode");
        // Both passes share one root, so the log and dump of the first must go, or they could pass
        // for results of the second. On the first pass there is nothing to remove, which
        // fs::remove accepts.
        fs::remove(root / "player.log");
        fs::remove(root / "dump.2");
        // SPACE marks the song under the bar and leaves the bar there. The second row is THREE,
        // not TWO: the list does not follow the order in which SetUp wrote the files.
        LauncherRun result = runScripts(std::string(modeKeys) + "SPACE DOWN SPACE RETURN\n---\n");
        EXPECT_EQ(result.exitCode, exitValue(ExitCode::ScriptsUsedUp)) << result.output;
        std::vector<std::string> player = playerLog();
        // An ASSERT, because the next lines index both entries of the log.
        ASSERT_EQ(player.size(), 2u) << result.output;
        EXPECT_EQ(player[0], "0\tA:\\ONE.MID\t/E\t/E");
        EXPECT_EQ(player[1], "0\tA:\\THREE.MID\t/E\t/E");
        // The second run shows the list with the bar on the second song.
        std::string dump = readAll(root / "dump.2");
        EXPECT_NE(attrRow(dump, 5), attrRow(dump, 4));
        EXPECT_EQ(attrRow(dump, 4), attrRow(dump, 6));
    }
}

TEST_F(WholeLoopTest, RepeatOverSongsThatCannotPlayStopsAfterOnePass) {
    // The player looks at the song only when it plays it.
    std::ofstream(root / "drive/BAD.SNG", std::ios::binary) << std::string(64, '\0');
    fs::create_directories(root / "wav");
    struct Case {
        const char* modeKeys;
        const char* stopMessage;
    };
    for (const Case& c : {Case{"", "stopped: the repeated play list played no song"},
                          Case{"E ", "stopped: GOTO LOOP loops with no song played"}}) {
        SCOPED_TRACE(c.stopMessage);
        fs::remove(root / "player.log");
        fs::remove(root / "dump.2");
        // BAD.SNG is the first row of the list, so one SPACE marks it. BS turns on the repeat,
        // which without a stop would try the same song for ever.
        LauncherRun result = runScripts(std::string("BS ") + c.modeKeys + "SPACE RETURN\n---\n", "",
                                        "ORVENTA_AUDIO=wav:" + (root / "wav").string());
        EXPECT_EQ(result.exitCode, exitValue(ExitCode::ScriptsUsedUp)) << result.output;
        EXPECT_NE(result.output.find(c.stopMessage), std::string::npos) << result.output;
        std::vector<std::string> player = playerLog();
        // One entry means one pass: a second try at the song would have added another line. Its
        // leading 1 stands where songs that play have 0.
        ASSERT_EQ(player.size(), 1u) << result.output;
        EXPECT_TRUE(player[0].starts_with("1\tA:\\BAD.SNG")) << player[0];
        EXPECT_TRUE(fs::exists(root / "dump.2")) << result.output;
    }
}

TEST_F(WholeLoopTest, SongsOfEverySequencerFormatPlayFromTheList) {
    if (player::soundFontPath().empty()) {
        GTEST_SKIP() << "no sound font installed";
    }
    const std::string notes =
        convert::testing::ev(0x3C, 0x30, 0x28, 0x64) + convert::testing::ev(0x40, 0x30, 0x28, 0x64);
    convert::testing::McpSong mcp;
    mcp.tracks[0] = notes;
    convert::testing::MmcSong mmc;
    mmc.tracks[0] = notes;
    convert::testing::SngSong sng;
    sng.parts = {{4, "PIANO",
                  convert::testing::sngNote(60, 40, 48) + convert::testing::SNG_NOTES_END,
                  convert::testing::SNG_CONTROLS_END}};
    std::ofstream(root / "drive/A1.MCP", std::ios::binary) << convert::testing::mcpFile(mcp);
    std::ofstream(root / "drive/A2.MMC", std::ios::binary) << convert::testing::mmcFile(mmc);
    std::ofstream(root / "drive/A3.SNG", std::ios::binary) << convert::testing::sngFile(sng);
    fs::create_directories(root / "wav");
    // The names A1 to A3 come ahead of the three MID files from SetUp, so the top three rows are
    // the sequencer songs.
    LauncherRun result = runScripts("SPACE DOWN SPACE DOWN SPACE RETURN\n---\n", "",
                                    "ORVENTA_AUDIO=wav:" + (root / "wav").string());
    EXPECT_EQ(result.exitCode, exitValue(ExitCode::ScriptsUsedUp)) << result.output;
    EXPECT_EQ(playerLog(),
              (std::vector<std::string>{"0\tA:\\A1.MCP\t/E\t/E", "0\tA:\\A2.MMC\t/E\t/E",
                                        "0\tA:\\A3.SNG\t/E\t/E"}))
        << result.output;
    for (const char* wav : {"A1.wav", "A2.wav", "A3.wav"}) {
        SCOPED_TRACE(wav);
        // The log's 0 alone would not show that the converted notes sound, so the rendered file,
        // named after the song, is measured too.
        EXPECT_GT(player::testing::summaryOf(readAll(root / "wav" / wav)).peak, 300); // not silent
    }
}

TEST_F(WholeLoopTest, AllDriveModeComesBackInAllDriveModeWhereItWas) {
    // D Y builds the cache of drive A: in RUVEZEV and lists it.
    fs::create_directories(root / "drive/CACHE");
    for (const char* modeKeys : {"", "E "}) {
        SCOPED_TRACE(*modeKeys == '\0' ? "play list (9)" : "batch play mode (10)");
        fs::remove(root / "player.log");
        fs::remove(root / "dump.2");
        LauncherRun result =
            runScripts(std::string("D Y ") + modeKeys + "SPACE DOWN SPACE RETURN\n---\n", "ALL",
                       "RUVEZEV=" + (root / "drive/CACHE").string());
        EXPECT_EQ(result.exitCode, exitValue(ExitCode::ScriptsUsedUp)) << result.output;
        EXPECT_EQ(playerLog(),
                  (std::vector<std::string>{"0\tA:\\ONE.MID\t/E\t/E", "0\tA:\\THREE.MID\t/E\t/E"}));
        std::string dump = readAll(root / "dump.2");
        std::vector<std::string> rows = linesOf(dump);
        // Guards the indexing below: rows[1] and rows[2] are screen rows 2 and 3.
        ASSERT_GE(rows.size(), 3u) << result.output;
        EXPECT_NE(rows[1].find("DIR:Ful"), std::string::npos) << rows[1];
        EXPECT_NE(rows[2].find("All Drive Mode"), std::string::npos) << rows[2];
        EXPECT_NE(attrRow(dump, 5), attrRow(dump, 4));
        EXPECT_EQ(attrRow(dump, 4), attrRow(dump, 6));
    }
}

} // namespace
} // namespace orventa::launcher
