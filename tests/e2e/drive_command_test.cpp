// Whole runs of the drive and directory command: a directory chosen and
// listed, the command on an empty list, the cache of all drives built from
// it, and the help pages of its windows.
#include "e2e_harness.h"

#include <gtest/gtest.h>

namespace orventa::e2e {
namespace {

class DriveCommand : public E2eTest {
  protected:
    // One song in each of three folders, dated a day apart, so a row can be told by its date as
    // well: 86400 seconds after noon on March 1 is noon on March 2.
    void writeTree() {
        writeSmf("ROOT.MID", "At the root", NOON_1995_03_01);
        writeSmf("SUB/INNER.MID", "Inside", NOON_1995_03_01 + 86400);
        writeSmf("BDRIVE/OTHER.MID", "On B", NOON_1995_03_01 + 2 * 86400);
    }
    // B: is a folder inside A:, so OTHER.MID can be reached as A:\BDRIVE\OTHER.MID and as
    // B:\OTHER.MID. The folder has to exist before a run.
    std::map<std::string, std::string> twoDrives() {
        return {{"ORVENTA_DRIVES", "A=" + root.string() + ";B=" + (root / "BDRIVE").string()}};
    }
};

TEST_F(DriveCommand, ChosenDirectoryIsListed) {
    writeTree();
    // Items of A:\: decide, BDRIVE, SUB.
    for (const char* keys : {"D RETURN RIGHT RIGHT RETURN RETURN", "F10 RETURN LEFT UP RIGHT "
                                                                   "RIGHT RIGHT RETURN RETURN"}) {
        SCOPED_TRACE(keys);
        RunResult r = run({}, keys, twoDrives());
        // SCRIPT_USED_UP means the program was still waiting for keys when the script ended, so
        // the dump shows the screen after the last key.
        ASSERT_EQ(r.exitCode, SCRIPT_USED_UP) << r.errorText;
        EXPECT_EQ(
            charRows(r.dump, 3, 5),
            R"(  A:\SUB\                                                                       |
 0001 │ INNER   .MID │ Inside                           │ 1995/03/02 │ 12:00:00 |
      │              │                                  │            │          |
)");
    }
}

TEST_F(DriveCommand, WorksOnAnEmptyListAndEscLeavesIt) {
    writeSmf("SUB/INNER.MID", "Inside", NOON_1995_03_01);
    fs::create_directories(root / "BDRIVE");
    // This run without keys is the reference: leaving the windows by ESC must give back the same
    // dump, compared as a whole.
    RunResult empty = run({}, "", twoDrives());
    RunResult shown = run({}, "D", twoDrives());
    ASSERT_EQ(shown.exitCode, SCRIPT_USED_UP) << shown.errorText;
    EXPECT_NE(shown.dump.find("Drive B:"), std::string::npos);
    EXPECT_EQ(run({}, "D ESC", twoDrives()).dump, empty.dump);
    // One ESC is needed for each of the two windows, directory and drive.
    EXPECT_EQ(run({}, "D RETURN ESC ESC", twoDrives()).dump, empty.dump);
    RunResult chosen = run({}, "D RETURN RIGHT RIGHT RETURN RETURN", twoDrives());
    EXPECT_NE(charRows(chosen.dump, 4, 4).find("INNER"), std::string::npos);
}

TEST_F(DriveCommand, AllDriveModeBuildsTheCacheOfBothDrivesOnYes) {
    writeTree();
    fs::create_directories(root / "CACHE");
    std::map<std::string, std::string> env = twoDrives();
    env["RUVEZEV"] = (root / "CACHE").string();
    RunResult no = run({"ALL"}, "D n", env);
    ASSERT_EQ(no.exitCode, SCRIPT_USED_UP) << no.errorText;
    EXPECT_FALSE(fs::exists(root / "CACHE/ORVETMP1.DTA"));

    // Drive B: is A:\BDRIVE: its songs once, under the path the walk took first.
    RunResult yes = run({"ALL"}, "D y", env);
    ASSERT_EQ(yes.exitCode, SCRIPT_USED_UP) << yes.errorText;
    EXPECT_EQ(charRows(yes.dump, 3, 7),
              R"(  All Drive Mode...                                                             |
 0001 │ ROOT    .MID │ At the root                      │ 1995/03/01 │ 12:00:00 |
 0002 │ OTHER   .MID │ On B                             │ 1995/03/03 │ 12:00:00 |
 0003 │ INNER   .MID │ Inside                           │ 1995/03/02 │ 12:00:00 |
      │              │                                  │            │          |
)");
    // A later start in all-drive mode lists the cache without walking.
    RunResult again = run({}, "XFER", env);
    EXPECT_EQ(charRows(again.dump, 4, 8),
              R"( 0001 │ A:\ROOT.MID                                                             |
 0002 │ A:\BDRIVE\OTHER.MID                                                     |
 0003 │ A:\SUB\INNER.MID                                                        |
      │                                                                         |
      │                                                                         |
)");
}

// The help file is found along PATH, where it is installed beside the
// program; the program's folder is a drive so that PATH reaches it.
TEST_F(DriveCommand, EachWindowShowsItsHelpPage) {
    writeTree();
    // The cache folder stays empty, so the runs without an argument start outside all-drive mode
    // and D opens the drive window; ALL brings up the cache question instead.
    fs::create_directories(root / "CACHE");
    const fs::path bin = fs::path(coreProgram()).parent_path();
    std::map<std::string, std::string> env = {
        {"ORVENTA_DRIVES", "A=" + root.string() + ";B=" + bin.string()},
        {"PATH", bin.string()},
        {"RUVEZEV", (root / "CACHE").string()},
    };
    const struct {
        std::vector<std::string> args;
        const char* keys;
        const char* text; // a line of the page
    } cases[] = {
        {{}, "D HELP", "曲リストに表示するドライブを選びます"},
        {{}, "D RETURN HELP", "曲リストに表示するディレクトリーを選びます"},
        {{"ALL"}, "D HELP", "フルドライブモードで使うリストファイル"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        RunResult r = run(c.args, c.keys, env);
        ASSERT_EQ(r.exitCode, SCRIPT_USED_UP) << r.errorText;
        // On a failure the whole character screen is printed, rows 1 to 25.
        EXPECT_NE(r.dump.find(c.text), std::string::npos) << charRows(r.dump, 1, 25);
    }
}

} // namespace
} // namespace orventa::e2e
