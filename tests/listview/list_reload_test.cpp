// reloadList over a fixture drive: which loader runs, and what a reload
// resets and draws.
#include "catalogue/catalogue_fixture.h"
#include "list_fixture.h"
#include "listview/list_reload.h"
#include "listview/marks.h"
#include "listview/sort_list.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace orventa {
namespace {

using namespace orventa::testing;
using Names = std::vector<std::string>;

class ListReload : public ListViewTest {
  protected:
    test::FixtureDrives drives;
    // Must stay below drives: members are initialised in the order they are declared, so the mount
    // needs drives to be built already.
    std::filesystem::path root = drives.mount('A');

    void SetUp() override {
        ListViewTest::SetUp();
        // Cleared so that a cache directory named in the environment of whoever runs the tests
        // cannot feed the all-drive reload, which has to find no cache.
        unsetenv("RUVEZEV");
        drives.write(root / "MUSIC" / "ONE.MID", test::smfFile(test::metaEvent(0x03, "One")));
        drives.write(root / "MUSIC" / "TWO.MID", test::smfFile(test::metaEvent(0x03, "Two")));
        songTable.startDir = "A:\\";
        songTable.listDir = "A:\\MUSIC";
        settingsState.liveOptions.formatFilter = 0xFFFF;
        // The list before: sorted by title, marked, the cursor down the list.
        loadNumberedSongs(30);
        // The marks go on after the load, because loadNumberedSongs builds new entries with marked
        // at 0.
        markEntry(0);
        markEntry(3);
        settingsState.liveOptions.slots[slot::orderMode] = ORDER_TITLE;
        listView.listTop = 5;
        listView.listRow = 3;
    }

    void expectResetAndDrawn(const std::string& directoryShown) {
        EXPECT_EQ(settingsState.liveOptions.slots[slot::orderMode], ORDER_LOAD);
        EXPECT_EQ(listView.listTop, 0);
        EXPECT_EQ(listView.listRow, 0);
        // Walks the load table: after a scan it holds the two new entries, without a cache still
        // the old thirty, whose marks at 0 and 3 the reload itself must have cleared.
        for (int i = 0; i < songTable.loadCount; ++i) {
            EXPECT_EQ(songTable.loadTable[i]->marked, 0) << i;
        }
        EXPECT_EQ(screenRow(2).substr(74, 5), "NORM ");
        EXPECT_EQ(screenRow(3).substr(0, 2 + directoryShown.size()), "  " + directoryShown);
        EXPECT_EQ(screenRow(4).substr(0, 5), " 0001");
    }
};

TEST_F(ListReload, SingleDirectoryModeScansTheListDirectory) {
    settingsState.allDriveMode = 0;
    reloadList();
    EXPECT_EQ(shownNames(), (Names{"ONE", "TWO"}));
    expectResetAndDrawn("A:\\MUSIC\\");
    EXPECT_NE(screenRow(4).find("One"), std::string::npos);
    // The list begins on screen row 4, so two songs fill rows 4 and 5 and row 6 is the first
    // without a number.
    EXPECT_EQ(screenRow(6).substr(0, 5), "     ") << "the old list is gone from the page";
}

TEST_F(ListReload, AllDriveModeReadsTheCacheAndKeepsTheListWithoutOne) {
    settingsState.allDriveMode = 1;
    reloadList();
    EXPECT_EQ(songTable.viewCount, 30) << "no cache files: the table stays";
    expectResetAndDrawn("All Drive Mode...");
}

} // namespace
} // namespace orventa
