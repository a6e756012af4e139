/*
 * Checks the status line on row 2, the FM BIOS segment on row 25 and the directory line on row 3.
 * A test writes a mode into settingsState, calls the drawing function, and compares text and
 * attributes read back from the screen. The toggles change their slot and redraw by themselves, so
 * their test reads the row without drawing it. Screen columns count from 1 and string offsets from
 * 0, hence the column - 1 in the comparisons.
 */
#include "list_fixture.h"
#include "listview/sort_list.h"
#include "listview/status_line.h"

#include <gtest/gtest.h>

namespace orventa {
namespace {

using namespace orventa::testing;

using StatusLineTest = ListViewTest;

std::int16_t& liveSlot(int index) {
    return settingsState.liveOptions.slots[index];
}

TEST_F(StatusLineTest, DefaultsGiveTheWholeRow) {
    drawStatusLine();
    // Each value follows its label's colon directly, at fixed columns.
    EXPECT_EQ(screenRow(2),
              " I/F:AT MU:ffff DOM:Off GS:Off PA:Off TB:000 DIR:Cur BAT:Off REP:Off MODE:NORM  ");
    // Two hex digits stand for each cell: 1 + 74 + 5 cells make the 80 columns. The values are
    // then laid over this, and the mode at columns 75 to 79 covers the last 81 cell and four of
    // the e1 cells.
    std::string attrs = "e1" + repeated("81", 74) + repeated("e1", 5);
    for (auto [column, width] : {std::pair{6, 2},
                                 {12, 4},
                                 {21, 3},
                                 {28, 3},
                                 {35, 3},
                                 {42, 3},
                                 {50, 3},
                                 {58, 3},
                                 {66, 3},
                                 {75, 5}}) {
        // Column 6 with width 2 becomes offset 10 and four digits. The replacement has the same
        // length, so the later columns keep their offsets.
        attrs.replace(static_cast<std::size_t>(column - 1) * 2, width * 2, repeated("c5", width));
    }
    EXPECT_EQ(attrRow(2), attrs);
    EXPECT_EQ(screenRow(25).substr(39, 2), "C0");
    EXPECT_EQ(attrsOf(25, 40, 41), "c5c5");
    EXPECT_EQ(textScreen.cursorX, 10);
    EXPECT_EQ(textScreen.cursorY, 10);
}

TEST_F(StatusLineTest, ShowsEachValueAtItsPlace) {
    struct Case {
        const char* label;
        int slotIndex; // -1: trackPlayMask, -2: allDriveMode
        int value;
        int column;
        // Short values carry trailing blanks to the full width of their field. Without them, On
        // drawn over Off would leave the last f standing, and a one-digit interface would keep the
        // second letter of AT.
        std::string text;
        int attr;
    } cases[] = {
        {"interface 1", slot::midiInterface, 1, 6, "0 ", ATTR_YELLOW_REV},
        {"interface 4", slot::midiInterface, 4, 6, "3 ", ATTR_YELLOW_REV},
        {"interface 5", slot::midiInterface, 5, 6, "31", ATTR_YELLOW_REV},
        {"interface 6", slot::midiInterface, 6, 6, "32", ATTR_YELLOW_REV},
        {"interface 20", slot::midiInterface, 20, 6, "88", ATTR_YELLOW_REV},
        {"interface out of range", slot::midiInterface, 99, 6, "AT", ATTR_YELLOW_REV},
        {"mask", -1, 0x00FF, 12, "00ff", ATTR_YELLOW_REV},
        {"DOM on", slot::tg100DomMode, 1, 21, "On ", ATTR_RED_REV},
        {"GS on", slot::gsVoiceDisplay, 1, 28, "On ", ATTR_RED_REV},
        {"PA on", slot::pauseAtStart, 1, 35, "On ", ATTR_RED_REV},
        {"time base", slot::timeBase, 48, 42, "048", ATTR_YELLOW_REV},
        {"all drives", -2, 1, 50, "Ful", ATTR_RED_REV},
        {"batch on", slot::batchPlayMode, 1, 58, "On ", ATTR_RED_REV},
        {"repeat on", slot::repeatMode, 1, 66, "On ", ATTR_RED_REV},
        {"shuffled", slot::orderMode, ORDER_SHUFFLED, 75, "RAND ", ATTR_RED_REV},
        {"by name", slot::orderMode, ORDER_FILE_NAME, 75, "FNAME", ATTR_GREEN_REV},
        {"by title", slot::orderMode, ORDER_TITLE, 75, "TITLE", ATTR_GREEN_REV},
        {"by date", slot::orderMode, ORDER_DATE_TIME, 75, "TIME ", ATTR_GREEN_REV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Back to the defaults for each case, so that one value at a time differs. allDriveMode
        // lies outside the options and needs its own reset.
        settingsState.liveOptions = settingsState.defaultOptions;
        settingsState.allDriveMode = 0;
        if (c.slotIndex == -1) {
            settingsState.liveOptions.trackPlayMask = static_cast<std::uint16_t>(c.value);
        } else if (c.slotIndex == -2) {
            settingsState.allDriveMode = static_cast<std::uint16_t>(c.value);
        } else {
            liveSlot(c.slotIndex) = static_cast<std::int16_t>(c.value);
        }
        drawStatusLine();
        const auto width = static_cast<int>(c.text.size());
        EXPECT_EQ(screenRow(2).substr(c.column - 1, c.text.size()), c.text);
        char attr[3];
        std::snprintf(attr, sizeof attr, "%02x", c.attr);
        EXPECT_EQ(attrsOf(2, c.column, c.column + width - 1), repeated(attr, width));
    }
}

TEST_F(StatusLineTest, ShowsTheFmBiosSegmentOnRow25) {
    // Segment 5 has no name of its own and shows C0, the same as segment 0.
    const char* names[] = {"C0", "C8", "CC", "D0", "D4", "C0"};
    for (int segment = 0; segment <= 5; ++segment) {
        SCOPED_TRACE(segment);
        liveSlot(slot::fmBiosSegment) = static_cast<std::int16_t>(segment);
        drawStatusLine();
        EXPECT_EQ(screenRow(25).substr(39, 2), names[segment]);
    }
}

TEST_F(StatusLineTest, DrawingOutsideTheListAreaKeepsTheWindow) {
    // Rows 2, 3 and 25 lie outside the window of rows 4 to 23, so the drawing has to reach past it
    // and leave its bounds and the attribute as they were. The cursor is not put back to 5, 7; it
    // ends at 10, 10.
    setCursor(5, 7);
    setAttribute(ATTR_CYAN);
    drawStatusLine();
    EXPECT_EQ(textScreen.top, 4);
    EXPECT_EQ(textScreen.bottom, 23);
    EXPECT_EQ(textScreen.attr, ATTR_CYAN);
    drawDirectoryLine("A:\\MUSIC");
    EXPECT_EQ(textScreen.cursorX, 10);
    EXPECT_EQ(textScreen.cursorY, 10);
    EXPECT_EQ(textScreen.top, 4);
}

TEST_F(StatusLineTest, DirectoryLineShowsTheDirectoryOrTheAllDriveNotice) {
    struct Case {
        const char* label;
        std::uint16_t allDriveMode;
        std::string listDir;
        std::string shown; // as the dump shows it
        // Counted in screen cells, because the row comes back as UTF-8, where the two-cell
        // character takes three bytes. In its case 2 blanks, 6 cells and 78 - 6 = 72 blanks fill
        // the 80 columns.
        int shownCells;
    } cases[] = {
        {"backslash added", 0, "A:\\MUSIC", "A:\\MUSIC\\", 9},
        {"backslash kept", 0, "A:\\", "A:\\", 3},
        {"trail byte 0x5C is no backslash", 0, "A:\\\x95\x5c", "A:\\表\\", 6},
        {"all drives", 1, "A:\\MUSIC", "All Drive Mode...", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        settingsState.allDriveMode = c.allDriveMode;
        drawDirectoryLine(c.listDir);
        const std::string expected = "  " + c.shown + std::string(78 - c.shownCells, ' ');
        EXPECT_EQ(screenRow(3), expected);
        EXPECT_EQ(attrRow(3), "e1" + repeated("e5", 79));
    }
}

TEST_F(StatusLineTest, TogglesFlipTheirModeAndRedraw) {
    toggleBatchMode();
    EXPECT_EQ(liveSlot(slot::batchPlayMode), 1);
    EXPECT_EQ(screenRow(2).substr(57, 3), "On ");
    toggleBatchMode();
    EXPECT_EQ(screenRow(2).substr(57, 3), "Off");
    // The toggle goes by what the row shows. A plain logical not would turn 5 into 0, and the row
    // would say Off both before and after the press.
    liveSlot(slot::batchPlayMode) = 5; // shown as Off
    toggleBatchMode();
    EXPECT_EQ(liveSlot(slot::batchPlayMode), 1) << "one press turns a stray value On";
    toggleRepeatMode();
    EXPECT_EQ(screenRow(2).substr(65, 3), "On ");
    toggleRepeatMode();
    EXPECT_EQ(liveSlot(slot::repeatMode), 0) << "BS twice leaves REP as it was";
    EXPECT_EQ(screenRow(2).substr(65, 3), "Off");
}

} // namespace
} // namespace orventa
