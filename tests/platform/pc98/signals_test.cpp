// Interrupt hooks and the exit signals: what the layer changes it gives back.
#include "platform/pc98/layer_state.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace orventa::pc98 {
namespace {

// Does nothing, but its address differs from SIG_DFL and SIG_IGN, so a test can tell that this
// very handler was put back.
void marker(int) {}

using Handler = void (*)(int);

// A null new action makes sigaction report the current one without changing it. On Linux
// sa_handler shares its storage with sa_sigaction, so handlers of either form can be told apart by
// address.
Handler disposition(int sig) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    return now.sa_handler;
}

void setDisposition(int sig, Handler handler) {
    struct sigaction want {};
    want.sa_handler = handler;
    sigemptyset(&want.sa_mask);
    sigaction(sig, &want, nullptr);
}

class SignalTest : public ::testing::Test {
  protected:
    void SetUp() override { resetLayerState(); }
    void TearDown() override {
        // The layer gives back its signals first. In the other order it could restore a saved
        // marker over the defaults set below.
        resetLayerState();
        for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP}) {
            setDisposition(sig, SIG_DFL);
        }
    }
};

TEST_F(SignalTest, HookIgnoresCtrlCAndStopUnhookGivesThePreviousBack) {
    setDisposition(SIGINT, marker);
    setDisposition(SIGTSTP, SIG_DFL);
    hookInterrupts();
    hookInterrupts(); // a second hook must not save the ignored state
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP}) {
        EXPECT_EQ(disposition(sig), SIG_IGN);
    }
    // Ignored at this point, so the test process lives on.
    raise(SIGINT);
    // Hooks are not counted: one unhook undoes both calls above.
    unhookInterrupts();
    EXPECT_EQ(disposition(SIGINT), marker);
    EXPECT_EQ(disposition(SIGQUIT), SIG_DFL);
    EXPECT_EQ(disposition(SIGTSTP), SIG_DFL);
}

TEST_F(SignalTest, StopPlatformGivesBackEverySignal) {
    setDisposition(SIGTERM, marker);
    setDisposition(SIGHUP, SIG_IGN); // started under nohup
    // startPlatform reads the variable, so it is set before the call and removed right after,
    // before other tests can see it.
    setenv("ORVENTA_SCREEN", "headless", 1);
    ASSERT_EQ(startPlatform(), 0);
    unsetenv("ORVENTA_SCREEN");
    hookInterrupts();
    EXPECT_NE(disposition(SIGTERM), marker);
    // A hang-up ignored from the start stays ignored while the layer runs, unlike SIGTERM, which
    // it takes over.
    EXPECT_EQ(disposition(SIGHUP), SIG_IGN);
    stopPlatform();
    // A second stop must leave the restored handlers as they are.
    stopPlatform();
    EXPECT_EQ(disposition(SIGTERM), marker);
    EXPECT_EQ(disposition(SIGHUP), SIG_IGN);
    // SIGINT was hooked but never unhooked here: the stop alone undoes the hook.
    EXPECT_EQ(disposition(SIGINT), SIG_DFL);
}

// Every signal whose default action ends the program is caught while the
// layer runs, and given back at the stop.
TEST_F(SignalTest, EverySignalThatEndsTheProgramIsCaughtThenGivenBack) {
    std::vector<int> ending(std::begin(ENDING_SIGNALS), std::end(ENDING_SIGNALS));
    ending.insert(ending.end(), std::begin(FAULT_SIGNALS), std::end(FAULT_SIGNALS));
    // In glibc the real-time limits are function calls, not constants, so they are added at run
    // time.
    ending.push_back(SIGRTMIN);
    ending.push_back(SIGRTMAX);
    // The sanitizers have handlers of their own on the faults.
    std::vector<Handler> before;
    for (int sig : ending) {
        before.push_back(disposition(sig));
    }
    setenv("ORVENTA_SCREEN", "headless", 1);
    ASSERT_EQ(startPlatform(), 0);
    unsetenv("ORVENTA_SCREEN");
    for (size_t i = 0; i < ending.size(); ++i) {
        SCOPED_TRACE(ending[i]);
        EXPECT_NE(disposition(ending[i]), before[i]);
    }
    stopPlatform();
    for (size_t i = 0; i < ending.size(); ++i) {
        SCOPED_TRACE(ending[i]);
        EXPECT_EQ(disposition(ending[i]), before[i]);
    }
}

TEST_F(SignalTest, ASignalStillEndsTheProgramAfterCleanUp) {
    for (int sig : {SIGTERM, SIGUSR1, SIGPIPE, SIGALRM, SIGXFSZ, SIGRTMIN}) {
        SCOPED_TRACE(sig);
        // The statement runs in a child process, so its signals and environment do not touch this
        // one. The child reaches _Exit(0) only if it survives the signal, and an ordinary exit
        // fails the check for death by that signal.
        EXPECT_EXIT(
            {
                setenv("ORVENTA_SCREEN", "headless", 1);
                startPlatform();
                hookInterrupts();
                raise(sig);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(sig), "");
    }
}

TEST_F(SignalTest, AbortGivesEverythingBackBeforeItEnds) {
    EXPECT_EXIT(
        {
            setDisposition(SIGABRT, [](int) {
                // This handler is installed before the layer starts, so it counts as the previous
                // one and runs once the layer has let go of SIGABRT. Finding SIGINT back at its
                // default shows that the hooks were undone earlier.
                std::fputs(disposition(SIGINT) == SIG_DFL ? "interrupts given back" : "hooked",
                           stderr);
                // Returning would let abort() kill the process. Leaving with 7 proves that this
                // handler ran.
                std::_Exit(7);
            });
            setenv("ORVENTA_SCREEN", "headless", 1);
            startPlatform();
            hookInterrupts();
            std::abort();
        },
        ::testing::ExitedWithCode(7), "interrupts given back");
}

// The console's row is on when a program starts; the screen decides 24 or 25
// rows from it.
TEST(FunctionKeyRow, StartsShown) {
    // No fixture resets the layer for this test, so it does so itself before looking at the
    // starting state.
    resetLayerState();
    EXPECT_TRUE(functionKeyRowShown());
    hideFunctionKeyRow();
    EXPECT_FALSE(functionKeyRowShown());
    showFunctionKeyRow();
    EXPECT_TRUE(functionKeyRowShown());
}

} // namespace
} // namespace orventa::pc98
