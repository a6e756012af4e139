// The launcher as a process, with a fake core beside it: the exit-code table
// row by row, the shuffle pass, the play file of an earlier run, the private
// temporary directory and headless key scripts across runs.
#include "launcher/launcher.h"
#include "launcher_fixture.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace orventa::launcher {
namespace {

using namespace testing;

// Runs the launcher executable against a scripted fake core and judges it by its exit code, its
// output and two logs. setRuns writes one script per core run, run() starts the launcher and waits
// for it, then coreLog and playerLog show which cores were started and which songs were played.
// The fake core picks its script by counting the lines of core/log, so removing that log makes the
// next launcher begin again at run.1. The player log keeps growing until a test removes it.
class LauncherTest : public LauncherFixture {};

TEST_F(LauncherTest, EachExitCodeDecidesTheNextRun) {
    struct Case {
        const char* label;
        // The scripts of the core runs in order: the exit code on the first line, the play file to
        // write below it.
        std::vector<std::string> runs;
        // What the launcher itself must return, not the code of a single core run.
        int exitCode;
        std::vector<std::string> args;  // of each run
        std::vector<std::string> songs; // the player's calls, in order
    };
    const std::string list = PLAY_LIST, random = RANDOM_LIST;
    // The code that brought the list also fixes the next argument. In the RANDOMMODE row, code 1
    // with a random list first starts the core with "3"; the shuffled list that run leaves is
    // played, and the core then gets CUR, as after a plain 1. In the row without a play file, the
    // second run ends with 1 but writes nothing, so the songs stay at ONE and TWO instead of
    // playing twice.
    const Case cases[] = {
        {"0 quits", {"0"}, 0, {""}, {}},
        {"1 plays the list, then CUR", {"1\n" + list, "0"}, 0, {"", "CUR"}, {"ONE", "TWO"}},
        {"9 plays the list, then ALL", {"9\n" + list, "0"}, 0, {"", "ALL"}, {"ONE", "TWO"}},
        {"2 runs the batch, which restarts",
         {"2\n" + std::string(LOOPING_BATCH), "0"},
         0,
         {"", "CUR"},
         {"ONE"}},
        {"10 runs a batch that does not restart: ALL",
         {"10\nECHO OFF\npeluxv3.exe /E ONE.MID\n", "0"},
         0,
         {"", "ALL"},
         {"ONE"}},
        {"RANDOMMODE: the shuffle pass first",
         {"1\n" + random, endsWith(ExitCode::Shuffled) + "\n" + SHUFFLED_LIST, "0"},
         0,
         {"", "3", "CUR"},
         {"TWO", "ONE"}},
        {"a failed shuffle plays the written order",
         {"1\n" + random, endsWith(ExitCode::ShuffleFailed), "0"},
         0,
         {"", "3", "CUR"},
         {"ONE", "TWO"}},
        {"no play file written: nothing replays",
         {"1\n" + list, "1", "0"},
         0,
         {"", "CUR", "CUR"},
         {"ONE", "TWO"}},
        {"TerminalGone ends",
         {endsWith(ExitCode::TerminalGone)},
         exitValue(ExitCode::TerminalGone),
         {""},
         {}},
        {"StartFailed ends",
         {"1\n" + list, endsWith(ExitCode::StartFailed)},
         exitValue(ExitCode::StartFailed),
         {"", "CUR"},
         {"ONE", "TWO"}},
        {"ScriptsUsedUp ends",
         {endsWith(ExitCode::ScriptsUsedUp)},
         exitValue(ExitCode::ScriptsUsedUp),
         {""},
         {}},
        {"a signal ends", {"signal"}, exitValueOfSignal(SIGTERM), {""}, {}},
        {"an outside code in the shuffle pass ends",
         {"1\n" + random, endsWith(ExitCode::TerminalGone)},
         exitValue(ExitCode::TerminalGone),
         {"", "3"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The whole folder goes, not just the log: a run.N left by a longer case would otherwise
        // script a run that this case does not expect.
        fs::remove_all(root / "core");
        fs::create_directory(root / "core");
        fs::remove(root / "player.log");
        setRuns(c.runs);
        LauncherRun result = run();
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_EQ(fieldOf(coreLog(), "args"), c.args);
        std::vector<std::string> songs;
        for (const std::string& line : playerLog()) {
            // The song's path holds the last backslash of a log line, since the options after it
            // have none; "A:\MUSIC\TWO.MID" gives "TWO".
            songs.push_back(line.substr(line.rfind('\\') + 1, 3));
        }
        EXPECT_EQ(songs, c.songs);
        // In this table the codes above ShuffleFailed are those that end the launcher, and it must
        // name the code it ended with.
        if (c.exitCode > exitValue(ExitCode::ShuffleFailed)) {
            EXPECT_NE(result.output.find("orventa: orventa-core ended with code " +
                                         std::to_string(c.exitCode)),
                      std::string::npos)
                << result.output;
        }
    }
}

// A pass counts as shuffled only if it also leaves a usable play list. In both cases the launcher
// falls back to the list it had before the pass, so both songs still play, with a notice.
TEST_F(LauncherTest, AShufflePassThatLeavesTheWrittenOrderSaysSo) {
    const std::pair<const char*, std::string> cases[] = {
        {"it failed", endsWith(ExitCode::ShuffleFailed)},
        {"it shuffled but left no play list", endsWith(ExitCode::Shuffled) + "\nNOT A LIST\n"},
    };
    for (const auto& [label, shuffleRun] : cases) {
        SCOPED_TRACE(label);
        // Without this the fake core would go on counting from the first case and look for run.4.
        fs::remove(root / "core/log");
        fs::remove(root / "player.log");
        setRuns({"1\n" + std::string(RANDOM_LIST), shuffleRun, "0"});
        LauncherRun result = run();
        EXPECT_NE(result.output.find(": the songs play in the written order"), std::string::npos)
            << result.output;
        EXPECT_EQ(playerLog().size(), 2u);
    }
}

TEST_F(LauncherTest, ThePlayFileOfAnEarlierRunIsGoneBeforeEachRun) {
    setRuns({"1\n" + std::string(PLAY_LIST), "1", "0"});
    run();
    // The first run writes a play file, yet the second finds none waiting, so the launcher takes
    // the file away between the runs.
    EXPECT_EQ(fieldOf(coreLog(), "waiting"), (std::vector<std::string>{"0", "0", "0"}));
    // Starts the same three scripts over; the second of them returns 1 with no play file and so
    // brings up the message.
    fs::remove(root / "core/log");
    EXPECT_NE(run().output.find("no play file was written"), std::string::npos);
}

TEST_F(LauncherTest, TheCoreStartsWhereTheBatchLeftTheCurrentDirectory) {
    setRuns({"2\n" + std::string(LOOPING_BATCH), "1\n" + std::string(PLAY_LIST), "0"});
    run("cur");
    EXPECT_EQ(fieldOf(coreLog(), "args"), (std::vector<std::string>{"cur", "CUR", "CUR"}));
    // The launcher starts in A:\, the batch ends with cd A:\TOOLS, and the play list closes with
    // DR:A:\MUSIC; each core run begins where the step before it ended.
    EXPECT_EQ(fieldOf(coreLog(), "cwd"),
              (std::vector<std::string>{"A:\\", "A:\\TOOLS", "A:\\MUSIC"}));
    std::vector<std::string> player = playerLog();
    ASSERT_EQ(player.size(), 3u);
    // Entry 0 is the batch's ONE.MID, entries 1 and 2 come from the play list.
    EXPECT_EQ(player[2], "0\tA:\\MUSIC\\TWO.MID\t/E /KT2\t/E /KT2");
}

TEST_F(LauncherTest, APrivateTemporaryDirectoryUnlessTheUserNamedOne) {
    setRuns({"1\n" + std::string(PLAY_LIST), "0"});
    run();
    std::vector<std::string> log = coreLog();
    // Both core runs see the same private directory, as the root of drive Z:.
    EXPECT_EQ(fieldOf(log, "tmp"), (std::vector<std::string>{"Z:\\", "Z:\\"}));
    EXPECT_EQ(fieldOf(log, "mode"), (std::vector<std::string>{"700", "700"}));
    std::string privateHost = fieldOf(log, "host")[0];
    // run() returns after the launcher has ended, so the directory must be gone by now. Its host
    // path comes from the core's log, written while it still existed.
    EXPECT_FALSE(fs::exists(privateHost)) << privateHost;
    EXPECT_NE(privateHost.find("orventa-"), std::string::npos);

    fs::remove(root / "core/log");
    fs::create_directory(root / "drive/TEMP");
    run("", "TEMP=" + (root / "drive/TEMP").string());
    log = coreLog();
    EXPECT_EQ(fieldOf(log, "tmp"), (std::vector<std::string>{"A:\\TEMP", "A:\\TEMP"}));
    // The player log was not removed, so it holds two songs from each of the two launcher runs.
    EXPECT_EQ(playerLog().size(), 4u);
}

// A variable naming a directory on no drive counts as unset; without the
// private directory both files would follow the core into the song folders.
TEST_F(LauncherTest, ATemporaryDirectoryOnNoDriveGetsThePrivateOneInstead) {
    fs::create_directory(root / "outside");
    for (const char* name : {"TMP", "TEMP"}) {
        SCOPED_TRACE(name);
        fs::remove(root / "core/log");
        setRuns({"1\n" + std::string(PLAY_LIST), "0"});
        run("", std::string(name) + "=" + (root / "outside").string());
        std::vector<std::string> log = coreLog();
        EXPECT_EQ(fieldOf(log, "tmp"), (std::vector<std::string>{"Z:\\", "Z:\\"}));
        EXPECT_EQ(fieldOf(log, "mode"), (std::vector<std::string>{"700", "700"}));
        // The second core run starts in the song folder, so a play file looked for in the current
        // directory would move along with it.
        EXPECT_EQ(fieldOf(log, "cwd"), (std::vector<std::string>{"A:\\", "A:\\MUSIC"}));
        EXPECT_TRUE(fs::is_empty(root / "outside"));
    }
}

// The launcher leads a process group of its own here, as a shell's job does.
TEST_F(LauncherTest, ThePrivateDirectoryGoesAlsoWhenTheLauncherIsKilled) {
    for (bool wholeGroup : {false, true}) {
        SCOPED_TRACE(wholeGroup ? "its process group killed" : "the launcher killed");
        fs::remove(root / "core/log");
        setRuns({"sleep"});
        // exec replaces the background shell, so $! is the launcher's own process id, and setsid
        // makes that process the leader of a new group. The kill below depends on both.
        std::string command =
            "cd " + (root / "drive").string() +
            " && exec setsid env -u TMP -u TEMP ORVENTA_DRIVES=A=" + (root / "drive").string() +
            " FAKE_CORE_DIR=" + (root / "core").string() + " " + (root / "bin/orventa").string() +
            " >/dev/null 2>&1 & echo $!";
        std::FILE* pipe = popen(command.c_str(), "r");
        int launcher = 0;
        ASSERT_EQ(std::fscanf(pipe, "%d", &launcher), 1);
        pclose(pipe);
        // Polls for about two seconds at most and then gives the condition one last try, so a
        // failure shows as false and not as a hang.
        auto waitUntil = [](const std::function<bool()>& done) {
            for (int i = 0; i < 200 && !done(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return done();
        };
        // The fake core logs before it sleeps, so a line in the log means that the private
        // directory is in place and the core's process id can be read.
        ASSERT_TRUE(waitUntil([&] { return !coreLog().empty(); }));
        std::string privateHost = fieldOf(coreLog(), "host")[0];
        int core = std::stoi(fieldOf(coreLog(), "pid")[0]);
        EXPECT_TRUE(fs::exists(privateHost));
        ASSERT_EQ(getpgid(launcher), launcher);
        // A negative id signals the whole group. SIGKILL cannot be caught, so no cleanup code in
        // the launcher gets to run in either case.
        kill(wholeGroup ? -launcher : launcher, SIGKILL);
        EXPECT_TRUE(waitUntil([&] { return !fs::exists(privateHost); })) << privateHost;
        // Signal 0 delivers nothing and merely asks whether the process exists; the core has to go
        // even when the launcher alone was killed.
        EXPECT_TRUE(waitUntil([&] { return kill(core, 0) != 0; })) << "the core outlives it";
        // Ends a core that did outlive the launcher, so that a failed check leaves no sleeping
        // process behind.
        kill(core, SIGKILL);
    }
}

// A second launcher on the same TMP would play the first one's lists; it
// ends at once, and once the first has ended the directory is free again.
TEST_F(LauncherTest, ASecondLauncherOnTheSameTemporaryDirectoryIsRefused) {
    fs::create_directory(root / "drive/TEMP");
    const std::string tmp = "TMP=" + (root / "drive/TEMP").string();
    setRuns({"sleep"});
    std::string command = "cd " + (root / "drive").string() + " && exec env " + tmp +
                          " ORVENTA_DRIVES=A=" + (root / "drive").string() +
                          " FAKE_CORE_DIR=" + (root / "core").string() + " " +
                          (root / "bin/orventa").string() + " >/dev/null 2>&1 & echo $!";
    std::FILE* pipe = popen(command.c_str(), "r");
    int first = 0;
    ASSERT_EQ(std::fscanf(pipe, "%d", &first), 1);
    pclose(pipe);
    // The second launcher may start only once the first has its core running; before that the
    // first might not hold the directory yet.
    for (int i = 0; i < 200 && coreLog().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(coreLog().size(), 1u);
    LauncherRun second = run("", tmp);
    EXPECT_EQ(second.exitCode, PLAY_DIR_IN_USE);
    EXPECT_EQ(second.output, "orventa: another orventa uses the temporary directory " +
                                 (root / "drive/TEMP").string() +
                                 " (TMP): end that one first, or give this one a TMP of its own\n");
    // Still the first launcher's line alone: the refusal comes before any core is started.
    EXPECT_EQ(coreLog().size(), 1u) << "no second core";
    int core = std::stoi(fieldOf(coreLog(), "pid")[0]);
    kill(first, SIGTERM);
    // The directory is free only after the first launcher has ended, so a run started sooner could
    // be refused as well.
    for (int i = 0; i < 200 && kill(first, 0) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(core, SIGKILL);
    fs::remove(root / "core/log");
    setRuns({"0"});
    EXPECT_EQ(run("", tmp).exitCode, 0);
}

// The file holds two scripts parted by "---", while three core runs are prepared. The third finds
// no script left, so the launcher ends with ScriptsUsedUp and the core log stays at two lines.
TEST_F(LauncherTest, HeadlessRunsTakeOneKeyScriptEach) {
    std::ofstream(root / "keys") << "RETURN # first\n---\nESC Y\n";
    setRuns({"1\n" + std::string(PLAY_LIST), "1\n" + std::string(PLAY_LIST),
             "1\n" + std::string(PLAY_LIST)});
    LauncherRun result = run("", "ORVENTA_KEYS=" + (root / "keys").string() +
                                     " ORVENTA_DUMP=" + (root / "dump").string());
    EXPECT_EQ(result.exitCode, exitValue(ExitCode::ScriptsUsedUp));
    EXPECT_NE(result.output.find("orventa: the key scripts are used up"), std::string::npos);
    std::vector<std::string> log = coreLog();
    ASSERT_EQ(log.size(), 2u);
    // The two blanks before "dump=" are the script's line end, which the fake core turns into a
    // blank, and the log's own separator. Dump names get the number of the run.
    EXPECT_NE(log[0].find("keys=RETURN # first  dump=" + (root / "dump.1").string()),
              std::string::npos)
        << log[0];
    EXPECT_NE(log[1].find("keys=ESC Y  dump=" + (root / "dump.2").string()), std::string::npos)
        << log[1];
}

// As the core ends on its own script: one line, and no run of the core.
TEST_F(LauncherTest, AKeyFileThatCannotBeReadWhole) {
    fs::create_directory(root / "keydir");
    std::ofstream(root / "large") << "RETURN";
    // One byte over the bound: 16 * 1,048,576 + 1 = 16,777,217 bytes.
    fs::resize_file(root / "large", (16u << 20) + 1);
    struct Case {
        const char* label;
        fs::path keys;
        const char* why;
    } cases[] = {
        {"a device without end", "/dev/zero", "larger than 16 MB"},
        {"a directory", root / "keydir", "Is a directory"},
        {"a file over the bound", root / "large", "larger than 16 MB"},
    };
    setRuns({"0"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LauncherRun result = run("", "ORVENTA_KEYS=" + c.keys.string());
        EXPECT_EQ(result.exitCode, exitValue(ExitCode::StartFailed));
        EXPECT_EQ(result.output,
                  "orventa: cannot read the key scripts " + c.keys.string() + ": " + c.why + "\n");
        // The scripted 0 would let a core run end cleanly, so only the missing log proves that
        // none was started.
        EXPECT_FALSE(fs::exists(root / "core/log"));
    }
}

// The batch text carries real escape and bell bytes. They must come out as visible text such as
// \x1b, both in an echo and in a quoted command.
TEST_F(LauncherTest, EchoAndReportedLinesShowControlCharactersEscaped) {
    setRuns({"2\nECHO \x1b]0;owned\x07 title\x1b[2J\ndel \x1b[?1049h\norventa.exe CUR\n", "0"});
    LauncherRun result = run();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("\\x1b]0;owned\\x07 title\\x1b[2J\n"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(":2: not run: del \\x1b[?1049h\n"), std::string::npos)
        << result.output;
    // Covers the whole output, so not a single raw escape byte reaches the terminal.
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
}

TEST_F(LauncherTest, APlayerLogThatCannotBeWrittenSaysSoOnce) {
    fs::create_directory(root / "logdir");
    struct Case {
        const char* label;
        fs::path log;
        const char* why;
    } cases[] = {
        {"a directory", root / "logdir", "Is a directory"},
        {"in a missing folder", root / "missing/player.log", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove(root / "core/log");
        setRuns({"1\n" + std::string(PLAY_LIST), "0"});
        // run() already sets this variable; env takes the later assignment, so the path given here
        // wins.
        LauncherRun result = run("", "ORVENTA_PLAYER_LOG=" + c.log.string());
        EXPECT_EQ(result.exitCode, 0);
        // The play list has two songs, so the log fails twice, but the exact comparison allows one
        // message. The exit code of 0 shows that playing goes on without the log.
        EXPECT_EQ(result.output,
                  "orventa: the player log " + c.log.string() + " is not written: " + c.why + "\n");
    }
}

TEST_F(LauncherTest, HelpAndVersion) {
    LauncherRun help = run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("usage: orventa"), std::string::npos);
    LauncherRun version = run("--version");
    EXPECT_EQ(version.exitCode, 0);
    // rfind from position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(version.output.rfind("orventa 3.2", 0), 0u);
    // Both options are answered by the launcher alone, without starting the core.
    EXPECT_FALSE(fs::exists(root / "core/log"));
}

} // namespace
} // namespace orventa::launcher
