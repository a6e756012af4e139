// The directory chooser: its grid in a root, below a root and full, the
// cursor's moves, and where each way out leaves listDir and screen row 3.
#include "browse/drive_selection.h"
#include "browse_fixture.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"

#include <gtest/gtest.h>

namespace orventa {
namespace {

using test::attrsOf;
using test::BrowseTest;
using test::repeated;
using test::trimmedRows;

// Drives chooseDirectory over small directory trees on A: and checks it in two ways. For the grid
// and the cursor, chooserScreen runs the keys in a child process and returns the screen at the
// moment the chooser wants another key. For the ways out, the script ends the dialog in this
// process, and the result, listDir, the window depth and row 3 are read afterwards. listDir is
// shared state: it is set before a run that is to start elsewhere than in the root, and what a
// child does to it does not come back.
class DirectoryChooser : public BrowseTest {
  protected:
    void makeDirectory(const std::filesystem::path& relative) {
        std::filesystem::create_directories(a / relative);
    }
    void writeTree() {
        makeDirectory("MUSIC/OLD");
        makeDirectory("MUSIC/new.x");
        makeDirectory("JAZZ");
        makeDirectory(".HIDDEN");
        drives.write(a / "SONG.MID", "");
        drives.write(a / "MUSIC" / "TUNE.MID", "");
    }
    std::string chooserScreen(const std::string& keys, int quiet = 0) {
        return screenWhenKeysRunOut(keys, [quiet] { chooseDirectory(0, quiet); });
    }
};

// The window's frame rows: the title bar on row 4, the bottom bar on row 24.
const std::string TITLE_ROW = std::string(31, ' ') + "ディレクトリー選択\n";

TEST_F(DirectoryChooser, RootShowsDecideAndTheSubdirectories) {
    writeTree();
    const std::string screen = chooserScreen("RIGHT");
    // An item is 14 columns wide with one blank after it, so the columns of a row start at 4, 19,
    // 34, 49 and 64. JAZZ comes before MUSIC although it was made later, and neither .HIDDEN nor
    // SONG.MID gets an item.
    EXPECT_EQ(trimmedRows(screen, 3, 6), "  A:\\\n" + TITLE_ROW +
                                             "   << 決    定 >> <JAZZ        > <MUSIC       >\n"
                                             "\n");
    // The frame in magenta, the cursor on JAZZ in red, the rest white.
    EXPECT_EQ(attrsOf(screen, 5, 1, 47), "65e1e1" + repeated("e1", 14) + "e1" + repeated("45", 14) +
                                             "e1" + repeated("e1", 14));
    EXPECT_EQ(attrsOf(screen, 24, 1, 80), repeated("65", 80));
    EXPECT_EQ(attrsOf(screen, 3, 1, 80), "e1" + repeated("e5", 79));
}

TEST_F(DirectoryChooser, SubdirectoryShowsGoBackAndNamesWithExtensions) {
    writeTree();
    songTable.listDir = "A:\\MUSIC";
    const std::string screen = chooserScreen("");
    // The name is padded to 8 characters and the extension to 3 after its dot. Below a root the
    // second item leads back up, which moves the first subdirectory from item 1 to item 2.
    EXPECT_EQ(trimmedRows(screen, 3, 5),
              "  A:\\MUSIC\\\n" + TITLE_ROW +
                  "   << 決    定 >> << 前に戻る >> <OLD         > <NEW     .X  >\n");
    // With no key pressed the cursor is on the first item, columns 4 to 17.
    EXPECT_EQ(attrsOf(screen, 5, 4, 18), repeated("45", 14) + "e1");
}

// 95 items are 5 columns by the 19 rows from 5 to 23. The fixed items count towards them: with one
// in a root, D000 is item 1 and item 94 is D093; with two below a root, item 94 is D092.
TEST_F(DirectoryChooser, FullGridShowsNinetyFiveItems) {
    for (int i = 0; i < 100; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "D%03d", i);
        makeDirectory(std::string("SUB/") + name);
        makeDirectory(name);
    }
    EXPECT_EQ(listSubdirectories("A:\\", 1), CHOOSER_ITEM_LIMIT);
    EXPECT_EQ(directoryChooser.items[94], "D093");
    EXPECT_EQ(listSubdirectories("A:\\SUB\\", 2), CHOOSER_ITEM_LIMIT);
    EXPECT_EQ(directoryChooser.items[94], "D092");

    const std::string screen = chooserScreen("");
    // Row 22 starts with item (22 - 5) * 5 = 85, which in a root is D084.
    EXPECT_EQ(trimmedRows(screen, 22, 24),
              "   <D084        > <D085        > <D086        > <D087        > <D088        >\n"
              "   <D089        > <D090        > <D091        > <D092        > <D093        >\n"
              "\n");
}

TEST_F(DirectoryChooser, KeysMoveTheCursorWithinTheItems) {
    for (const char* name : {"A1", "A2", "A3", "A4", "A5", "A6", "A7"}) {
        makeDirectory(name);
    }
    struct Case {
        const char* keys;
        int column, row; // of the highlighted item
    };
    // Items 0-7: decide and A1-A7, in rows 5 and 6.
    const Case cases[] = {
        {"", 4, 5},
        {"LEFT UP", 4, 5},
        {"RIGHT RIGHT RIGHT RIGHT RIGHT", 4, 6}, // from the fifth column to the next row
        {"DOWN LEFT", 64, 5},                    // and back to the row above
        {"DOWN DOWN", 4, 6},                     // no item 10
        {"RIGHT RIGHT DOWN DOWN", 34, 6},
        {"RIGHT RIGHT RIGHT DOWN", 49, 5},       // no item 8
        {"DOWN RIGHT RIGHT RIGHT RIGHT", 34, 6}, // the last item
        {"DOWN UP", 4, 5},
    };
    // Each case starts afresh on item 0. An item's place is row 5 + item / 5 and column 4 + 15 *
    // (item % 5): five times RIGHT gives item 5, row 6, column 4. A move to an item that does not
    // exist leaves the cursor where it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string screen = chooserScreen(c.keys);
        EXPECT_EQ(attrsOf(screen, c.row, c.column, c.column + 13), repeated("45", 14));
        // Counting the whole grid also catches a highlight left behind on an item the cursor has
        // moved away from.
        int highlighted = 0;
        for (int row = 5; row <= 23; ++row) {
            for (int column = 1; column <= 80; ++column) {
                highlighted += attrsOf(screen, row, column, column) == "45" ? 1 : 0;
            }
        }
        EXPECT_EQ(highlighted, 14) << "one item is highlighted";
    }
}

TEST_F(DirectoryChooser, WaysOutSetListDirAndRowThree) {
    writeTree();
    makeDirectory("MUSIC/OLD/VERY");
    struct Case {
        const char* label;
        const char* listDir;
        const char* keys;
        int quiet;
        int result;
        const char* wantListDir;
    };
    // The cursor is back on the first item after each change of directory. In "into a
    // subdirectory", RIGHT RIGHT reaches MUSIC, the first RETURN enters it and the second decides
    // there. ESC gives 0 and restores the listDir of the start, however far the walk had gone.
    const Case cases[] = {
        // A root stays A:\: A: would name the drive's current directory.
        {"decide in a root", "A:\\", "RETURN", 0, 1, "A:\\"},
        {"decide below a root", "A:\\MUSIC", "RETURN", 0, 1, "A:\\MUSIC"},
        {"into a subdirectory", "A:\\", "RIGHT RIGHT RETURN RETURN", 0, 1, "A:\\MUSIC"},
        {"two down", "A:\\", "RIGHT RIGHT RETURN RIGHT RIGHT RETURN RETURN", 0, 1,
         "A:\\MUSIC\\OLD"},
        {"go back", "A:\\MUSIC\\OLD", "RIGHT RETURN RETURN", 0, 1, "A:\\MUSIC"},
        {"go back to the root", "A:\\MUSIC", "RIGHT RETURN RETURN", 0, 1, "A:\\"},
        {"escape", "A:\\MUSIC", "RIGHT RIGHT RETURN ESC", 0, 0, "A:\\MUSIC"},
        {"quiet decide", "A:\\", "RIGHT RETURN RETURN", 1, 1, "A:\\JAZZ"},
        {"quiet escape", "A:\\", "RIGHT RETURN ESC", 1, 0, "A:\\"},
        {"listDir on another drive: the drive's current directory", "B:\\X", "RETURN", 0, 1,
         "A:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        songTable.listDir = c.listDir;
        // Wiped for each case, since a path left in row 3 by the case before would spoil the check
        // of the quiet form.
        clearRect(1, 1, 80, 25, ATTR_WHITE);
        pc98::startHeadless(c.keys);
        EXPECT_EQ(chooseDirectory(0, c.quiet), c.result);
        EXPECT_EQ(songTable.listDir, c.wantListDir);
        EXPECT_EQ(textScreen.depth, 0);
        const std::string row3 = trimmedRows(pc98::dumpVram(), 3, 3);
        if (c.quiet == 1) {
            EXPECT_EQ(row3, "\n") << "row 3 is left alone";
        } else {
            // Without quiet, row 3 ends up showing the final listDir, after ESC too, with a single
            // backslash at its end even in a root.
            EXPECT_EQ(row3, "  " + codepage::withBackslash(c.wantListDir) + "\n");
        }
    }
}

TEST_F(DirectoryChooser, SubdirectoryPastTheDirectoryLimitIsNotEntered) {
    // A:\ and six 8-byte names with their backslashes: 54 bytes, then 63.
    std::string deep = "LEVEL001/LEVEL002/LEVEL003/LEVEL004/LEVEL005/LEVEL006";
    makeDirectory(deep + "/LEVEL007/LONGNAME");
    songTable.listDir = "A:\\LEVEL001\\LEVEL002\\LEVEL003\\LEVEL004\\LEVEL005\\LEVEL006";
    // The first RIGHT RIGHT RETURN enters LEVEL007, the second tries LONGNAME. LEFT LEFT then
    // makes sure of the first item before RETURN decides; had LONGNAME been entered, listDir would
    // end with it.
    pc98::startHeadless("RIGHT RIGHT RETURN RIGHT RIGHT RETURN LEFT LEFT RETURN");
    EXPECT_EQ(chooseDirectory(0, 0), 1);
    EXPECT_EQ(songTable.listDir,
              "A:\\LEVEL001\\LEVEL002\\LEVEL003\\LEVEL004\\LEVEL005\\LEVEL006\\LEVEL007");
    // The directory kept must be one that DOS can still change to.
    EXPECT_EQ(dos::changeDirectory(songTable.listDir), 0);
}

} // namespace
} // namespace orventa
