// The list-file question, and the two commands that choose where the list
// comes from: a cache build over two fixture drives and the list it gives,
// a chosen directory made current, and what is left alone after No or ESC.
#include "browse/drive_selection.h"
#include "browse_fixture.h"
#include "catalogue/cache_files.h"
#include "listview/list_reload.h"
#include "listview/list_view.h"
#include "platform/dos/dos.h"

#include <gtest/gtest.h>
#include <vector>

namespace orventa {
namespace {

using test::attrsOf;
using test::BrowseTest;
using test::readHostFile;
using test::repeated;
using test::smfFile;
using test::trimmedRows;

// With no keys the captured screen shows the question as it opens. With RIGHT it shows the state
// after one move, which wraps from No round to Yes.
TEST_F(BrowseTest, ListFileQuestionStartsOnNo) {
    for (const char* keys : {"", "RIGHT"}) {
        SCOPED_TRACE(keys);
        const std::string screen = screenWhenKeysRunOut(keys, [] { askCreateListFile(); });
        EXPECT_EQ(trimmedRows(screen, 10, 12), std::string(29, ' ') + "リストファイルの作成\n" +
                                                   std::string(19, ' ') +
                                                   "リストファイルを作成する   Yes   No\n\n");
        const bool yes = std::string(keys) == "RIGHT";
        // Columns 44 to 57 are 14 cells: 2 of plain window, 5 for Yes with a blank on either side,
        // 1 between, 4 for No with its blanks, and 2 more. Attribute 45 marks the highlighted
        // answer and 21 the other, so the two swap after RIGHT.
        EXPECT_EQ(attrsOf(screen, 11, 44, 57), "e1e1" + repeated(yes ? "45" : "21", 5) + "e1" +
                                                   repeated(yes ? "21" : "45", 4) + "e1e1");
        EXPECT_EQ(attrsOf(screen, 10, 18, 62), repeated("85", 45));
    }
}

TEST_F(BrowseTest, ListFileQuestionKeys) {
    struct Case {
        const char* keys;
        int result;
    };
    // Result 0 is Yes and 1 is No. RETURN takes the highlighted answer, so alone it gives 1 and
    // after LEFT it gives 0. RIGHT ESC gives 1 although Yes is highlighted by then, and G, 1 and
    // SPACE are passed over until y answers.
    const Case cases[] = {
        {"Y", 0},
        {"y", 0},
        {"N", 1},
        {"n", 1},
        {"RETURN", 1},
        {"LEFT RETURN", 0},
        {"RIGHT RIGHT RETURN", 1},
        {"RIGHT ESC", 1},
        {"G 1 SPACE y", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        pc98::startHeadless(c.keys);
        EXPECT_EQ(askCreateListFile(), c.result);
        EXPECT_EQ(textScreen.depth, 0);
    }
}

// Two drives of songs, a link back into the tree and one out of it, and the
// cache directory named by RUVEZEV.
class ListSource : public BrowseTest {
  protected:
    // The members b and pathFile are declared further down but initialised before this body runs,
    // so drive B is already mounted when the files are written.
    ListSource() {
        drives.write(a / "MUSIC" / "ONE.MID", smfFile(test::metaEvent(0x03, "First")));
        drives.write(a / "MUSIC" / "OLD" / "TWO.MID", smfFile(""));
        drives.write(b / "THREE.MID", smfFile(test::metaEvent(0x03, "Third")));
        drives.write(b / "SUB" / "FOUR.MID", smfFile(""));
        std::filesystem::create_directory_symlink("..", b / "SUB" / "UP");
        std::filesystem::create_directory_symlink(b, b / "SUB" / "LOOP");
        std::filesystem::create_directory_symlink(a / "MUSIC" / "OLD", b / "OLDER");
        std::filesystem::create_directories(a / "CACHE");
        setenv("RUVEZEV", (a / "CACHE").c_str(), 1);
    }

    // Reads the view table, so the result is what the list shows, in its order.
    std::vector<std::string> listedPaths() {
        std::vector<std::string> paths;
        for (int i = 0; i < songTable.viewCount; ++i) {
            paths.push_back(songTable.viewTable[i]->path);
        }
        return paths;
    }

    std::filesystem::path b = drives.mount('B');
    // The line file of the cache. The constructor does not create it, so in a test that does not
    // write it either, its existence shows that a build ran.
    std::filesystem::path pathFile = a / "CACHE" / "ORVETMP1.DTA";
};

TEST_F(ListSource, YesInAllDriveModeBuildsTheCacheOfBothDrivesThenLists) {
    settingsState.allDriveMode = 1;
    pc98::startHeadless("Y");
    EXPECT_EQ(changeListSource().flags, REACT_RELOAD_LIST);
    EXPECT_EQ(textScreen.depth, 0) << "the progress window is closed";
    // Each song once, under the first path that reached its directory: B:\OLDER
    // is a second way to A:\MUSIC\OLD.
    EXPECT_EQ(readHostFile(pathFile), "A:\\MUSIC\\ONE.MID\r\nA:\\MUSIC\\OLD\\TWO.MID\r\n"
                                      "B:\\THREE.MID\r\nB:\\SUB\\FOUR.MID\r\n");
    // Moved off the top first, so that the zeros expected below can only come from reloadList.
    listView.listTop = 3;
    listView.listRow = 1;
    reloadList();
    EXPECT_EQ(listedPaths(),
              (std::vector<std::string>{"A:\\MUSIC\\ONE.MID", "A:\\MUSIC\\OLD\\TWO.MID",
                                        "B:\\THREE.MID", "B:\\SUB\\FOUR.MID"}));
    EXPECT_EQ(listView.listTop, 0);
    EXPECT_EQ(listView.listRow, 0);
    // A song with a name in its meta event shows it as the title, as ONE.MID shows First. TWO.MID
    // and FOUR.MID have none and show their file names instead.
    EXPECT_EQ(trimmedRows(pc98::dumpVram(), 3, 9),
              "  All Drive Mode...\n"
              " 0001 │ ONE     .MID │ First                            │ 1995/06/15 │ 12:30:00\n"
              " 0002 │ TWO     .MID │ TWO.MID                          │ 1995/06/15 │ 12:30:00\n"
              " 0003 │ THREE   .MID │ Third                            │ 1995/06/15 │ 12:30:00\n"
              " 0004 │ FOUR    .MID │ FOUR.MID                         │ 1995/06/15 │ 12:30:00\n"
              "      │              │                                  │            │\n"
              "      │              │                                  │            │\n");
}

TEST_F(ListSource, NoOrEscInAllDriveModeChangesNothing) {
    settingsState.allDriveMode = 1;
    // RETURN counts as No here because the question opens on No.
    for (const char* keys : {"N", "ESC", "RETURN"}) {
        SCOPED_TRACE(keys);
        pc98::startHeadless(keys);
        EXPECT_EQ(changeListSource().flags, REACT_NONE);
        EXPECT_FALSE(std::filesystem::exists(pathFile));
    }
}

TEST_F(ListSource, ChosenDirectoryBecomesCurrentAndIsListed) {
    struct Case {
        const char* keys;
        const char* listDir;
        int currentDrive;
    };
    // The first RETURN takes the highlighted drive, with DOWN before it moving from A to B. The
    // next RETURN enters the highlighted directory and the last one accepts it.
    const Case cases[] = {
        {"RETURN RIGHT RIGHT RETURN RETURN", "A:\\MUSIC", 0},
        {"DOWN RETURN RIGHT RIGHT RIGHT RETURN RETURN", "B:\\SUB", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        songTable.listDir = "A:\\";
        dos::setCurrentDrive(0);
        pc98::startHeadless(c.keys);
        EXPECT_EQ(changeListSource().flags, REACT_RELOAD_LIST);
        EXPECT_EQ(songTable.listDir, c.listDir);
        EXPECT_EQ(dos::currentDrive(), c.currentDrive);
        // The two calls number drives differently: currentDrive gives 0 for A, while
        // getCurrentDirectory takes 0 as the current drive and 1 as A. In the second case 0
        // therefore stands for B.
        EXPECT_EQ(dos::getCurrentDirectory(0), c.listDir);
    }
    // The last case left B:\SUB current. Only its own FOUR.MID is listed, with nothing from behind
    // UP and LOOP, and listing one directory writes no cache.
    reloadList();
    EXPECT_EQ(listedPaths(), (std::vector<std::string>{"B:\\SUB\\FOUR.MID"}));
    EXPECT_FALSE(std::filesystem::exists(pathFile));
}

TEST_F(ListSource, EscInTheDriveChooserChangesNothing) {
    songTable.listDir = "A:\\MUSIC";
    pc98::startHeadless("RETURN RIGHT RIGHT RETURN ESC ESC");
    EXPECT_EQ(changeListSource().flags, REACT_NONE);
    EXPECT_EQ(songTable.listDir, "A:\\MUSIC");
    // The keys had entered a directory on A before ESC, yet the root is current there, so a choice
    // that is given up does not move the drive.
    EXPECT_EQ(dos::getCurrentDirectory(1), "A:\\");
    EXPECT_EQ(trimmedRows(pc98::dumpVram(), 3, 3), "  A:\\MUSIC\\\n");
}

TEST_F(ListSource, DriveModeChangeRebuildsOnYesOrAMissingCache) {
    // Names a song the fixture drives do not hold, so a rebuilt file cannot equal it and the
    // comparison below tells rebuilt from kept.
    const std::string oldCache = "A:\\OLD.MID\r\n";
    struct Case {
        const char* label;
        bool cacheBefore;
        const char* keys;
        bool rebuilt;
    };
    const Case cases[] = {
        {"Yes", true, "Y", true},
        {"No with a cache", true, "N", false},
        {"ESC with a cache", true, "ESC", false},
        {"No without a cache", false, "N", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(pathFile);
        if (c.cacheBefore) {
            drives.write(pathFile, oldCache);
        }
        settingsState.allDriveMode = 1;
        pc98::startHeadless(c.keys);
        // The reload is requested whatever the answer was; the answer and the missing file decide
        // only whether the cache is built anew.
        EXPECT_EQ(applyDriveMode().flags, REACT_RELOAD_LIST);
        EXPECT_EQ(settingsState.allDriveMode, 1);
        EXPECT_EQ(readHostFile(pathFile) == oldCache, !c.rebuilt);
    }
}

TEST_F(ListSource, DriveModeChangeToOneDirectoryRunsTheChooser) {
    struct Case {
        const char* label;
        bool ruvezev;
        int modeBefore;
        const char* keys;
        const char* listDir;
    };
    const Case cases[] = {
        {"a directory chosen", true, 0, "RETURN RIGHT RIGHT RETURN RETURN", "A:\\MUSIC"},
        {"the chooser left with ESC", true, 0, "ESC", "A:\\"},
        {"all drives without RUVEZEV", false, 1, "DOWN RETURN RETURN", "B:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (!c.ruvezev) {
            // Nothing sets the variable again before the next test's constructor, so the case
            // without it has to stay last in the table.
            unsetenv("RUVEZEV");
        }
        songTable.listDir = "A:\\";
        dos::setCurrentDrive(0);
        // The first case leaves A:\MUSIC current. Without this reset the ESC case would find that
        // directory instead of the root it expects.
        dos::changeDirectory("A:\\");
        settingsState.allDriveMode = static_cast<std::uint16_t>(c.modeBefore);
        pc98::startHeadless(c.keys);
        EXPECT_EQ(applyDriveMode().flags, REACT_RELOAD_LIST);
        EXPECT_EQ(settingsState.allDriveMode, 0);
        EXPECT_EQ(songTable.listDir, c.listDir);
        EXPECT_EQ(dos::getCurrentDirectory(0), c.listDir);
        EXPECT_FALSE(std::filesystem::exists(pathFile));
    }
}

} // namespace
} // namespace orventa
