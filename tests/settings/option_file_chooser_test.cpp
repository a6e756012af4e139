// The option file chooser over fixture directories: what it finds, the grid
// and its scrolling, what it stores, and the directory it looks in.
#include "catalogue/catalogue_fixture.h"
#include "settings/option_file_chooser.h"
#include "settings_fixture.h"

#include <cstdio>
#include <filesystem>

namespace orventa::test {
namespace {

// Mounts a fixture drive A: and points `songTable.listDir` at its top. `root` is the host
// directory behind that drive, so a file written there is one the chooser can find under A:\.
class OptionFileChooser : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        root = drives.mount('A');
        songTable.listDir = "A:\\";
    }
    void TearDown() override {
        // A registered directory chooser outlasts the test that set it, so it is dropped here
        // before a later test can be asked through it.
        setOptionDirectoryChooser(nullptr);
        SettingsTest::TearDown();
    }
    // `format` must take exactly one int. `name` holds 15 characters and the terminator, enough
    // for an 8.3 name; snprintf cuts longer ones, and names cut alike would land on one file.
    void writeFiles(int count, const char* format) {
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, format, i);
            FixtureDrives::write(root / name, "x");
        }
    }
    // The drum assign chooser with the keys; the field afterwards.
    std::string chooseDrum(const std::string& keys) {
        // The keys must be queued before the chooser starts reading, and must end with the one
        // that closes it: a key left over fails the fixture's teardown.
        pc98::startHeadless(keys);
        chooseDrumAssignFile();
        return live().drumAssignFile;
    }
    FixtureDrives drives;
    std::filesystem::path root;
};

TEST_F(OptionFileChooser, OffersTheMatchingFilesAfterTheFixedEntries) {
    FixtureDrives::write(root / "GS.DRM", "x");
    FixtureDrives::write(root / "SONG.MID", "x");
    FixtureDrives::write(root / "SC55.drm", "x");
    std::filesystem::create_directory(root / "X.DRM"); // a directory is no option file
    // Two fixed entries and two files. SC55.drm matches in spite of its case and is listed in
    // capitals.
    ASSERT_EQ(collectOptionFiles("*.DRM"), 4);
    EXPECT_STREQ(optionFileList[0].data(), "<<Default>> ");
    EXPECT_EQ(optionFileList[1].data(), notUsedOptionFile());
    EXPECT_STREQ(optionFileList[2].data(), "GS.DRM");
    EXPECT_STREQ(optionFileList[3].data(), "SC55.DRM");
    EXPECT_EQ(collectOptionFiles("*.WRD"), 2);
    EXPECT_EQ(songTable.listDir, "A:\\");
}

TEST_F(OptionFileChooser, TakesNoMoreEntriesThanTheSongLimit) {
    writeFiles(10, "K%d.TON");
    // The limit counts the fixed entries too, so 6 leaves room for four of the ten files.
    songTable.songLimit = 6;
    EXPECT_EQ(collectOptionFiles("*.TON"), 6);
    songTable.songLimit = SONG_LIMIT;
    EXPECT_EQ(collectOptionFiles("*.TON"), 12);
}

TEST_F(OptionFileChooser, GridShowsNamesInTheirColumns) {
    FixtureDrives::write(root / "GS.DRM", "x");
    FixtureDrives::write(root / "ABCDEFGH.DRM", "x");
    EXPECT_EQ(chooseDrum("HELP ESC"), "<<Default>> ");
    ASSERT_EQ(helpRecord.topics, std::vector<int>{9});
    EXPECT_EQ(seenRows(4, 6), R"(                          ドラムアサインファイルの設定
  <<Default>>     <使用しない>    ABCDEFGH.DRM    GS      .DRM

)");
    EXPECT_EQ(seenRows(23, 23),
              "               ↑ ↓ ← → ：カーソル移動   改行：決定   ＥＳＣ：中止\n");
}

void chooseDrumFile() {
    chooseDrumAssignFile();
}

TEST_F(OptionFileChooser, CursorCellIsMarked) {
    const std::string screen = screenWhenKeysRunOut("RIGHT", chooseDrumFile);
    // Two hex digits stand for one column, so this cuts out columns 18 to 31: the second entry's
    // 12 columns in the marked attribute 45, with one plain e1 column on either side.
    EXPECT_EQ(dumpRows(screen, 5, 5, true).substr(17 * 2, 14 * 2), "e1454545454545454545454545e1");
}

TEST_F(OptionFileChooser, StoresTheChoicePadded) {
    FixtureDrives::write(root / "GS.DRM", "x");
    struct Case {
        const char* keys;
        std::string stored;
    };
    // The entries are 0 default, 1 not used, 2 GS.DRM, all in one row. DOWN, UP and LEFT at entry
    // 0 therefore stay there, and RIGHT stops at 2 without wrapping.
    const Case cases[] = {
        {"RIGHT RIGHT RETURN", "GS.DRM      "},
        {"RIGHT RIGHT RIGHT RIGHT RETURN", "GS.DRM      "}, // the last entry holds
        {"RIGHT RETURN", std::string(notUsedOptionFile())},
        {"RIGHT LEFT RETURN", "<<Default>> "},
        {"DOWN UP LEFT RETURN", "<<Default>> "},
        {"RIGHT RIGHT ESC", "<<Default>> "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // ESC leaves the stored name alone, so without this reset a case could see the name an
        // earlier one chose.
        resetOptionsToDefaults();
        EXPECT_EQ(chooseDrum(c.keys), c.stored);
    }
    chooseDrum("RIGHT RIGHT RETURN");
    EXPECT_EQ(switches(), (std::vector<std::string>{"/E", "/DR:GS.DRM      "}));
}

TEST_F(OptionFileChooser, NoMatchingFileLeavesTheTwoFixedEntries) {
    EXPECT_EQ(chooseDrum("RIGHT RIGHT RETURN"), std::string(notUsedOptionFile()));
    // The field still holds the not-used name from the call above, yet the result is the default:
    // the cursor starts on entry 0, not on the stored choice.
    EXPECT_EQ(chooseDrum("DOWN RETURN"), "<<Default>> ");
}

// 100 files, 102 entries: the grid shows 90 and scrolls a row at a time.
TEST_F(OptionFileChooser, ScrollsThroughALongList) {
    writeFiles(100, "F%03d.DRM"); // entry k holds F(k-2)
    struct Case {
        std::string keys;
        const char* stored;
    };
    // The grid is 5 columns by 18 rows, so DOWN adds 5 to the entry: 17 times gives 85, which
    // holds F083. The 102 entries make 21 rows, the last starting at 100. From there 17 times UP
    // reaches entry 15, the top-left cell while scrolled to the end.
    const Case cases[] = {
        {times(17, "DOWN") + "RETURN", "F083.DRM    "},                   // entry 85
        {times(18, "DOWN") + "RETURN", "F088.DRM    "},                   // scrolled once: 90
        {times(25, "DOWN") + "RETURN", "F098.DRM    "},                   // stops with entry 100
        {times(25, "DOWN") + times(17, "UP") + "RETURN", "F013.DRM    "}, // top-left: 15
        {times(25, "DOWN") + times(20, "UP") + "RETURN", "<<Default>> "}, // scrolled back
        {times(89, "RIGHT") + "RETURN", "F087.DRM    "},                  // the last cell, 89
        {times(90, "RIGHT") + "RETURN", "F088.DRM    "},                  // on to 90, a row down
        {times(101, "RIGHT") + "RETURN", "F099.DRM    "},                 // the last entry
        {times(102, "RIGHT") + "RETURN", "F099.DRM    "},
        {times(18, "DOWN") + times(85, "LEFT") + "LEFT RETURN", "F002.DRM    "}, // 5, then 4
        {times(25, "DOWN") + "ESC", "<<Default>> "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        resetOptionsToDefaults();
        EXPECT_EQ(chooseDrum(c.keys), c.stored);
    }
    // The bottom row after scrolling to the end: entries 100 and 101, blanks.
    chooseDrum(times(25, "DOWN") + "HELP ESC");
    EXPECT_EQ(seenRows(22, 22), "  F098    .DRM    F099    .DRM\n");
    EXPECT_EQ(seenRows(5, 5),
              "  F013    .DRM    F014    .DRM    F015    .DRM    F016    .DRM    F017    .DRM\n");
}

int chosenDirectoryResult = 1;

// Changes `listDir` whatever it returns, so the test can tell that the directory is put back after
// a cancel as well as after a choice.
int chooseFixtureSubdirectory() {
    songTable.listDir = "A:\\OPT";
    return chosenDirectoryResult;
}

TEST_F(OptionFileChooser, AllDriveModeAsksForTheDirectory) {
    FixtureDrives::write(root / "OPT" / "GS.DRM", "x");
    FixtureDrives::write(root / "TOP.DRM", "x");
    settingsState.allDriveMode = 1;
    EXPECT_EQ(collectOptionFiles("*.DRM"), 2); // no chooser registered: as cancelled
    setOptionDirectoryChooser(chooseFixtureSubdirectory);
    // GS.DRM in OPT is the one file counted; TOP.DRM lies outside the chosen directory.
    ASSERT_EQ(collectOptionFiles("*.DRM"), 3);
    EXPECT_STREQ(optionFileList[2].data(), "GS.DRM");
    EXPECT_EQ(songTable.listDir, "A:\\");
    chosenDirectoryResult = 27;
    EXPECT_EQ(collectOptionFiles("*.DRM"), 2);
    EXPECT_EQ(songTable.listDir, "A:\\");
    // Cancelled, the chooser still opens with the fixed entries.
    EXPECT_EQ(chooseDrum("RIGHT RIGHT RETURN"), std::string(notUsedOptionFile()));
    chosenDirectoryResult = 1;
    // The chooser is still registered, but with the mode off it is not asked and `listDir` itself
    // is searched, which finds TOP.DRM.
    settingsState.allDriveMode = 0;
    ASSERT_EQ(collectOptionFiles("*.DRM"), 3);
    EXPECT_STREQ(optionFileList[2].data(), "TOP.DRM");
}

} // namespace
} // namespace orventa::test
