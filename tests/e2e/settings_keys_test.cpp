// Whole runs that press the option keys: @ and f.1 open the settings pages,
// a changed format filter lists the folder again without the kinds taken
// out, / reaches an option through its switch name, and M offers the drive
// mode only while RUVEZEV names the cache directory.
#include "contract/play_files.h"
#include "e2e_harness.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace orventa::e2e {
namespace {

class SettingsKeys : public E2eTest {
  protected:
    void SetUp() override {
        E2eTest::SetUp();
        writeSmf("SONG1.MID", "Tune 1", NOON_1995_03_01);
        writeFile("TUNE.RCP", std::string(0x200, ' '));
        writeSmf("SONG2.MID", "Tune 2", NOON_1995_03_01 + 86400);
    }
};

std::string times(int n, const std::string& key) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += key + " ";
    }
    return out;
}

TEST_F(SettingsKeys, AtSignAndF1OpenTheFirstPage) {
    for (const char* key : {"@", "F1"}) {
        SCOPED_TRACE(key);
        RunResult r = run({}, key);
        ASSERT_EQ(r.exitCode, SCRIPT_USED_UP) << r.errorText;
        EXPECT_EQ(
            charRows(r.dump, 3, 4),
            R"(                          ZAVIVパラメータの設定（１）                           |
  /CMD ＣＭ－６４のＬＡ／ＰＣＭパートをＯＮにする                               |
)");
    }
    RunResult second = run({}, "@ TAB");
    EXPECT_EQ(
        charRows(second.dump, 3, 3),
        "                          ZAVIVパラメータの設定（２）                           |\n");
}

TEST_F(SettingsKeys, LeavingThePagesGivesBackTheList) {
    RunResult list = run({}, "");
    for (const char* keys : {"@ ESC ESC", "@ ESC RETURN", "@ TAB ESC ESC"}) {
        SCOPED_TRACE(keys);
        RunResult r = run({}, keys);
        ASSERT_EQ(r.exitCode, SCRIPT_USED_UP) << r.errorText;
        EXPECT_EQ(r.dump, list.dump);
    }
}

// RCP files taken out of the filter: the list is read again, unmarked, with
// the cursor on the first song.
TEST_F(SettingsKeys, AChangedFilterListsTheFolderAgain) {
    RunResult before = run({}, "DOWN DOWN SPACE");
    ASSERT_EQ(before.exitCode, SCRIPT_USED_UP) << before.errorText;
    EXPECT_NE(charRows(before.dump, 4, 6).find("TUNE    .RCP"), std::string::npos);
    RunResult r = run({}, "DOWN DOWN SPACE @ TAB " + times(14, "DOWN") + "RETURN " +
                              times(7, "DOWN") + "SPACE RETURN ESC RETURN");
    ASSERT_EQ(r.exitCode, SCRIPT_USED_UP) << r.errorText;
    const std::string rows = charRows(r.dump, 4, 6);
    EXPECT_EQ(rows.find("TUNE    .RCP"), std::string::npos) << rows;
    EXPECT_NE(rows.find("0002 │ SONG2   .MID"), std::string::npos) << rows;
    // The bar on the first song, and no song marked.
    EXPECT_EQ(attrRows(r.dump, 4, 4).substr(0, 12), "454545454545");
    EXPECT_EQ(attrRows(r.dump, 5, 5).substr(0, 12), "818181818181");
}

TEST_F(SettingsKeys, SlashOpensTheDialogOfASwitchName) {
    RunResult r = run({}, "/ i DOWN RETURN");
    ASSERT_EQ(r.exitCode, SCRIPT_USED_UP) << r.errorText;
    RunResult list = run({}, "");
    EXPECT_NE(charRows(r.dump, 2, 2), charRows(list.dump, 2, 2)) << "the interface is shown";
    EXPECT_EQ(charRows(r.dump, 4, 25), charRows(list.dump, 4, 25));
    for (const char* keys : {"/ q", "0x412F ESC", "/ g x"}) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(run({}, keys).dump, list.dump);
    }
}

TEST_F(SettingsKeys, MOffersTheDriveModeOnlyWithTheCacheDirectory) {
    RunResult list = run({}, "");
    EXPECT_EQ(run({}, "M").dump, list.dump);
    const std::map<std::string, std::string> cache = {{"RUVEZEV", (root / "CACHE").string()}};
    fs::create_directories(root / "CACHE");
    RunResult offered = run({}, "m", cache);
    ASSERT_EQ(offered.exitCode, SCRIPT_USED_UP) << offered.errorText;
    EXPECT_NE(offered.dump.find("カレントドライブモード"), std::string::npos);
    EXPECT_NE(offered.dump.find("フルドライブモード"), std::string::npos);
    EXPECT_EQ(run({}, "M ESC", cache).dump, run({}, "", cache).dump);
}

// A new drive mode lists the other source: all drives after the list-file
// question, which builds the missing cache on No as well.
TEST_F(SettingsKeys, AChangedDriveModeListsTheOtherSource) {
    const std::map<std::string, std::string> cache = {{"RUVEZEV", (root / "CACHE").string()}};
    fs::create_directories(root / "CACHE");
    RunResult asked = run({}, "M DOWN RETURN", cache);
    ASSERT_EQ(asked.exitCode, SCRIPT_USED_UP) << asked.errorText;
    EXPECT_EQ(charRows(asked.dump, 3, 3).substr(0, 19), "  All Drive Mode...");
    EXPECT_NE(charRows(asked.dump, 10, 12).find("リストファイルを作成する"), std::string::npos);
    RunResult listed = run({}, "M DOWN RETURN n", cache);
    EXPECT_TRUE(fs::exists(root / "CACHE" / "ORVETMP1.DTA"));
    EXPECT_NE(charRows(listed.dump, 2, 2).find("DIR:Ful"), std::string::npos);
    EXPECT_NE(charRows(listed.dump, 4, 6).find("TUNE    .RCP"), std::string::npos);
}

// The filter and the drive mode changed in one visit: the other source is
// listed with the new filter.
TEST_F(SettingsKeys, DriveModeAndFilterChangedTogether) {
    const std::map<std::string, std::string> cache = {{"RUVEZEV", (root / "CACHE").string()}};
    fs::create_directories(root / "CACHE");
    RunResult r = run({},
                      "@ TAB " + times(4, "UP") + "RETURN DOWN RETURN " + times(6, "UP") +
                          "RETURN " + times(7, "DOWN") + "SPACE RETURN ESC RETURN n",
                      cache);
    ASSERT_EQ(r.exitCode, SCRIPT_USED_UP) << r.errorText;
    EXPECT_EQ(charRows(r.dump, 3, 3).substr(0, 19), "  All Drive Mode...");
    const std::string rows = charRows(r.dump, 4, 6);
    EXPECT_EQ(rows.find("TUNE    .RCP"), std::string::npos) << rows;
    EXPECT_NE(rows.find("SONG1   .MID"), std::string::npos) << rows;
}

// In all-drive mode the drum assign file comes from a directory picked with
// the drive and directory choosers, which leave row 3 (the page's title row)
// alone.
TEST_F(SettingsKeys, OptionFilesInAllDriveModeComeFromAChosenDirectory) {
    const std::map<std::string, std::string> cache = {{"RUVEZEV", (root / "CACHE").string()}};
    fs::create_directories(root / "CACHE");
    writeFile("KITS/GS.DRM", "x");
    RunResult built = run({}, "M DOWN RETURN n", cache);
    ASSERT_EQ(built.exitCode, SCRIPT_USED_UP) << built.errorText;
    const std::string toChooser = "@ TAB " + times(9, "DOWN") + "RETURN RETURN ";
    RunResult directories = run({}, toChooser, cache);
    EXPECT_EQ(charRows(directories.dump, 3, 3).find("ZAVIVパラメータの設定（２）"), 26u);
    EXPECT_NE(charRows(directories.dump, 4, 4).find("ディレクトリー選択"), std::string::npos);
    // The grid of A:\ holds the CACHE and KITS folders after the decide item.
    RunResult chosen = run({}, toChooser + "RIGHT RIGHT RETURN RETURN RIGHT RIGHT RETURN", cache);
    EXPECT_NE(charRows(chosen.dump, 14, 14).find("/DR: GS.DRM"), std::string::npos)
        << charRows(chosen.dump, 3, 24);
}

// What the user set reaches the player's command line, and comes back with
// the session file on the next start.
TEST_F(SettingsKeys, ThePlayCarriesTheSwitchesSet) {
    fs::create_directories(root / "TMP");
    const std::map<std::string, std::string> tmp = {{"TMP", (root / "TMP").string()}};
    const std::string setKey = "/ k " + times(14, "LEFT") + "RETURN ";
    const std::string muteTrack3 = "@ TAB RETURN RIGHT RIGHT SPACE RETURN ESC RETURN ";
    RunResult played = run({}, setKey + muteTrack3 + "P", tmp);
    ASSERT_EQ(played.exitCode, 1) << played.errorText;
    std::ifstream in(root / "TMP" / PLAY_FILE_NAME, std::ios::binary);
    const std::string batch{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(batch.find("peluxv3.exe /E /KT-14 /M3 SONG1.MID\r\n"), std::string::npos) << batch;
    RunResult back = run({"CUR"}, "@ TAB", tmp);
    ASSERT_EQ(back.exitCode, SCRIPT_USED_UP) << back.errorText;
    EXPECT_EQ(charRows(back.dump, 5, 5).substr(0, 20), "       OFF OFF  ON O");
    EXPECT_EQ(charRows(back.dump, 10, 10).find("  /KT  ♭  ×  14 "), 0u);
}

} // namespace
} // namespace orventa::e2e
