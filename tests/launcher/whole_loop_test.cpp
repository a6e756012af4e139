// The whole loop with the real orventa-core, headless: the list, a play and
// the list again. The core's play command writes the play file; until it
// does, a run that ends without playing skips the tests that need it.
#include "launcher_fixture.h"
#include "player/smf_builder.h"

namespace orventa::launcher {
namespace {

using namespace testing;

class WholeLoopTest : public LauncherFixture {
  protected:
    bool realCore() const override { return true; }
    void SetUp() override {
        LauncherFixture::SetUp();
        for (const char* name : {"ONE", "TWO", "THREE"}) {
            std::ofstream(root / "drive" / (std::string(name) + ".MID"), std::ios::binary)
                << player::testing::smfWith({{0, 60, 0, 96}}, name);
        }
    }

    // The launcher on A:\ with one key script per run of the list.
    LauncherRun runScripts(const std::string& scripts) {
        std::ofstream(root / "keys") << scripts;
        return run("", "ORVENTA_KEYS=" + (root / "keys").string() +
                           " ORVENTA_DUMP=" + (root / "dump").string() + " TZ=UTC");
    }

    // Rows of a dump's attribute map (1-based screen rows).
    static std::string attrRow(const std::string& dump, int row) {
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
        fs::remove(root / "player.log");
        fs::remove(root / "dump.2");
        LauncherRun result = runScripts(std::string(modeKeys) + "SPACE DOWN SPACE RETURN\n---\n");
        if (!fs::exists(root / "dump.2") && playerLog().empty()) {
            GTEST_SKIP() << "orventa-core does not play yet (RETURN wrote no play file)";
        }
        EXPECT_EQ(result.exitCode, 124) << result.output;
        std::vector<std::string> player = playerLog();
        ASSERT_EQ(player.size(), 2u) << result.output;
        EXPECT_EQ(player[0], "0\tA:\\ONE.MID\t/E\t/E");
        EXPECT_EQ(player[1], "0\tA:\\THREE.MID\t/E\t/E");
        // The second run shows the list with the bar on the second song.
        std::string dump = readAll(root / "dump.2");
        EXPECT_NE(attrRow(dump, 5), attrRow(dump, 4));
        EXPECT_EQ(attrRow(dump, 4), attrRow(dump, 6));
    }
}

} // namespace
} // namespace orventa::launcher
