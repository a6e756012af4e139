// The batch interpreter on the files the system writes and on song batch
// files: directories, errorlevels, labels, nesting, unknown commands and the
// loop guard.
#include "batch_fixture.h"
#include "launcher/batch_interpreter.h"

namespace orventa::launcher {
namespace {

using testing::BatchFixture;

// Runs small batch files, written to the fixture's drive A:, through the interpreter and checks
// what it asked of its host. The host answers player calls from codes or defaultCode and gathers
// calls, echoes and reports, so a test scripts the codes, runs a file and reads those lists back.
// The interpreter works on that same host, not on a copy, so codes set after it is built still
// count. Assigning an empty host clears scripts and lists between runs, while the DOS current
// directory stays where the last batch left it.
class BatchInterpreterTest : public BatchFixture {};

// The looping batch file as the system writes it, repeat on or off.
std::vector<std::string> loopingBatch(bool repeat) {
    std::vector<std::string> lines = {"ECHO OFF", ":TTLAutoplay Bat File."};
    if (repeat) {
        lines.push_back(":LOOP");
    }
    for (const char* song : {"ONE.MID", "TWO.MID"}) {
        // ERRORLEVEL 2 holds for 2 and above: after a 1 the next song plays, after 2 or 255 the
        // batch leaves for FINISH.
        lines.insert(lines.end(), {"A:", "cd A:\\SMF", std::string("peluxv3.exe /E ") + song,
                                   "if ERRORLEVEL 2 goto FINISH"});
    }
    if (repeat) {
        lines.push_back("goto LOOP");
    }
    // The jump and, without repeat, the end of the last song both arrive here, so either way the
    // batch hands back to the launcher.
    lines.insert(lines.end(), {":FINISH", "A:", "cd A:\\TOOLS", "orventa.exe CUR"});
    return lines;
}

TEST_F(BatchInterpreterTest, LoopingBatchPlaysEachSongInItsDirectoryAndHandsBack) {
    writeBatch("ORVENTA$.BAT", loopingBatch(false));
    BatchInterpreter interpreter(host);
    BatchOutcome outcome = interpreter.runFile("A:\\ORVENTA$.BAT");
    EXPECT_EQ(outcome.end, BatchEnd::ReturnToLauncher);
    EXPECT_EQ(outcome.argument, "CUR");
    // A call records the directory current when the player starts, A:\SMF, though the run itself
    // ends in A:\TOOLS through the cd after FINISH.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"PELUXV3.EXE A:\\SMF /E ONE.MID",
                                                    "PELUXV3.EXE A:\\SMF /E TWO.MID"}));
    EXPECT_EQ(dos::getCurrentDirectory(), "A:\\TOOLS");
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(BatchInterpreterTest, ErrorlevelsDecideWhereTheBatchGoes) {
    struct Case {
        const char* label;
        bool repeat;
        std::deque<int> codes;
        std::size_t calls;
    };
    // A turn of the loop plays two songs: codes 0 and 0 finish the first turn, 0 and 2 end the
    // second at its last song, hence four calls.
    const Case cases[] = {
        {"1 goes on", false, {1, 0}, 2},
        {"2 stops at FINISH", false, {2}, 1},
        {"ESC's 2 stops a repeat loop", true, {0, 0, 0, 2}, 4},
        {"255 stops", true, {255}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeBatch("ORVENTA$.BAT", loopingBatch(c.repeat));
        // The reset must come before the codes are set, or it would wipe them; without it the
        // calls of earlier cases would add up.
        host = {};
        host.codes = c.codes;
        BatchInterpreter interpreter(host);
        BatchOutcome outcome = interpreter.runFile("A:\\ORVENTA$.BAT");
        EXPECT_EQ(outcome.end, BatchEnd::ReturnToLauncher);
        EXPECT_EQ(host.calls.size(), c.calls);
    }
}

// With errorlevel 0 the NOT line holds and the plain one does not, so one echo is left, its
// doubled percent sign reduced to one.
TEST_F(BatchInterpreterTest, NotErrorlevelAndPercentSigns) {
    writeBatch("T.BAT", {"peluxv3.exe A.MID", "IF NOT ERRORLEVEL 1 ECHO played 100%%",
                         "IF ERRORLEVEL 1 ECHO failed"});
    host.codes = {0};
    BatchInterpreter interpreter(host);
    interpreter.runFile("T.BAT");
    EXPECT_EQ(host.echoes, (std::vector<std::string>{"played 100%"}));
}

TEST_F(BatchInterpreterTest, ALoopWithNoSongPlayedStops) {
    writeBatch("ORVENTA$.BAT", loopingBatch(true));
    host.defaultCode = 1; // every song unplayable
    BatchInterpreter interpreter(host);
    BatchOutcome outcome = interpreter.runFile("A:\\ORVENTA$.BAT");
    EXPECT_EQ(outcome.end, BatchEnd::Stopped);
    EXPECT_EQ(host.calls.size(), 2u);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0], "A:\\ORVENTA$.BAT:12: stopped: GOTO LOOP loops with no song played");

    // A loop of nothing but labels and jumps stops on its first turn.
    writeBatch("SPIN.BAT", {":A", "goto A"});
    host = {};
    EXPECT_EQ(BatchInterpreter(host).runFile("A:\\SPIN.BAT").end, BatchEnd::Stopped);
}

// Eight levels of full files, each line calling the next level, would take
// 10,000^8 statements; the work guard stops them, and a song played resets it.
TEST_F(BatchInterpreterTest, NestedFilesWithNoSongPlayedStopAtTheWorkBound) {
    for (int level = 1; level <= BATCH_DEPTH_MAX; ++level) {
        // The deepest level holds REM instead of a further call, so nesting reaches its limit
        // without passing it and the line count is what stops the run.
        std::string line =
            level == BATCH_DEPTH_MAX ? "REM" : "L" + std::to_string(level + 1) + ".BAT";
        writeBatch("L" + std::to_string(level) + ".BAT",
                   std::vector<std::string>(BATCH_LINES_MAX, line));
    }
    host.defaultCode = 1;
    BatchInterpreter interpreter(host);
    EXPECT_EQ(interpreter.runFile("L1.BAT").end, BatchEnd::Stopped);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_TRUE(
        host.reports[0].ends_with(": stopped: batch files run 100000 lines with no song played"))
        << host.reports[0];

    // Songs that play keep a long run going.
    std::vector<std::string> songs;
    // With 10,000 lines allowed in a file, SONGS.BAT has 3 * 2,501 = 7,503 lines. Twenty runs make
    // over 150,000, past the bound of 100,000, but no stretch between songs comes near it.
    for (int i = 0; i < 3; ++i) {
        songs.insert(songs.end(), BATCH_LINES_MAX / 4, "REM");
        songs.push_back("peluxv3.exe A.MID");
    }
    writeBatch("SONGS.BAT", songs);
    writeBatch("ALL.BAT", std::vector<std::string>(20, "SONGS.BAT"));
    host = {};
    EXPECT_EQ(BatchInterpreter(host).runFile("ALL.BAT").end, BatchEnd::Finished);
    EXPECT_EQ(host.calls.size(), 60u);
    EXPECT_TRUE(host.reports.empty());
}

// The player call inside the command line must not run either: the line is skipped as a whole, and
// the report quotes it as written.
TEST_F(BatchInterpreterTest, UnknownCommandsAreReportedAndSkipped) {
    writeBatch("T.BAT", {"del *.*", "command /c peluxv3.exe A.MID", "peluxv3.exe B.MID"});
    BatchInterpreter interpreter(host);
    EXPECT_EQ(interpreter.runFile("T.BAT").end, BatchEnd::Finished);
    EXPECT_EQ(host.reports,
              (std::vector<std::string>{"T.BAT:1: not run: del *.*",
                                        "T.BAT:2: not run: command /c peluxv3.exe A.MID"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"PELUXV3.EXE A:\\ B.MID"}));
}

// A missing drive, directory or batch file costs just its own line, and the batch goes on to
// A.MID. A missing label leaves no place to continue, so it stops the batch before B.MID.
TEST_F(BatchInterpreterTest, MissingDrivesDirectoriesLabelsAndFilesAreReported) {
    writeBatch("T.BAT", {"Q:", "cd \\NOWHERE", "NONE.BAT", "peluxv3.exe A.MID", "goto GONE",
                         "peluxv3.exe B.MID"});
    BatchInterpreter interpreter(host);
    EXPECT_EQ(interpreter.runFile("T.BAT").end, BatchEnd::Stopped);
    EXPECT_EQ(host.reports, (std::vector<std::string>{
                                "T.BAT:1: not run: Q: (no such drive)",
                                "T.BAT:2: not run: CD \\NOWHERE (no such directory)",
                                "T.BAT:3: not run: NONE.BAT (no such batch file)",
                                "T.BAT:5: stopped: T.BAT has no label GONE",
                            }));
    EXPECT_EQ(host.calls.size(), 1u);
}

// The cd made by the caller decides where GO.BAT is found and played. Its errorlevel 1 outlives
// the return, is below 2, and so lets the caller echo.
TEST_F(BatchInterpreterTest, NestedBatchFilesReturnWithTheirErrorlevel) {
    writeBatch("MUSIC/GO.BAT", {"ECHO OFF", "peluxv4.exe /KT2 IN.MID"});
    writeBatch("T.BAT", {"cd \\MUSIC", "GO.BAT", "if ERRORLEVEL 2 goto END", "ECHO back", ":END"});
    host.codes = {1};
    BatchInterpreter interpreter(host);
    EXPECT_EQ(interpreter.runFile("T.BAT").end, BatchEnd::Finished);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"PELUXV4.EXE A:\\MUSIC /KT2 IN.MID"}));
    EXPECT_EQ(host.echoes, (std::vector<std::string>{"back"}));
    EXPECT_EQ(interpreter.errorlevel, 1);
}

TEST_F(BatchInterpreterTest, NestingHasALimitAndHandingBackLeavesEveryLevel) {
    writeBatch("SELF.BAT", {"peluxv3.exe A.MID", "SELF.BAT"});
    BatchInterpreter interpreter(host);
    EXPECT_EQ(interpreter.runFile("SELF.BAT").end, BatchEnd::Stopped);
    // Each level plays one song before it calls itself, so the calls count the levels entered.
    EXPECT_EQ(host.calls.size(), static_cast<std::size_t>(BATCH_DEPTH_MAX));

    writeBatch("OUTER.BAT", {"INNER.BAT", "peluxv3.exe NEVER.MID"});
    writeBatch("INNER.BAT", {"orventa.exe ALL"});
    host = {};
    BatchOutcome outcome = BatchInterpreter(host).runFile("OUTER.BAT");
    EXPECT_EQ(outcome.end, BatchEnd::ReturnToLauncher);
    EXPECT_EQ(outcome.argument, "ALL");
    // The hand-back in INNER.BAT also ends OUTER.BAT, whose next line would otherwise call the
    // player.
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(BatchInterpreterTest, AReportNamesTheFileAndLineItIsAbout) {
    writeBatch("MUSIC/INNER.BAT", {"ECHO OFF", "IF NOT ERRORLEVEL 1 del x"});
    writeBatch("OUTER.BAT", {"cd \\MUSIC", "INNER.BAT", "", "NONE.BAT"});
    writeBatch("SELF.BAT", {"REM again", "SELF.BAT"});
    BatchInterpreter interpreter(host);
    // SELF.BAT goes first because OUTER.BAT leaves the current directory in \MUSIC, where there is
    // no SELF.BAT. Its stop must also leave the nesting depth free for the next run.
    interpreter.runFile("SELF.BAT");
    interpreter.runFile("OUTER.BAT");
    EXPECT_EQ(host.reports, (std::vector<std::string>{
                                "SELF.BAT:2: stopped: SELF.BAT (batch files nested too deep)",
                                "INNER.BAT:2: not run: del x",
                                "OUTER.BAT:4: not run: NONE.BAT (no such batch file)",
                            }));
}

TEST_F(BatchInterpreterTest, OneLineRunsAsAStatement) {
    BatchInterpreter interpreter(host);
    interpreter.runLine("goto X");
    // With no file behind the statement, the report has no file and line prefix.
    EXPECT_EQ(host.reports, (std::vector<std::string>{"not run: GOTO X (outside a batch file)"}));
    host.codes = {3};
    interpreter.runLine("peluxv3.exe /E A.MID");
    EXPECT_EQ(interpreter.errorlevel, 3);
    // Code 3 is kept as the errorlevel but does not count as a song played.
    EXPECT_EQ(interpreter.songsPlayed, 0);
}

TEST_F(BatchInterpreterTest, LongLinesAreCutAndTheNextLineStillRuns) {
    makeFile("T.BAT", "ECHO " + std::string(400, 'x') + "\r\nECHO next\r\nECHO last");
    BatchInterpreter interpreter(host);
    interpreter.runFile("T.BAT");
    ASSERT_EQ(host.echoes.size(), 3u);
    // The limit covers the whole line, and "ECHO " takes 5 of it. The cut-off rest is dropped and
    // not run as a line of its own, so there are just three echoes.
    EXPECT_EQ(host.echoes[0].size(), BATCH_LINE_MAX - 5);
    EXPECT_EQ(host.echoes[1], "next");
    EXPECT_EQ(host.echoes[2], "last");
}

} // namespace
} // namespace orventa::launcher
