// Whole runs of the program: the main screen after start-up, list work on
// the screen, the quit question, the session state file across a restart,
// and the exits of a bad start.
#include "contract/play_files.h"
#include "e2e_harness.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace orventa::e2e {
namespace {

// Runs the program with a key script, a set of environment variables and arguments, then checks
// the exit code, the error text and the text and colour rows of the screen dump. Songs and support
// files are laid out under root first, since the program lists them as it starts. Runs that use up
// their keys leave a dump to inspect; a quit, a bad start and a failed shuffle leave it empty, so
// there the exit code and message carry the check. Several tests make a reference run first and
// compare other dumps with it.
class Orventa : public E2eTest {
  protected:
    // SONG01.MID ... one day apart; titles "Tune NN" counting down from
    // count, so that a title sort turns the load order round.
    void writeSongs(const fs::path& dir, int count) {
        // Both digits matter, because the exact-text checks and the title sort rely on equal
        // widths: without the zero, "Tune 9" would sort after "Tune 10". Counts above 99 would
        // break this.
        auto twoDigits = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
        for (int i = 1; i <= count; ++i) {
            std::string name = "SONG" + twoDigits(i) + ".MID";
            std::string title = "Tune " + twoDigits(count + 1 - i);
            // With count 3, SONG01 gets "Tune 03" and a stamp one day after the base, shown as
            // 1995/03/02 12:00:00; SONG03 gets "Tune 01" and 1995/03/04. Changing either formula
            // changes the expected screens below.
            writeSmf(dir / name, title, NOON_1995_03_01 + 86400 * i);
        }
    }
};

// The main screen after a start in a folder of three songs: the title bar,
// the status line, the directory row, the list with the bar on the first
// song, the banner and the function-key labels.
const std::string MAIN_SCREEN_CHARS =
    R"( Pelux Utility REVIVIV  Ver.3.2                                                 |
 I/F:AT MU:ffff DOM:Off GS:Off PA:Off TB:000 DIR:Cur BAT:Off REP:Off MODE:NORM  |
  A:\                                                                           |
 0001 │ SONG01  .MID │ Tune 03                          │ 1995/03/02 │ 12:00:00 |
 0002 │ SONG02  .MID │ Tune 02                          │ 1995/03/03 │ 12:00:00 |
 0003 │ SONG03  .MID │ Tune 01                          │ 1995/03/04 │ 12:00:00 |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
      │              │                                  │            │          |
 Orventa  PgUp/PgDn=ROLL UP/DOWN  F1-F10=f･1-f･10  End/F11=HELP  F12=XFER       |
    PELUX  CHOICE SELECT SEARCH  PLAY  C0 RANDOM  SORT  BAT_MD  FILE  DRIVE     |
)";

// Rows 5-23 share the colours of a row without the bar.
const std::string LIST_ROW_ATTRS =
    "818181818181e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1"
    "e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1\n";
// Adds nothing between the copies, so the row passed in must bring its own newline, as
// LIST_ROW_ATTRS does.
std::string repeated(const std::string& row, int times) {
    std::string rows;
    for (int i = 0; i < times; ++i) {
        rows += row;
    }
    return rows;
}
// Two hex digits stand for one cell: the six cells of " 0001 " are the six leading 81 pairs of a
// plain row. Row 4 is all 45, the bar on an unmarked song, and the 19 copies fill rows 5 to 23.
// This must stay below LIST_ROW_ATTRS, since globals of one source file are initialised in the
// order they are defined.
const std::string MAIN_SCREEN_ATTRS =
    R"(e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5
e181818181c5c581818181c5c5c5c58181818181c5c5c581818181c5c5c581818181c5c5c581818181c5c5c58181818181c5c5c58181818181c5c5c58181818181c5c5c5818181818181c5c5c5c5c5e1
e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5
4545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545
)" + repeated(LIST_ROW_ATTRS, 19) +
    R"(e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5
e1e1e1e1a5a5a5a5a5a5e1a5a5a5a5a5a5e1a5a5a5a5a5a5e1a5a5a5a5a5a5e1a5a5a5a5a5a5e1c5c5e1a5a5a5a5a5a5e1a5a5a5a5a5a5e1a5a5a5a5a5a5e1a5a5a5a5a5a5e1a5a5a5a5a5a5e1e1e1e1
)";

TEST_F(Orventa, StartsWithTheMainScreen) {
    writeSongs(".", 3);
    // An empty key script is used up as soon as the program asks for a key, so the dump shows the
    // screen exactly as the start drew it.
    RunResult r = run({}, "");
    // An ASSERT, because comparing the dump of a run that ended in some other way would only bury
    // the real failure and its error text.
    ASSERT_EQ(r.exitCode, SCRIPT_USED_UP) << r.errorText;
    EXPECT_EQ(charRows(r.dump, 1, 25), MAIN_SCREEN_CHARS);
    EXPECT_EQ(attrRows(r.dump, 1, 25), MAIN_SCREEN_ATTRS);
}

TEST_F(Orventa, PagesMarksSortsAndNarrows) {
    // 25 songs are five more than the 20 list rows, so the last full page starts at song 6 (25 -
    // 20 + 1), and ROLLDOWN must bring SONG06 to row 4.
    writeSongs(".", 25);
    RunResult paged = run({}, "ROLLDOWN SPACE DOWN SPACE");
    ASSERT_EQ(paged.exitCode, SCRIPT_USED_UP) << paged.errorText;
    // SONG06 carries "Tune 20" because the titles count down: 25 + 1 - 6 = 20.
    EXPECT_EQ(charRows(paged.dump, 4, 6),
              R"( 0006 │ SONG06  .MID │ Tune 20                          │ 1995/03/07 │ 12:00:00 |
 0007 │ SONG07  .MID │ Tune 19                          │ 1995/03/08 │ 12:00:00 |
 0008 │ SONG08  .MID │ Tune 18                          │ 1995/03/09 │ 12:00:00 |
)");
    // Three row states side by side: SONG06 marked without the bar (85 and a5), SONG07 marked
    // under the bar (65) and SONG08 plain (81 and e1). The bar on a marked row must differ from
    // the 45 it has on an unmarked one.
    EXPECT_EQ(
        attrRows(paged.dump, 4, 6),
        R"(858585858585a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5
6565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565
818181818181e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1
)");

    RunResult pathMode = run({}, "ROLLDOWN TAB");
    ASSERT_EQ(pathMode.exitCode, SCRIPT_USED_UP) << pathMode.errorText;
    // The 59 blanks fill the row to 80 cells: 6 for the number, 1 for the separator, 1 blank and
    // 13 for the path make 21. The final | stands after the last cell.
    EXPECT_EQ(charRows(pathMode.dump, 4, 4),
              " 0006 \xE2\x94\x82 A:\\SONG06.MID" + std::string(59, ' ') + "|\n")
        << "the page stays where the cursor is";

    RunResult narrowed = run({}, "ROLLDOWN SPACE DOWN SPACE l v");
    ASSERT_EQ(narrowed.exitCode, SCRIPT_USED_UP) << narrowed.errorText;
    // Only the two marked songs remain, numbered afresh from 0001. Title order puts SONG07 (26 - 7
    // = 19) before SONG06 (26 - 6 = 20), the reverse of the load order, so the rows prove both the
    // sort and the narrowing.
    EXPECT_EQ(charRows(narrowed.dump, 2, 6),
              R"( I/F:AT MU:ffff DOM:Off GS:Off PA:Off TB:000 DIR:Cur BAT:Off REP:Off MODE:TITLE |
  A:\                                                                           |
 0001 │ SONG07  .MID │ Tune 19                          │ 1995/03/08 │ 12:00:00 |
 0002 │ SONG06  .MID │ Tune 20                          │ 1995/03/07 │ 12:00:00 |
      │              │                                  │            │          |
)");
    // The marks survive the sort and the narrowing: SONG07 in row 4 is marked and under the bar,
    // SONG06 below it is marked only, and the empty row 6 has plain colours.
    EXPECT_EQ(
        attrRows(narrowed.dump, 4, 6),
        R"(6565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565656565
858585858585a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5
818181818181e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1
)");
}

TEST_F(Orventa, QuitQuestion) {
    writeSongs(".", 1);
    RunResult asked = run({}, "ESC");
    ASSERT_EQ(asked.exitCode, SCRIPT_USED_UP) << asked.errorText;
    EXPECT_EQ(charRows(asked.dump, 10, 12),
              R"(      │                                                              │          |
      │            終了してもよろしいですか   Yes   No               │          |
      │                                                              │          |
)");
    // The window's frame is drawn in 45, the same colour as the bar. The two answers have
    // different colours, 21 for Yes and c5 for No, while the cells outside the frame keep those of
    // the list.
    EXPECT_EQ(
        attrRows(asked.dump, 10, 12),
        R"(818181818181e1e1e1e1e1e1e1e1e1e1e1454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1
818181818181e1e1e1e1e1e1e1e1e1e1e145e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e12121212121e1c5c5c5c5e1e1e1e1e1e145e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1
818181818181e1e1e1e1e1e1e1e1e1e1e1454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1
)");

    // The reference for every answer that keeps the program running. RETURN straight after ESC
    // stays in the list, so No is the answer selected when the window opens; LEFT moves to Yes,
    // and RETURN then quits with 0.
    RunResult main = run({}, "");
    const std::pair<const char*, int> answers[] = {
        {"ESC RETURN", SCRIPT_USED_UP},
        {"ESC ESC", SCRIPT_USED_UP},
        {"ESC n", SCRIPT_USED_UP},
        {"ESC y", 0},
        {"ESC Y", 0},
        {"ESC LEFT RETURN", 0},
    };
    for (const auto& [keys, exitCode] : answers) {
        SCOPED_TRACE(keys);
        RunResult r = run({}, keys);
        EXPECT_EQ(r.exitCode, exitCode) << r.errorText;
        if (exitCode == SCRIPT_USED_UP) {
            // The whole dump is compared, not just rows 10 to 12, so a stray cell or colour left
            // anywhere by the window fails the test.
            EXPECT_EQ(r.dump, main.dump) << "the question's window is gone";
        } else {
            EXPECT_EQ(r.dump, "") << "a quit writes no dump";
        }
    }
}

// The help file is found along PATH, where it is installed beside the
// program; the program's folder is a drive so that PATH reaches it.
TEST_F(Orventa, HelpShowsTheListPageAndGivesTheScreenBack) {
    writeSongs(".", 2);
    const fs::path bin = fs::path(coreProgram()).parent_path();
    // Drive A is the folder with the songs and drive B the one with the program. PATH holds a host
    // path, which can only be turned into a drive path if some drive covers it.
    const std::map<std::string, std::string> env = {
        {"ORVENTA_DRIVES", "A=" + root.string() + ";B=" + bin.string()},
        {"PATH", bin.string()},
    };
    // Made with the same environment as the runs below, so that the only difference between the
    // dumps is the keys pressed.
    RunResult main = run({}, "", env);
    RunResult shown = run({}, "HELP", env);
    ASSERT_EQ(shown.exitCode, SCRIPT_USED_UP) << shown.errorText;
    // A changed list area alone proves little, since an error message would change it too; the
    // next check rules out the message for a missing help file.
    EXPECT_NE(charRows(shown.dump, 4, 23), charRows(main.dump, 4, 23));
    EXPECT_EQ(shown.dump.find("\xE8\xA6\x8B\xE3\x81\xA4\xE3\x81\x8B"), std::string::npos)
        << "not the missing-file message";
    // In the last script DOWN and UP cancel out, so the bar is back on the first song and the same
    // reference dump still applies.
    for (const char* keys : {"HELP ESC", "HELP RETURN", "DOWN UP HELP ESC"}) {
        SCOPED_TRACE(keys);
        RunResult closed = run({}, keys, env);
        EXPECT_EQ(closed.dump, main.dump);
    }
}

// ORVENTA_HELP_LANG=en: the same page from the English help file installed
// beside the Japanese one, paged with ROLL DOWN.
TEST_F(Orventa, HelpInEnglishWhenAskedFor) {
    writeSongs(".", 2);
    const fs::path bin = fs::path(coreProgram()).parent_path();
    const std::map<std::string, std::string> env = {
        {"ORVENTA_DRIVES", "A=" + root.string() + ";B=" + bin.string()},
        {"PATH", bin.string()},
        {"ORVENTA_HELP_LANG", "en"},
    };
    RunResult shown = run({}, "HELP", env);
    ASSERT_EQ(shown.exitCode, SCRIPT_USED_UP) << shown.errorText;
    // Text is searched for here, not just a change of screen, because the Japanese page would also
    // differ from the list. Row 4 holds the page heading and row 5 the first line of its text.
    EXPECT_NE(charRows(shown.dump, 4, 4).find("The song list"), std::string::npos) << shown.dump;
    EXPECT_NE(charRows(shown.dump, 5, 5).find("Choose the songs to play"), std::string::npos);
    RunResult paged = run({}, "HELP ROLLDOWN", env);
    // Both halves are needed: the first line has to leave the text rows and a later heading has to
    // appear, so a key that did nothing fails here.
    EXPECT_EQ(charRows(paged.dump, 5, 22).find("Choose the songs to play"), std::string::npos);
    EXPECT_NE(charRows(paged.dump, 5, 22).find("[Searching and jumping]"), std::string::npos)
        << paged.dump;
}

// The session file of a play run: the list in A:\SUB in path mode, the
// cursor on the third song, repeat mode on, keyTranspose -14, all-drive mode
// (which the start argument overrides), an empty channel map and tracks 9-16
// muted.
std::string sessionFile(const std::string& startDir = "A:\\") {
    // The first five entries are the start directory, the listed directory, listTop 0, listRow 2
    // and pathMode 1. The entries not named here start out empty and are filled below; their order
    // is the file format, so an entry must not be moved.
    std::string lines[50] = {startDir, "A:\\SUB", "0", "2", "1"};
    // The 35 slots take entries 5 to 39, which is why the lines after them start again at 40.
    for (int slot = 0; slot < 35; ++slot) {
        lines[5 + slot] = "0";
    }
    // A negative value is stored as an unsigned 16-bit number: 65536 - 14 = 65522.
    lines[5 + 28] = "65522"; // keyTranspose
    lines[5 + 32] = "1";     // optFileMode
    lines[5 + 34] = "1";     // repeatMode
    lines[40] = "1";
    lines[41] = "0";
    lines[42] = "";
    for (int i = 43; i < 48; ++i) {
        lines[i] = "<<Default>> ";
    }
    // 255 is 0x00ff, one bit for each track with track 1 lowest: bits 0 to 7 are set and the eight
    // for tracks 9 to 16 are clear. The status line shows it as MU:00ff.
    lines[48] = "255";
    lines[49] = "34815";
    std::string text;
    for (const std::string& line : lines) {
        // Each line ends in CR LF, the empty one too, so that it still counts as a line and those
        // after it keep their positions.
        text += line + "\r\n";
    }
    return text;
}

TEST_F(Orventa, SessionFileIsRestoredByAStartWithCurAndDeleted) {
    writeSongs(".", 1);
    writeSongs("SUB", 3);
    writeFile(std::string("TMP/") + SESSION_FILE_NAME, sessionFile());
    const std::map<std::string, std::string> env = {{"TMP", (root / "TMP").string()}};

    // No argument, and CUR followed by a second argument, must both leave the session file alone.
    // These runs come before the one with a lone CUR, which deletes the file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"CUR", "x"}}) {
        RunResult fresh = run(args, "", env);
        ASSERT_EQ(fresh.exitCode, SCRIPT_USED_UP) << fresh.errorText;
        EXPECT_EQ(charRows(fresh.dump, 3, 3), charRows(run({}, "").dump, 3, 3));
        EXPECT_TRUE(fs::exists(root / (std::string("TMP/") + SESSION_FILE_NAME)))
            << "neither read nor deleted";
    }

    RunResult restored = run({"cur"}, "", env);
    ASSERT_EQ(restored.exitCode, SCRIPT_USED_UP) << restored.errorText;
    EXPECT_FALSE(fs::exists(root / (std::string("TMP/") + SESSION_FILE_NAME)));
    EXPECT_EQ(charRows(restored.dump, 2, 7),
              R"( I/F:AT MU:00ff DOM:Off GS:Off PA:Off TB:000 DIR:Cur BAT:Off REP:On  MODE:NORM  |
  A:\SUB\                                                                       |
 0001 │ A:\SUB\SONG01.MID                                                       |
 0002 │ A:\SUB\SONG02.MID                                                       |
 0003 │ A:\SUB\SONG03.MID                                                       |
      │                                                                         |
)");
    // The list starts on screen row 4, so listTop 0 and listRow 2 put the bar on row 6, the third
    // song.
    EXPECT_EQ(
        attrRows(restored.dump, 6, 6),
        R"(4545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545454545
)");
}

// A play list's player starts us again from the list's directory; the help
// file is then found in startDir as the session file gives it back.
TEST_F(Orventa, HelpAfterARestartLooksInTheRestoredStartDir) {
    writeSongs("SUB", 1);
    fs::create_directories(root / "BIN");
    // The copy in BIN is the one this test depends on: PATH below names a folder that does not
    // exist, and the run is not started in BIN, so only the start directory from the session file
    // leads to it.
    fs::copy_file(fs::path(coreProgram()).parent_path() / "ORVE320.HLP", root / "BIN/ORVE320.HLP");
    writeFile(std::string("TMP/") + SESSION_FILE_NAME, sessionFile("A:\\BIN\\"));
    RunResult r =
        run({"CUR"}, "HELP", {{"TMP", (root / "TMP").string()}, {"PATH", "/nonexistent-orventa"}});
    ASSERT_EQ(r.exitCode, SCRIPT_USED_UP) << r.errorText;
    EXPECT_EQ(r.dump.find("\xE8\xA6\x8B\xE3\x81\xA4\xE3\x81\x8B"), std::string::npos)
        << "not the missing-file message";
}

// The drive mode: the catalogue cache named by RUVEZEV decides, "ALL" and
// "CUR" in any case override it; two arguments count as none.
TEST_F(Orventa, DriveModeFollowsTheCacheAndTheArgument) {
    writeSongs(".", 2);
    writeFile("CACHE/ORVETMP1.DTA", "");
    // 79 bytes in all. The length 2 is given explicitly and the zeros come from the fill
    // constructor, because a plain C string literal would stop at the first zero byte.
    writeFile("CACHE/ORVETMP2.DTA", std::string("\xFF\xFF", 2) + std::string(77, '\0'));
    // A directory that exists but holds no cache files, to show that setting RUVEZEV is not enough
    // to choose all-drive mode.
    fs::create_directories(root / "EMPTY");
    const std::string cache = (root / "CACHE").string();
    const std::string noCache = (root / "EMPTY").string();
    const struct {
        std::vector<std::string> args;
        std::string ruvezev; // empty: unset
        bool allDrives;
    } cases[] = {
        {{}, cache, true},        {{}, noCache, false},        {{}, "", false},
        {{"CUR"}, cache, false},  {{"cUr"}, cache, false},     {{"All"}, "", true},
        {{"aLL"}, noCache, true}, {{"ALL", "CUR"}, "", false}, {{"CUR", "x"}, cache, true},
        {{"other"}, cache, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args) + " RUVEZEV=" + c.ruvezev);
        RunResult r = run(c.args, "", {{"RUVEZEV", c.ruvezev}});
        ASSERT_EQ(r.exitCode, SCRIPT_USED_UP) << r.errorText;
        // Rows 2 to 4 are the status line, the directory row and the first list row, one for each
        // of the three checks below.
        std::string rows = charRows(r.dump, 2, 4);
        EXPECT_NE(rows.find(c.allDrives ? "DIR:Ful" : "DIR:Cur"), std::string::npos) << rows;
        // Comparing the result of the search with allDrives tests both directions: the text must
        // be there in all-drive mode and must be absent otherwise.
        EXPECT_EQ(rows.find("All Drive Mode...") != std::string::npos, c.allDrives) << rows;
        // SONG01 lies in A:\, where the run starts, so finding it in the first list row means that
        // the current directory was listed.
        EXPECT_EQ(rows.find("SONG01") != std::string::npos, !c.allDrives) << rows;
    }
}

TEST_F(Orventa, BadStartsEndWithAMessage) {
    // Becomes the whole of drive A in the second case, while the run still starts in root above
    // it, which leaves the start directory on no drive.
    fs::create_directories(root / "SUB");
    // Larger than any key script: a sparse file reads as zeros.
    const fs::path hugeKeys = root.string() + ".keys";
    // Creates the empty file that resize_file needs and closes it at the end of the statement. The
    // braces matter: with parentheses this would declare a new variable called hugeKeys.
    std::ofstream{hugeKeys};
    // 17 MB, just over the 16 MB limit that the message names. /dev/zero tests the same limit on
    // an input with no end, where the reading itself has to stop.
    fs::resize_file(hugeKeys, 17 * 1024 * 1024);
    const struct {
        const char* name;
        std::map<std::string, std::string> env;
        const char* shown; // part of the message
    } cases[] = {
        {"bad drive table", {{"ORVENTA_DRIVES", "A=relative/path"}}, "relative"},
        {"start directory on no drive",
         {{"ORVENTA_DRIVES", "A=" + (root / "SUB").string()}},
         "on no drive"},
        {"a newline in the drive table", {{"ORVENTA_DRIVES", "A=/x\nB"}}, "A: /x\\nB is not"},
        {"key script a directory", {{"ORVENTA_KEYS", root.string()}}, "Is a directory"},
        {"key script without end", {{"ORVENTA_KEYS", "/dev/zero"}}, "larger than 16 MB"},
        {"key script too large", {{"ORVENTA_KEYS", hugeKeys.string()}}, "larger than 16 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run({}, "", c.env);
        EXPECT_EQ(r.exitCode, exitValue(ExitCode::StartFailed)) << "not a play code";
        // rfind with position 0 can match only at the start, so this checks the prefix; the next
        // line checks that it was not put on twice.
        EXPECT_EQ(r.errorText.rfind("orventa: ", 0), 0u) << r.errorText;
        EXPECT_EQ(r.errorText.find("orventa: orventa:"), std::string::npos) << r.errorText;
        // Exactly one newline means a one-line message. The drive table with a newline in it meets
        // this only because the message shows that character as a backslash and an n.
        EXPECT_EQ(std::count(r.errorText.begin(), r.errorText.end(), '\n'), 1) << r.errorText;
        EXPECT_NE(r.errorText.find(c.shown), std::string::npos) << r.errorText;
        EXPECT_EQ(r.dump, "");
    }
    // The file lies beside root, not inside it, so the test removes it itself. The loop uses
    // EXPECT and not ASSERT, so a failing case does not skip this line.
    fs::remove(hugeKeys);
}

// A test reading the dump must not pass on a screen that was never written.
TEST_F(Orventa, ADumpThatCannotBeWrittenEndsWithItsOwnCode) {
    writeSongs(".", 1);
    // Two different failures: a directory cannot be opened for writing at all, while /dev/full
    // opens normally and refuses the data, which buffered output may notice only when it is
    // flushed or closed.
    for (const std::string& dump : {root.string(), std::string("/dev/full")}) {
        SCOPED_TRACE(dump);
        RunResult r = run({}, "", {{"ORVENTA_DUMP", dump}});
        EXPECT_EQ(r.exitCode, exitValue(ExitCode::DumpNotWritten));
        EXPECT_NE(r.errorText.find("orventa: cannot write the screen dump"), std::string::npos)
            << r.errorText;
    }
}

// A name with a character the PC-9801 cannot draw is listed under an alias
// of what it can, so that no row loses a cell (① is a narrow glyph in two
// cells, followed by a blank).
TEST_F(Orventa, NamesTheScreenCannotDrawAreListedByAlias) {
    writeSmf("①㈱髙.MID", "Maru", NOON_1995_03_01);
    writeSmf("髙.MID", "Taka", NOON_1995_03_01);
    RunResult r = run({}, "");
    ASSERT_EQ(r.exitCode, SCRIPT_USED_UP) << r.errorText;
    // Each alias is padded to the eight cells of the name column: ① with its blank takes 2, ㈱
    // takes 2 and ~1 takes 2, leaving two blanks. In the second name an underscore stands for the
    // character that cannot be drawn.
    EXPECT_EQ(
        charRows(r.dump, 4, 5),
        " 0001 │ ① ㈱~1  .MID │ Maru                             │ 1995/03/01 │ 12:00:00 |\n"
        " 0002 │ _~1     .MID │ Taka                             │ 1995/03/01 │ 12:00:00 |\n");
}

// Codes without a glyph (the IBM extensions, the user area) are blank, but
// as wide as any two-byte code, so the separators after them stay in place.
TEST_F(Orventa, TitlesTheScreenCannotDrawKeepTheirColumns) {
    // The literal is split before B and C because a hex escape takes in every hex digit that
    // follows: "\x40B" would be read as one escape, not as the byte 40 and the letter B.
    writeSmf("IBM.MID",
             "A\xFA\x40"
             "B\xF0\x9F"
             "C\xFC\xFC",
             NOON_1995_03_01);
    RunResult r = run({}, "");
    ASSERT_EQ(r.exitCode, SCRIPT_USED_UP) << r.errorText;
    // Each two-byte code leaves two blanks, so A, B and C stand three cells apart and the date
    // column is where it is for any other title.
    EXPECT_EQ(
        charRows(r.dump, 4, 4),
        " 0001 │ IBM     .MID │ A  B  C                          │ 1995/03/01 │ 12:00:00 |\n");
}

TEST_F(Orventa, ShuffleArgumentEndsAtOnceWithFour) {
    writeSongs(".", 1);
    // TMP is root itself and holds no play file, so the shuffle has nothing to work on. The run
    // must end before any screen is drawn, hence the empty dump below.
    RunResult r = run({"3"}, "", {{"TMP", root.string()}});
    EXPECT_EQ(r.exitCode, exitValue(ExitCode::ShuffleFailed)) << r.errorText;
    // Counts the entries of root: the one song must still be the only one, so even a temporary
    // file left by the failed shuffle would be noticed.
    EXPECT_EQ(r.dump, "");
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1)
        << "no file left behind";
}

} // namespace
} // namespace orventa::e2e
