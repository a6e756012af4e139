// Whole runs that press the search keys: the search menu with its bar, the
// jump, the ranges and the searches as the list shows them afterwards, ESC
// in a dialog, and the keys on an empty list.
#include "e2e_harness.h"

#include <gtest/gtest.h>

namespace orventa::e2e {
namespace {

std::string repeated(const std::string& cells, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += cells;
    }
    return text;
}

// Attribute rows of the list: a plain row, a marked row, the bar over each.
const std::string PLAIN_ROW = "818181818181" + repeated("e1", 74) + "\n";
// Six number cells and 74 others make the 80 cells of a row. A mark changes both colours, while
// the bar below has one colour for the whole row.
const std::string MARKED_ROW = "858585858585" + repeated("a5", 74) + "\n";
const std::string BAR_ROW = repeated("45", 80) + "\n";
const std::string MARKED_BAR_ROW = repeated("65", 80) + "\n";

// There is no SetUp here: a test that needs songs calls writeSongs itself, so that the last test
// can start with an empty folder.
class SearchKeys : public E2eTest {
  protected:
    // SONG01.MID ... SONG25.MID one day apart from 1995/03/02 on; the titles
    // "Tune 25" ... "Tune 01" count down.
    void writeSongs() {
        auto twoDigits = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
        // Names and titles run in opposite directions, so the rows marked by a title search differ
        // from those of the same digits in a file name: "Tune 19" belongs to song 7, since 26 - 7
        // = 19.
        for (int i = 1; i <= 25; ++i) {
            writeSmf("SONG" + twoDigits(i) + ".MID", "Tune " + twoDigits(26 - i),
                     NOON_1995_03_01 + 86400 * i);
        }
    }

    // EXPECT is used because a gtest ASSERT cannot return from a function that gives back a value.
    // The keys must leave the program running, as a script that quits fails here.
    RunResult runKeys(const std::string& keys) {
        RunResult r = run({}, keys);
        EXPECT_EQ(r.exitCode, SCRIPT_USED_UP) << r.errorText;
        return r;
    }
};

TEST_F(SearchKeys, SearchMenuWithItsBar) {
    writeSongs();
    RunResult r = runKeys("K DOWN");
    EXPECT_EQ(charRows(r.dump, 9, 16),
              R"( 0006 │ SONG06                検索・選択・ジャンプ                07 │ 12:00:00 |
 0007 │ SONG07       指定番号にジャンプする                       08 │ 12:00:00 |
 0008 │ SONG08       選択範囲を番号で指定する                     09 │ 12:00:00 |
 0009 │ SONG09       選択範囲をタイムスタンプで指定する           10 │ 12:00:00 |
 0010 │ SONG10       文字検索                                     11 │ 12:00:00 |
 0011 │ SONG11       ファイル名検索                               12 │ 12:00:00 |
 0012 │ SONG12       拡張子名検索                                 13 │ 12:00:00 |
 0013 │ SONG13   ↑ ↓ ：カーソル移動   改行：決定   ＥＳＣ：中止   14 │ 12:00:00 |
)");
    // The window covers cells 15-66: 6 number cells and 8 more lie to its left, then come 52
    // window cells and 14 list cells, 80 in all. Row 17 is plain again, so the window ends on row
    // 16.
    const std::string outside = "818181818181" + repeated("e1", 8);
    const std::string frame = outside + repeated("65", 52) + repeated("e1", 14) + "\n";
    const std::string item = outside + "65" + repeated("c1", 50) + "65" + repeated("e1", 14) + "\n";
    const std::string bar = outside + "65" + repeated("45", 50) + "65" + repeated("e1", 14) + "\n";
    EXPECT_EQ(attrRows(r.dump, 9, 17), frame + item + bar + repeated(item, 4) + frame + PLAIN_ROW);

    RunResult wrapped = runKeys("F4 UP");
    EXPECT_EQ(attrRows(wrapped.dump, 10, 15), repeated(item, 5) + bar)
        << "f.4 opens it too; up from the first item is the last";
}

TEST_F(SearchKeys, JumpMovesThePageAndTheBar) {
    writeSongs();
    RunResult r = runKeys("J 4 RETURN");
    EXPECT_EQ(
        charRows(r.dump, 4, 4),
        " 0004 │ SONG04  .MID │ Tune 22                          │ 1995/03/05 │ 12:00:00 |\n");
    EXPECT_EQ(attrRows(r.dump, 4, 5), BAR_ROW + PLAIN_ROW);

    // The list has 20 rows for 25 songs, so the last full page starts at 0006 (6 + 19 = 25) and
    // 0024 cannot come to the top as 0004 did.
    RunResult last = runKeys("j 24 RETURN");
    EXPECT_EQ(
        charRows(last.dump, 4, 4),
        " 0006 │ SONG06  .MID │ Tune 20                          │ 1995/03/07 │ 12:00:00 |\n");
    EXPECT_EQ(attrRows(last.dump, 22, 23), PLAIN_ROW + BAR_ROW) << "on the last entry, 0025";
}

TEST_F(SearchKeys, RangesAndSearchesMarkWhatTheListShows) {
    writeSongs();
    // Each case is a run of its own, so no marks carry over. The third gives its range backwards,
    // 8 then 6, and still marks 0006 to 0008. In the last, "song2" in small letters finds SONG20
    // to SONG25: 14 plain rows from 0006 to 0019, then six marked ones.
    struct Case {
        const char* keys;
        const char* firstShown; // the number on list row 0
        std::string attrs;      // rows 4-23
    } cases[] = {
        // Tune 19 ... Tune 10 are 0007 ... 0016; the cursor on the first.
        {"Q =Tune SPACE 1 RETURN", "0006",
         PLAIN_ROW + MARKED_BAR_ROW + repeated(MARKED_ROW, 9) + repeated(PLAIN_ROW, 9)},
        // 1995/03/08 12:00:00 to 1995/03/10 12:00:00 are 0007 ... 0009; the
        // cursor on the one before.
        {"I 1995 03 08 12 00 00 1995 03 10 12 00 00", "0006",
         BAR_ROW + repeated(MARKED_ROW, 3) + repeated(PLAIN_ROW, 16)},
        {"K DOWN RETURN 8 RETURN 6 RETURN", "0006",
         MARKED_BAR_ROW + repeated(MARKED_ROW, 2) + repeated(PLAIN_ROW, 17)},
        {"F4 UP RETURN =mid RETURN", "0001", MARKED_BAR_ROW + repeated(MARKED_ROW, 19)},
        {"K UP UP RETURN =song2 RETURN", "0006",
         repeated(PLAIN_ROW, 14) + MARKED_BAR_ROW + repeated(MARKED_ROW, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RunResult r = runKeys(c.keys);
        EXPECT_EQ(charRows(r.dump, 4, 4).substr(0, 5), std::string(" ") + c.firstShown);
        EXPECT_EQ(attrRows(r.dump, 4, 23), c.attrs);
    }
}

TEST_F(SearchKeys, EscInADialogGivesTheListBack) {
    writeSongs();
    RunResult main = runKeys("DOWN");
    // Each script starts with the same DOWN as the run it is compared with, so equal dumps mean
    // that the window is gone, no song is marked and the cursor is still on the second song, even
    // when part of the input was already entered.
    for (const char* keys : {"DOWN H 3 RETURN ESC", "DOWN I 1995 03 ESC", "DOWN Q =Tune ESC",
                             "DOWN K ESC", "DOWN K UP RETURN =mid ESC"}) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(runKeys(keys).dump, main.dump);
    }
}

TEST_F(SearchKeys, DoNothingOnAnEmptyList) {
    RunResult main = runKeys("");
    // The script has no ESC, so a menu or dialog opened by one of these keys would still be on the
    // screen at the end and make the dumps differ.
    EXPECT_EQ(runKeys("K J H I Q F4 k").dump, main.dump);
}

} // namespace
} // namespace orventa::e2e
