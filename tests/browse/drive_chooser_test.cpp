// The drive test and the drive chooser: a removable drive without its root
// is passed over both ways and cannot be entered, one whose root is
// read-only is entered; the window holds at most 19 drives.
#include "browse/drive_selection.h"
#include "browse_fixture.h"
#include "platform/dos/dos.h"

#include <gtest/gtest.h>

namespace orventa {
namespace {

using test::attrsOf;
using test::BrowseTest;
using test::repeated;
using test::trimmedRows;

// A: and D: fixed, B: removable without its root (not ready), C: removable
// with a read-only root (write-protected).
class DriveChooser : public BrowseTest {
  protected:
    // The base class has already mounted A: on the folder a, and the other drives live in dot
    // folders inside it. The folder .b is deliberately not created, which is what makes B: not
    // ready. MUSIC has to be made before .c loses its write permission.
    DriveChooser() {
        std::filesystem::create_directory(a / ".c");
        std::filesystem::create_directory(a / ".d");
        std::filesystem::create_directory(a / ".c" / "MUSIC");
        dos::mountDrive('B', (a / ".b").string(), true);
        dos::mountDrive('C', (a / ".c").string(), true);
        dos::mountDrive('D', (a / ".d").string());
        // Read and execute remain, so C: can be listed and entered but not written to.
        std::filesystem::permissions(a / ".c", std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_exec);
    }
    // Runs before the base class destroys its drives: MUSIC cannot be deleted from .c while the
    // folder is read-only.
    ~DriveChooser() override {
        std::filesystem::permissions(a / ".c", std::filesystem::perms::owner_all);
    }

    // The row of the highlighted drive when the keys run out.
    int highlightedRow(const std::string& keys) {
        const std::string screen = screenWhenKeysRunOut(keys, [] { chooseDrive(0); });
        for (int row = 5; row <= 8; ++row) {
            if (attrsOf(screen, row, 22, 39) == repeated("45", 18)) {
                return row;
            }
        }
        // 0 is not a row of the list, so a missing highlight fails whichever row a test expects.
        return 0;
    }
};

TEST_F(DriveChooser, DriveStatusOfEachKindOfDrive) {
    // Only the drive counts: no SONG.MID has been written, yet the status is 0. The next line
    // shows that the letter may be lower case.
    EXPECT_EQ(driveStatus("A:\\SONG.MID"), 0);
    EXPECT_EQ(driveStatus("b:\\"), 0x60);
    EXPECT_EQ(driveStatus("C:\\MUSIC"), 0x10);
    EXPECT_EQ(driveStatus("D:\\"), 0);
}

TEST_F(DriveChooser, WindowListsEveryDrive) {
    const std::string screen = screenWhenKeysRunOut("", [] { chooseDrive(0); });
    const std::string margin(20, ' ');
    // B: is listed although it is not ready; it is the cursor that passes over it.
    EXPECT_EQ(trimmedRows(screen, 4, 10), margin + "    ドライブ選択\n" + //
                                              margin + "  Drive A:\n" +   //
                                              margin + "  Drive B:\n" +   //
                                              margin + "  Drive C:\n" +   //
                                              margin + "  Drive D:\n" +   //
                                              "\n\n");
    // Columns 20 to 41 are a white column, the frame, 18 columns of text, the frame and a white
    // column again. The bottom bar comes right after the last drive, on row 9 for four drives.
    EXPECT_EQ(attrsOf(screen, 5, 20, 41), "e165" + repeated("45", 18) + "65e1");
    EXPECT_EQ(attrsOf(screen, 6, 20, 41), "e165" + repeated("e1", 18) + "65e1");
    EXPECT_EQ(attrsOf(screen, 9, 20, 41), "e1" + repeated("65", 20) + "e1");
}

TEST_F(DriveChooser, CursorPassesOverTheDriveThatIsNotReadyBothWays) {
    struct Case {
        const char* keys;
        int row;
    };
    // The cursor runs round the ready drives A:, C: and D:, on rows 5, 7 and 8: UP from A: wraps
    // to D:, and UP UP UP goes 8, 7, 5.
    const Case cases[] = {
        {"DOWN", 7},           {"DOWN UP", 5},         {"UP", 8}, {"UP UP UP", 5}, {"DOWN DOWN", 8},
        {"DOWN DOWN DOWN", 5}, {"DOWN DOWN UP UP", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(highlightedRow(c.keys), c.row);
    }
}

TEST_F(DriveChooser, ChoicesAndWaysOut) {
    struct Case {
        const char* label;
        const char* listDir;
        const char* keys;
        int result;
        const char* wantListDir;
    };
    // The cursor starts on the drive of listDir. With B:\OLD the first RETURN is refused and the
    // list stays, DOWN goes to C:, and the last two RETURNs open the directory chooser and decide
    // in its root. ESC in the drive list returns 27, its character code, where chooseDirectory
    // returns 0.
    const Case cases[] = {
        {"a read-only drive is entered", "A:\\", "DOWN RETURN RIGHT RETURN RETURN", 1, "C:\\MUSIC"},
        {"the drive that is not ready is not entered", "B:\\OLD", "RETURN DOWN RETURN RETURN", 1,
         "C:\\"},
        {"ESC", "A:\\", "DOWN ESC", 27, "A:\\"},
        {"ESC in the directory chooser keeps the drive list", "A:\\",
         "RETURN ESC DOWN DOWN RETURN RETURN", 1, "D:\\"},
        {"ESC twice", "A:\\", "RETURN ESC ESC", 27, "A:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        songTable.listDir = c.listDir;
        pc98::startHeadless(c.keys);
        EXPECT_EQ(chooseDrive(0), c.result);
        EXPECT_EQ(songTable.listDir, c.wantListDir);
        EXPECT_EQ(textScreen.depth, 0);
    }
}

TEST_F(DriveChooser, QuietFormLeavesRowThreeAlone) {
    clearRect(1, 1, 80, 25, ATTR_WHITE);
    pc98::startHeadless("DOWN RETURN RIGHT RETURN ESC RETURN RETURN");
    EXPECT_EQ(chooseDrive(1), 1);
    EXPECT_EQ(songTable.listDir, "C:\\");
    EXPECT_EQ(trimmedRows(pc98::dumpVram(), 3, 3), "\n");
}

TEST_F(DriveChooser, OnlyOneDriveReadyKeepsTheCursor) {
    // Clears the four drives of the constructor, so that only those mounted below exist.
    dos::resetDos();
    dos::mountDrive('A', a.string());
    dos::mountDrive('B', (a / ".b").string(), true);
    // The search for another ready drive passes B: and comes round to A: again, in both
    // directions, so the highlight stays on row 5.
    for (const char* keys : {"DOWN", "UP", "DOWN DOWN UP"}) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(highlightedRow(keys), 5);
    }
}

TEST_F(DriveChooser, MoreThanNineteenDrivesListTheFirstNineteen) {
    dos::resetDos();
    // A: to U: are 21 drives, two more than the window holds. They can share one folder, because
    // the test needs only their letters and that they are ready.
    for (char letter = 'A'; letter <= 'U'; ++letter) {
        dos::mountDrive(letter, a.string());
    }
    const std::string screen = screenWhenKeysRunOut("UP", [] { chooseDrive(0); });
    const std::string margin(20, ' ');
    EXPECT_EQ(trimmedRows(screen, 22, 24), margin + "  Drive R:\n" + margin + "  Drive S:\n\n");
    // Nineteen drives fill rows 5 to 23, so UP from A: goes to the last one listed, S:, and not to
    // U:.
    EXPECT_EQ(attrsOf(screen, 23, 22, 39), repeated("45", 18)) << "UP wraps to S:";
    EXPECT_EQ(attrsOf(screen, 24, 21, 40), repeated("65", 20)) << "the bottom on row 24";
}

} // namespace
} // namespace orventa
