// fork and exec rather than posix_spawn: the child takes its parent-death
// signal before the program runs, which posix_spawn cannot do. The child is
// a copy of a program that may have many threads, so between the two it
// calls only async-signal-safe functions on what the parent prepared.
#include "platform/process/process.h"

#include "contract/exit_codes.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orventa::process {
namespace {

// A child starts with these at their defaults whatever the program does with
// them while it waits (the terminal's, and a broken pipe that libraries ignore).
constexpr int DEFAULT_IN_CHILD[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGPIPE};

// What the program does with the signals while a child runs, and had done
// before; one child runs at a time.
struct Waiting {
    volatile sig_atomic_t child = 0;
    struct sigaction savedInt {};
    struct sigaction savedQuit {};
    struct sigaction savedTerm {};
    struct sigaction savedHup {};
};

Waiting waiting;

bool isHandler(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) != 0 ||
           (action.sa_handler != SIG_IGN && action.sa_handler != SIG_DFL);
}

// A handler the program had (the terminal's restore) takes the signal next;
// without one the signal ends the program, even one started ignoring it.
void passOnAndEnd(int sig) {
    if (waiting.child > 0) {
        kill(waiting.child, sig);
    }
    struct sigaction next = sig == SIGTERM ? waiting.savedTerm : waiting.savedHup;
    if (!isHandler(next)) {
        next = {};
        next.sa_handler = SIG_DFL;
    }
    sigaction(sig, &next, nullptr);
    raise(sig);
}

// Ignores Ctrl-C and Ctrl-\ while a child runs, as system() does, and passes
// termination on to the child; everything back on scope exit.
class WaitingSignals {
  public:
    WaitingSignals() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGINT, &ignore, &waiting.savedInt);
        sigaction(SIGQUIT, &ignore, &waiting.savedQuit);
        struct sigaction pass {};
        pass.sa_handler = passOnAndEnd;
        sigaction(SIGTERM, &pass, &waiting.savedTerm);
        sigaction(SIGHUP, &pass, &waiting.savedHup);
    }
    ~WaitingSignals() {
        sigaction(SIGINT, &waiting.savedInt, nullptr);
        sigaction(SIGQUIT, &waiting.savedQuit, nullptr);
        sigaction(SIGTERM, &waiting.savedTerm, nullptr);
        sigaction(SIGHUP, &waiting.savedHup, nullptr);
    }
    WaitingSignals(const WaitingSignals&) = delete;
    WaitingSignals& operator=(const WaitingSignals&) = delete;
};

std::vector<std::string> environmentWith(const EnvChanges& changes) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text(*entry);
        if (!changes.contains(text.substr(0, text.find('=')))) {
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

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// What the child reports through the pipe when it cannot become the program.
struct StartFailure {
    enum class Step { ChangeDirectory, OpenStream, Redirect, Execute };
    Step step;
    int stream; // for OpenStream: 0 input, 1 output, 2 errors
    int error;
};

// A pipe end on a standard stream's number would be overwritten by the
// child's redirection before it could report.
bool keepAboveStandardStreams(int& fd) {
    if (fd > STDERR_FILENO) {
        return true;
    }
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    fd = moved;
    return moved >= 0;
}

[[noreturn]] void failInChild(int reportFd, StartFailure failure) {
    ssize_t written = write(reportFd, &failure, sizeof failure);
    static_cast<void>(written);
    _exit(127);
}

void defaultSignalsInChild() {
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction current {};
        if (sig == SIGKILL || sig == SIGSTOP || sigaction(sig, nullptr, &current) != 0) {
            continue;
        }
        bool wanted = isHandler(current);
        for (int always : DEFAULT_IN_CHILD) {
            wanted = wanted || sig == always;
        }
        if (wanted) {
            struct sigaction byDefault {};
            byDefault.sa_handler = SIG_DFL;
            sigaction(sig, &byDefault, nullptr);
        }
    }
}

// Puts the stream on fd in the child; nullopt when done, else the step that failed.
std::optional<StartFailure::Step> redirectInChild(int fd, const StandardStream& stream) {
    int opened = -1;
    switch (stream.kind) {
    case StandardStream::Kind::Inherited:
        return std::nullopt;
    case StandardStream::Kind::SameAsOutput:
        return dup2(STDOUT_FILENO, fd) < 0 ? std::optional(StartFailure::Step::Redirect)
                                           : std::nullopt;
    case StandardStream::Kind::DevNull:
        opened = open("/dev/null", O_RDWR | O_CLOEXEC);
        break;
    case StandardStream::Kind::NewFile:
        opened = open(stream.hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        break;
    }
    if (opened < 0) {
        return StartFailure::Step::OpenStream;
    }
    if (opened == fd) {
        return fcntl(fd, F_SETFD, 0) < 0 ? std::optional(StartFailure::Step::Redirect)
                                         : std::nullopt;
    }
    int moved = dup2(opened, fd);
    int error = errno;
    close(opened);
    errno = error;
    return moved < 0 ? std::optional(StartFailure::Step::Redirect) : std::nullopt;
}

[[noreturn]] void becomeChild(const ProcessStart& start, char* const* argv, char* const* envp,
                              pid_t parent, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent ended before the guard held: nobody waits for this child.
    if (getppid() != parent) {
        _exit(127);
    }
    defaultSignalsInChild();
    if (!start.hostCwd.empty() && chdir(start.hostCwd.c_str()) != 0) {
        failInChild(reportFd, {StartFailure::Step::ChangeDirectory, 0, errno});
    }
    const StandardStream* streams[] = {&start.input, &start.output, &start.errors};
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (std::optional<StartFailure::Step> failed = redirectInChild(fd, *streams[fd])) {
            failInChild(reportFd, {*failed, fd, errno});
        }
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv, envp);
    failInChild(reportFd, {StartFailure::Step::Execute, 0, errno});
}

std::string describe(const StartFailure& failure, const ProcessStart& start) {
    const std::string& program = start.argv[0];
    std::string reason = std::strerror(failure.error);
    switch (failure.step) {
    case StartFailure::Step::ChangeDirectory:
        return "cannot start " + program + " in " + start.hostCwd + ": " + reason;
    case StartFailure::Step::OpenStream: {
        const StandardStream& stream = failure.stream == 0   ? start.input
                                       : failure.stream == 1 ? start.output
                                                             : start.errors;
        std::string path =
            stream.kind == StandardStream::Kind::NewFile ? stream.hostPath : "/dev/null";
        return "cannot open " + path + " for " + program + ": " + reason;
    }
    case StartFailure::Step::Redirect:
    case StartFailure::Step::Execute:
        break;
    }
    return "cannot start " + program + ": " + reason;
}

// true with the child's report when it could not become the program.
bool readFailure(int reportFd, StartFailure& failure) {
    ssize_t got = 0;
    while ((got = read(reportFd, &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    return got == static_cast<ssize_t>(sizeof failure);
}

int exitCodeOf(int status) {
    if (WIFSIGNALED(status)) {
        return exitValueOfSignal(WTERMSIG(status));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int runProcess(const ProcessStart& start, std::string& errorText) {
    if (start.argv.empty()) {
        errorText = "cannot start a program without a name";
        return -1;
    }
    const std::string& program = start.argv[0];
    std::vector<std::string> argTexts = start.argv;
    std::vector<std::string> envTexts = environmentWith(start.env);
    std::vector<char*> argv = pointersTo(argTexts);
    std::vector<char*> envp = pointersTo(envTexts);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        errorText = "cannot start " + program + ": " + std::strerror(errno);
        return -1;
    }
    if (!keepAboveStandardStreams(report[0]) || !keepAboveStandardStreams(report[1])) {
        errorText = "cannot start " + program + ": " + std::strerror(errno);
        for (int fd : report) {
            if (fd >= 0) {
                close(fd);
            }
        }
        return -1;
    }
    WaitingSignals waitingSignals;
    // No signal is handled between the fork and the child's number being known.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        becomeChild(start, argv.data(), envp.data(), parent, report[1]);
    }
    int forkError = errno;
    waiting.child = pid > 0 ? pid : 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        errorText = "cannot start " + program + ": " + std::strerror(forkError);
        return -1;
    }
    StartFailure failure{};
    bool failed = readFailure(report[0], failure);
    close(report[0]);
    int status = 0;
    pid_t waited = 0;
    while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    int waitError = errno;
    waiting.child = 0;
    if (failed) {
        errorText = describe(failure, start);
        return -1;
    }
    if (waited < 0) {
        errorText = "lost " + program + ": " + std::strerror(waitError);
        return -1;
    }
    return exitCodeOf(status);
}

} // namespace orventa::process
