// The process facility against /bin/sh: what the child is given (its
// arguments, directory, environment and streams), what comes back (the exit
// code, 128 + a signal, a reason when it cannot start), and the signals
// passed on while it runs.
#include "platform/process/process.h"
#include "support/test_support.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orventa::process {
namespace {

namespace fs = std::filesystem;

// Runs real child processes through runProcess and checks the code it returns, the error text and
// the files the child leaves. Each test gets a fresh directory in root; shell() builds a start
// whose output goes to root/out, and output() reads that file back once the child has ended. The
// output file must not exist before a run, so a test that expects several runs to succeed removes
// it in between. The signal test forks a separate runner to call runProcess, because the signals
// it sends may end the process that receives them.
class ProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orventa-process-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs the string's own writable
        // buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Symbolic links are resolved here because the directory test compares root with the
        // output of pwd -P, which prints the physical path.
        root = fs::canonical(pattern);
    }
    void TearDown() override { fs::remove_all(root); }

    // /bin/sh running script with args as $1..., its output in root/out.
    ProcessStart shell(const std::string& script, const std::vector<std::string>& args = {}) {
        ProcessStart start;
        // The word after the script becomes $0; without it the first of args would be taken as $0
        // and be missing from "$@".
        start.argv = {"/bin/sh", "-c", script, "sh"};
        start.argv.insert(start.argv.end(), args.begin(), args.end());
        start.output = {StandardStream::Kind::NewFile, (root / "out").string()};
        return start;
    }
    std::string output() const {
        std::ifstream in(root / "out", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root;
};

TEST_F(ProcessTest, ArgumentsReachTheChildAsTheyAre) {
    std::vector<std::string> args = {"two words", "$HOME", "a;b|c", "'quoted'", "*", "", "\\"};
    std::string errorText;
    // printf repeats its format for each argument, so seven arguments give seven bracketed lines.
    // The empty one shows as [] and would be missing if it were dropped on the way.
    ASSERT_EQ(runProcess(shell("printf '[%s]\\n' \"$@\"", args), errorText), 0) << errorText;
    EXPECT_EQ(output(), "[two words]\n[$HOME]\n[a;b|c]\n['quoted']\n[*]\n[]\n[\\]\n");
}

TEST_F(ProcessTest, TheChildStartsInItsDirectoryWithItsEnvironment) {
    fs::create_directory(root / "start here");
    setenv("ORVENTA_PROCESS_KEPT", "kept", 1);
    setenv("ORVENTA_PROCESS_GONE", "there", 1);
    // ${NAME-unset} prints "unset" only for a variable that does not exist, not for an empty one.
    // It thus shows that an empty value in env removes the variable from the child.
    ProcessStart start = shell("pwd -P; echo \"$ORVENTA_PROCESS_KEPT ${ORVENTA_PROCESS_GONE-unset} "
                               "$ORVENTA_PROCESS_NEW\"");
    start.hostCwd = (root / "start here").string();
    start.env = {{"ORVENTA_PROCESS_GONE", ""}, {"ORVENTA_PROCESS_NEW", "new value"}};
    std::string errorText;
    ASSERT_EQ(runProcess(start, errorText), 0) << errorText;
    EXPECT_EQ(output(), (root / "start here").string() + "\nkept unset new value\n");
    // The changes in env are for the child alone: the caller's own variable must still hold its
    // value after the run.
    EXPECT_EQ(std::string(std::getenv("ORVENTA_PROCESS_GONE")), "there");
    unsetenv("ORVENTA_PROCESS_KEPT");
    unsetenv("ORVENTA_PROCESS_GONE");
}

TEST_F(ProcessTest, StreamsGoWhereTheyAreSent) {
    ProcessStart start = shell("cat; echo out; echo err >&2");
    // cat sees the end of its input at once and the script goes on to its two echo commands.
    start.input.kind = StandardStream::Kind::DevNull;
    start.errors.kind = StandardStream::Kind::SameAsOutput;
    std::string errorText;
    ASSERT_EQ(runProcess(start, errorText), 0) << errorText;
    EXPECT_EQ(output(), "out\nerr\n");
    // The new file is readable and writable by its owner alone, mode 0600.
    EXPECT_EQ(fs::status(root / "out").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A log that is already there is never written over, nor followed.
    fs::create_symlink(root / "elsewhere", root / "link");
    // "out" is the file from the first run; "link" points to a name that does not exist, so
    // following it would create root/elsewhere.
    for (const char* name : {"out", "link"}) {
        SCOPED_TRACE(name);
        start.output.hostPath = (root / name).string();
        EXPECT_EQ(runProcess(start, errorText), -1);
        EXPECT_EQ(errorText, "cannot open " + (root / name).string() + " for /bin/sh: File exists");
    }
    EXPECT_EQ(output(), "out\nerr\n");
    EXPECT_FALSE(fs::exists(root / "elsewhere"));
}

TEST_F(ProcessTest, ExitCodesAndSignalsComeBackAsOneCode) {
    struct Case {
        const char* script;
        int code;
    };
    // $$ is the shell's own pid, so the shell dies of the signal it sends. SIGTERM is 15 and comes
    // back as 128 + 15 = 143.
    for (const Case& c : {Case{"exit 0", 0}, Case{"exit 7", 7}, Case{"exit 255", 255},
                          Case{"kill -TERM $$", 128 + SIGTERM}, Case{"kill -INT $$", 128 + SIGINT},
                          Case{"kill -KILL $$", 128 + SIGKILL}}) {
        SCOPED_TRACE(c.script);
        // Each round needs a free name, since a NewFile that already exists makes runProcess
        // return -1.
        fs::remove(root / "out");
        std::string errorText;
        EXPECT_EQ(runProcess(shell(c.script), errorText), c.code);
    }
}

TEST_F(ProcessTest, AProgramThatCannotStartIsReportedWithItsReason) {
    struct Case {
        const char* label;
        std::string program;
        std::string hostCwd;
        std::string message;
    };
    std::string missing = (root / "no such program").string();
    // A file made by ofstream has no execute permission, so it is found but cannot be run.
    std::ofstream(root / "not executable") << "#!/bin/sh\n";
    for (const Case& c : {
             Case{"missing", missing, "",
                  "cannot start " + missing + ": No such file or directory"},
             Case{"not executable", (root / "not executable").string(), "",
                  "cannot start " + (root / "not executable").string() + ": Permission denied"},
             Case{"no directory", "/bin/sh", (root / "gone").string(),
                  "cannot start /bin/sh in " + (root / "gone").string() +
                      ": No such file or directory"},
         }) {
        SCOPED_TRACE(c.label);
        ProcessStart start;
        start.argv = {c.program, "-c", "exit 0"};
        start.hostCwd = c.hostCwd;
        std::string errorText;
        // -1 lies outside the exit codes 0 to 255, so a failed start cannot be mistaken for a
        // child's own code.
        EXPECT_EQ(runProcess(start, errorText), -1);
        EXPECT_EQ(errorText, c.message);
    }
}

using test::isGone;
using test::waitUntil;

// A runner process, in a process group of its own as a terminal's job is,
// waits for a child that records its pid and sleeps; the runner writes the
// child's code to root/code.
TEST_F(ProcessTest, SignalsToTheRunnerReachTheChild) {
    struct Case {
        int sig;
        bool fromTerminal;       // sent to the whole group, as Ctrl-C is
        bool runnerEndsBySignal; // else it goes on, with the child's code
    };
    for (const Case& c :
         {Case{SIGINT, true, false}, Case{SIGQUIT, true, false}, Case{SIGTERM, false, true},
          Case{SIGHUP, false, true}, Case{SIGKILL, false, true}}) {
        SCOPED_TRACE(sigabbrev_np(c.sig));
        // A pid file left from the last round would end the wait below at once and give the pid of
        // a child already gone.
        fs::remove(root / "pid");
        fs::remove(root / "code");
        std::string pidPath = (root / "pid").string();
        ProcessStart start;
        // The pid is written under another name and then renamed, so the file is complete as soon
        // as it can be seen. exec keeps the shell's pid, so the recorded number is that of sleep.
        start.argv = {"/bin/sh", "-c",
                      "echo $$ > \"$1.new\" && mv \"$1.new\" \"$1\"; exec sleep 60", "sh", pidPath};
        pid_t runner = fork();
        if (runner == 0) {
            // The group's id becomes the runner's pid, so kill with -runner reaches that group and
            // spares the test program.
            setpgid(0, 0);
            std::string errorText;
            int code = runProcess(start, errorText);
            std::ofstream(root / "code") << code;
            // _exit leaves without running the fixture's TearDown in the forked copy, which would
            // delete root under the parent.
            _exit(0);
        }
        ASSERT_TRUE(waitUntil([&] { return fs::exists(pidPath); }));
        std::ifstream pidFile(pidPath);
        pid_t child = 0;
        pidFile >> child;
        kill(c.fromTerminal ? -runner : runner, c.sig);
        int status = 0;
        // Once the runner is reaped, its code file is closed and can be read.
        ASSERT_EQ(waitpid(runner, &status, 0), runner);
        if (c.runnerEndsBySignal) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig);
        } else {
            std::ifstream codeFile(root / "code");
            int code = 0;
            codeFile >> code;
            EXPECT_EQ(code, 128 + c.sig);
        }
        // SIGKILL cannot be passed on: the kernel's guard ends the child.
        EXPECT_TRUE(waitUntil([&] { return isGone(child); }));
        // If the wait failed, this keeps the sleeping child from outliving the test.
        if (!isGone(child)) {
            kill(child, SIGKILL);
        }
    }
}

} // namespace
} // namespace orventa::process
