// Whole play runs: songs marked and played, the exit code, the play file and
// the session state file it leaves, the start with CUR that comes back to
// the list as it was, the shuffle pass, and a play that cannot write.
#include "contract/play_files.h"
#include "e2e_harness.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace orventa::e2e {
namespace {

class Play : public E2eTest {
  protected:
    void SetUp() override {
        E2eTest::SetUp();
        for (int i = 1; i <= 25; ++i) {
            const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
            writeSmf("MUSIC/SONG" + number + ".MID", "Tune " + number, NOON_1995_03_01 + 86400 * i);
        }
        fs::create_directories(root / "TMP");
        env = {{"TMP", (root / "TMP").string()}};
    }

    RunResult runInMusic(const std::vector<std::string>& args, const std::string& keys) {
        return run(args, keys, env, "MUSIC");
    }

    std::string readTmp(const std::string& name) const {
        std::ifstream in(root / "TMP" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::vector<std::string> linesOf(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::map<std::string, std::string> env;
};

TEST_F(Play, MarkedSongsArePlayedAndTheListComesBackAsItWas) {
    // The last page, from song 6, in the path view; songs 8 and 6 marked and
    // the cursor left on song 7 between them.
    const std::string moves = "ROLLDOWN DOWN DOWN TAB";
    RunResult played = runInMusic({}, moves + " SPACE UP UP SPACE DOWN P");
    ASSERT_EQ(played.exitCode, 1) << played.errorText;
    EXPECT_EQ(readTmp(PLAY_FILE_NAME),
              "NOREPMODE\r\nNORANDMODE\r\nDR:A:\\MUSIC\\\r\npeluxv3.exe /E SONG06.MID\r\n"
              "DR:A:\\MUSIC\\\r\npeluxv3.exe /E SONG08.MID\r\nDR:A:\\MUSIC\r\nEND:\r\n");
    const std::vector<std::string> session = linesOf(readTmp(SESSION_FILE_NAME));
    ASSERT_EQ(session.size(), 53u) << "the 50 lines and the list place after them";
    EXPECT_EQ(session[0], "A:\\MUSIC\\\r");
    EXPECT_EQ(session[1], "A:\\MUSIC\r");
    EXPECT_EQ(session[2], "5\r") << "listTop";
    EXPECT_EQ(session[3], "1\r") << "listRow";
    EXPECT_EQ(session[4], "1\r") << "pathMode";
    EXPECT_EQ(session[50], "0\r") << "orderMode";
    EXPECT_EQ(session[51], "A:\\MUSIC\\SONG07.MID\r") << "the song under the bar";
    EXPECT_EQ(session[52], "0\r") << "no display order kept for the load order";

    // The player of a play list starts us again from the list's directory.
    RunResult back = runInMusic({"CUR"}, "");
    ASSERT_EQ(back.exitCode, SCRIPT_USED_UP) << back.errorText;
    EXPECT_FALSE(fs::exists(root / (std::string("TMP/") + SESSION_FILE_NAME)));
    RunResult before = runInMusic({}, moves + " UP");
    EXPECT_EQ(charRows(back.dump, 1, 25), charRows(before.dump, 1, 25));
    EXPECT_EQ(attrRows(back.dump, 1, 25), attrRows(before.dump, 1, 25)) << "no mark comes back";
}

// Newest first with the bar on SONG22 (row 3), played, then the start with
// CUR after the catalogue changed or from a file of only 50 lines: each
// must look like a fresh run that made the expected moves.
TEST_F(Play, TheListComesBackInItsOrderWithTheBarOnTheSameSong) {
    const struct {
        const char* name;
        const char* removed; // a song deleted before the start, or nullptr
        bool fiftyLines;
        const char* freshKeys;
    } cases[] = {
        {"unchanged", nullptr, false, "T DOWN DOWN DOWN"},
        {"a song above the bar's is gone", "SONG24.MID", false, "T DOWN DOWN"},
        {"the bar's song is gone: the cursor as saved", "SONG22.MID", false, "T DOWN DOWN DOWN"},
        {"a file of 50 lines: load order", nullptr, true, "DOWN DOWN DOWN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(runInMusic({}, "T DOWN DOWN DOWN SPACE P").exitCode, 1);
        if (c.removed != nullptr) {
            fs::remove(root / "MUSIC" / c.removed);
        }
        if (c.fiftyLines) {
            std::string text = readTmp(SESSION_FILE_NAME);
            std::size_t end = 0;
            for (int i = 0; i < 50; ++i) {
                end = text.find('\n', end) + 1;
            }
            std::ofstream(root / "TMP" / SESSION_FILE_NAME, std::ios::binary)
                << text.substr(0, end);
        }
        RunResult back = runInMusic({"CUR"}, "");
        ASSERT_EQ(back.exitCode, SCRIPT_USED_UP) << back.errorText;
        RunResult fresh = runInMusic({}, c.freshKeys);
        EXPECT_EQ(charRows(back.dump, 1, 25), charRows(fresh.dump, 1, 25));
        EXPECT_EQ(attrRows(back.dump, 1, 25), attrRows(fresh.dump, 1, 25));
        if (c.removed != nullptr) {
            writeSmf(std::string("MUSIC/") + c.removed, "Tune " + std::string(c.removed + 4, 2),
                     NOON_1995_03_01 + 86400 * std::stoi(std::string(c.removed + 4, 2)));
        }
    }
}

// A shuffle cannot be made again: the order itself comes back.
TEST_F(Play, AShuffledListComesBackInTheSameOrder) {
    ASSERT_EQ(runInMusic({}, "R DOWN DOWN SPACE P").exitCode, 1);
    const std::vector<std::string> session = linesOf(readTmp(SESSION_FILE_NAME));
    ASSERT_EQ(session.size(), 53u + 25u);
    EXPECT_EQ(session[50], "1\r");
    EXPECT_EQ(session[52], "25\r");
    RunResult back = runInMusic({"CUR"}, "");
    ASSERT_EQ(back.exitCode, SCRIPT_USED_UP) << back.errorText;
    EXPECT_NE(charRows(back.dump, 2, 2).find("RAND"), std::string::npos);
    for (int row = 0; row < 20; ++row) {
        SCOPED_TRACE(row);
        const std::string name = session[53 + row].substr(9, 6); // A:\MUSIC\SONGnn
        EXPECT_NE(charRows(back.dump, 4 + row, 4 + row).find(name), std::string::npos);
    }
    EXPECT_EQ(session[51], session[55]) << "the bar on the third song";
    EXPECT_NE(attrRows(back.dump, 6, 6), attrRows(back.dump, 5, 5)) << "and it comes back there";
}

TEST_F(Play, BatchPlayModeWritesTheLoopingBatchFile) {
    RunResult r = runInMusic({}, "E BS DOWN RETURN");
    ASSERT_EQ(r.exitCode, 2) << r.errorText;
    EXPECT_EQ(readTmp(PLAY_FILE_NAME),
              "ECHO OFF\r\n:TTLAutoplay Bat File.\r\n:LOOP\r\nA:\r\ncd A:\\MUSIC\r\n"
              "peluxv3.exe /E SONG02.MID\r\nif ERRORLEVEL 2 goto FINISH\r\ngoto LOOP\r\n"
              ":FINISH\r\nA:\r\ncd A:\\MUSIC\r\norventa.exe CUR\r\n");
}

TEST_F(Play, TheShufflePassReordersThePlayListOrFailsWithoutOne) {
    RunResult missing = runInMusic({"3"}, "");
    EXPECT_EQ(missing.exitCode, exitValue(ExitCode::ShuffleFailed)) << missing.errorText;
    EXPECT_TRUE(fs::is_empty(root / "TMP")) << "no file is left behind";

    ASSERT_EQ(runInMusic({}, "+ F5").exitCode, 1);
    const std::string written = readTmp(PLAY_FILE_NAME);
    RunResult shuffled = runInMusic({"3x"}, "");
    EXPECT_EQ(shuffled.exitCode, exitValue(ExitCode::Shuffled)) << shuffled.errorText;
    const std::string now = readTmp(PLAY_FILE_NAME);
    EXPECT_NE(now, written);
    std::vector<std::string> before = linesOf(written);
    std::vector<std::string> after = linesOf(now);
    EXPECT_EQ(std::vector(after.begin(), after.begin() + 2),
              std::vector(before.begin(), before.begin() + 2));
    EXPECT_EQ(std::vector(after.end() - 2, after.end()),
              std::vector(before.end() - 2, before.end()));
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

// The play files cannot be written: the message, then the list goes on and
// quits with 0.
TEST_F(Play, APlayThatCannotWriteStaysInTheList) {
    RunResult r = run({}, "P RETURN ESC y", {{"TMP", "Z:\\NOWHERE"}}, "MUSIC");
    EXPECT_EQ(r.exitCode, 0) << r.errorText;
    RunResult shown = run({}, "P", {{"TMP", "Z:\\NOWHERE"}}, "MUSIC");
    ASSERT_EQ(shown.exitCode, SCRIPT_USED_UP);
    EXPECT_NE(charRows(shown.dump, 11, 11).find(SESSION_FILE_NAME), std::string::npos);
}

} // namespace
} // namespace orventa::e2e
