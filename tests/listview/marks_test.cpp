/*
 * Marks, narrows, sorts and restores a small song table, then reads the result back as display
 * positions and file names. The load table owns the entries and the display table points to them,
 * so a restore can bring back hidden or reordered songs. The menu tests hand their keys to
 * startHeadless first and then call the menu, which takes its choices from them.
 */
#include "list_fixture.h"
#include "listview/list_view.h"
#include "listview/marks.h"
#include "listview/sort_list.h"
#include "platform/codepage/codepage.h"
#include "screen/fields.h"

#include <gtest/gtest.h>

namespace orventa {
namespace {

using namespace orventa::testing;
using Names = std::vector<std::string>;

// Positions count in the display order, so after narrowing or sorting the same song answers to
// another position.
std::vector<int> markedPositions() {
    std::vector<int> positions;
    for (int i = 0; i < songTable.viewCount; ++i) {
        if (isMarked(i) != 0) {
            positions.push_back(i);
        }
    }
    return positions;
}

// What the screen showed when a menu opened its help topic.
struct HelpSeen {
    int topic = -1;
    std::string dump;
};
HelpSeen helpSeen;
// Hides the captureHelp of the fixture header: a name in this unnamed namespace is found before
// one that the using directive brings in. Without it the tests would still compile, but helpSeen
// would never be filled.
void captureHelp(int topic) {
    helpSeen = {topic, pc98::dumpVram()};
}

class MarksTest : public ListViewTest {
  protected:
    void SetUp() override {
        ListViewTest::SetUp();
        helpSeen = {};
        setHelpViewer(captureHelp);
    }
    void TearDown() override {
        setHelpViewer(nullptr);
        ListViewTest::TearDown();
    }
};

TEST_F(MarksTest, InvertTurnsThreeOfTenIntoTheOtherSeven) {
    loadNumberedSongs(10);
    for (int i : {1, 4, 8}) {
        markEntry(i);
    }
    invertMarks();
    EXPECT_EQ(markedPositions(), (std::vector<int>{0, 2, 3, 5, 6, 7, 9}));
}

TEST_F(MarksTest, MarkAllAndUnmarkAllTakeACount) {
    loadNumberedSongs(5);
    markAll(3);
    EXPECT_EQ(markedPositions(), (std::vector<int>{0, 1, 2}));
    unmarkAll(2);
    EXPECT_EQ(markedPositions(), (std::vector<int>{2}));
}

TEST_F(MarksTest, NarrowingKeepsTheMarkedInOrderAndRestoreBringsBackTheLoadOrder) {
    loadNumberedSongs(10);
    for (int i : {1, 4, 6}) {
        markEntry(i);
    }
    narrowToMarked();
    EXPECT_EQ(shownNames(), (Names{"S2", "S5", "S7"}));
    EXPECT_EQ(songTable.narrowed, 0) << "V leaves the flag alone";
    // Position 1 of the narrowed list was position 4 in load order, so of the marks at 1, 4 and 6
    // only 1 and 6 are left after the restore.
    unmarkEntry(1); // S5, inside the narrowed list

    restoreAll();
    EXPECT_EQ(songTable.viewCount, 10);
    EXPECT_EQ(shownNames()[0], "S1");
    EXPECT_EQ(markedPositions(), (std::vector<int>{1, 6})) << "hidden come back unmarked";
}

TEST_F(MarksTest, NarrowingWithoutMarksEmptiesTheList) {
    loadNumberedSongs(4);
    narrowToMarked();
    EXPECT_EQ(songTable.viewCount, 0);
    EXPECT_EQ(isMarked(0), 0) << "nothing past the visible count is read";
    toggleMark(0, 0);
    restoreAll();
    EXPECT_EQ(shownNames(), (Names{"S1", "S2", "S3", "S4"}));
    EXPECT_TRUE(markedPositions().empty()) << "SPACE on an empty list marks nothing";
}

TEST_F(MarksTest, RestoreUndoesASort) {
    loadNumberedSongs(3);
    // Reorders only the pointers of the display table; the load table keeps S1, S2, S3, the order
    // that restoreAll goes back to.
    sortList(songTable.viewTable.data(), 3, compareFileNameReversed);
    ASSERT_EQ(shownNames(), (Names{"S3", "S2", "S1"}));
    restoreAll();
    EXPECT_EQ(shownNames(), (Names{"S1", "S2", "S3"}));
}

TEST_F(MarksTest, NarrowMenuNarrowsReleasesOrCancels) {
    loadNumberedSongs(4);
    markEntry(2);

    // HELP comes back to the menu and DOWN goes to the second item, which narrows; the first item,
    // taken by the bare RETURN further down, releases.
    pc98::startHeadless("HELP DOWN RETURN");
    narrowMenu();
    EXPECT_EQ(shownNames(), (Names{"S3"}));
    EXPECT_EQ(songTable.narrowed, 1);
    EXPECT_EQ(helpSeen.topic, 4);
    const std::string title = "選択絞り込みの設定";
    EXPECT_NE(helpSeen.dump.find(title), std::string::npos);
    EXPECT_NE(helpSeen.dump.find("選択している項目に絞り込む"), std::string::npos);

    pc98::startHeadless("ESC");
    narrowMenu();
    EXPECT_EQ(songTable.viewCount, 1);
    EXPECT_EQ(songTable.narrowed, 1);

    pc98::startHeadless("RETURN");
    narrowMenu();
    EXPECT_EQ(songTable.viewCount, 4);
    EXPECT_EQ(songTable.narrowed, 0);
}

TEST_F(MarksTest, BulkSelectMenuRedrawsOnlyWhenItActs) {
    loadNumberedSongs(3);
    markEntry(0);

    pc98::startHeadless("ESC");
    bulkSelectMenu(0);
    EXPECT_EQ(markedPositions(), (std::vector<int>{0}));
    // Nothing has drawn since SetUp cleared the screen, so a blank row 4 shows that the menu drew
    // no page.
    EXPECT_EQ(screenRow(4), std::string(80, ' ')) << "ESC redraws nothing";

    pc98::startHeadless("HELP DOWN DOWN RETURN");
    bulkSelectMenu(0);
    EXPECT_EQ(markedPositions(), (std::vector<int>{1, 2})) << "item 2 inverts";
    EXPECT_EQ(helpSeen.topic, 5);
    EXPECT_NE(helpSeen.dump.find("全項目を対象とした選択処理"), std::string::npos);
    EXPECT_EQ(screenRow(5).substr(0, 5), " 0002") << "the page is drawn";
    EXPECT_EQ(attrsOf(5, 1, 6), repeated("85", 6));

    // Counted from 0, the first item unmarks all, item 1 marks all and item 2 inverts.
    pc98::startHeadless("DOWN RETURN");
    bulkSelectMenu(0);
    EXPECT_EQ(markedPositions(), (std::vector<int>{0, 1, 2}));
    pc98::startHeadless("RETURN");
    bulkSelectMenu(0);
    EXPECT_TRUE(markedPositions().empty());
}

} // namespace
} // namespace orventa
