// posix_spawn with the child's directory set by the spawn itself, so that the
// launcher's own working directory never changes.
#include "launcher/spawn.h"

#include "launcher/exit_table.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orventa::launcher {
namespace {

// Shared with the signal handler, hence the type. 0 means that there is no child to pass a signal
// to.
volatile sig_atomic_t runningChild = 0;

// Passes the signal to the child, then lets the launcher die of the same signal, so that its
// parent sees the true cause. No destructor runs on this way out; the watcher of PrivateDir clears
// up.
void passOnAndEnd(int sig) {
    if (runningChild > 0) {
        kill(runningChild, sig);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

// A variable in changes replaces the inherited one, and an empty value removes it, as the second
// loop adds nothing for it.
std::vector<std::string> environmentWith(const EnvChanges& changes) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text(*entry);
        std::string name = text.substr(0, text.find('='));
        if (!changes.contains(name)) {
            env.push_back(text);
        }
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty()) {
            env.push_back(name + "=" + value);
        }
    }
    return env;
}

// The pointers lead into the strings of texts, which must outlive the spawn and not change
// meanwhile. The null at the end is what exec needs to find the end of the array.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Ignores Ctrl-C and Ctrl-\ in the launcher while a child runs, as system()
// does, and passes termination on to the child; everything back on scope exit.
class WaitingSignals {
  public:
    WaitingSignals() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGINT, &ignore, &savedInt);
        sigaction(SIGQUIT, &ignore, &savedQuit);
        struct sigaction pass {};
        pass.sa_handler = passOnAndEnd;
        sigaction(SIGTERM, &pass, &savedTerm);
        sigaction(SIGHUP, &pass, &savedHup);
    }
    ~WaitingSignals() {
        sigaction(SIGINT, &savedInt, nullptr);
        sigaction(SIGQUIT, &savedQuit, nullptr);
        sigaction(SIGTERM, &savedTerm, nullptr);
        sigaction(SIGHUP, &savedHup, nullptr);
    }
    WaitingSignals(const WaitingSignals&) = delete;
    WaitingSignals& operator=(const WaitingSignals&) = delete;

  private:
    struct sigaction savedInt {};
    struct sigaction savedQuit {};
    struct sigaction savedTerm {};
    struct sigaction savedHup {};
};

} // namespace

int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& hostCwd, const EnvChanges& env, std::string& errorText) {
    std::vector<std::string> argTexts = {program};
    argTexts.insert(argTexts.end(), args.begin(), args.end());
    std::vector<std::string> envTexts = environmentWith(env);
    std::vector<char*> argv = pointersTo(argTexts);
    std::vector<char*> envp = pointersTo(envTexts);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child changes directory before it executes the program, so a relative program path would
    // be looked up from hostCwd.
    posix_spawn_file_actions_addchdir_np(&actions, hostCwd.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP}) {
        sigaddset(&defaults, sig);
    }
    sigset_t noMask;
    sigemptyset(&noMask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &noMask);
    // The two sets above have no effect without these flags.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // Set before the spawn, so that a Ctrl-C in the child's first moments does not end the
    // launcher. The old handlers return on each way out of this function.
    WaitingSignals waiting;
    pid_t pid = 0;
    int failed =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself, so strerror takes failed and not errno.
    if (failed != 0) {
        errorText = "orventa: cannot start " + program + ": " + std::strerror(failed);
        return -1;
    }
    runningChild = pid;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            runningChild = 0;
            errorText = "orventa: lost " + program + ": " + std::strerror(errno);
            return -1;
        }
    }
    // Once waited for, the process number may be given to another process, which the handler must
    // not signal.
    runningChild = 0;
    return exitCodeOfStatus(status);
}

std::string ownDirectory() {
    char buffer[4096];
    // readlink writes no terminating zero, so the string is built from the length.
    // "/usr/bin/orventa" gives "/usr/bin", and a failed read gives ".".
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return ".";
    }
    std::string path(buffer, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}

} // namespace orventa::launcher
