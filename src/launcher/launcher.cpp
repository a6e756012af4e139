// The session loop. Before each run of the core the previous play file goes,
// so that a core that ends with a play code without writing one can never
// replay an earlier list. The core starts in the host directory of the DOS
// current directory, as a batch file's "cd" leaves it.
#include "launcher/launcher.h"

#include "contract/exit_codes.h"
#include "contract/key_scripts.h"
#include "contract/play_files.h"
#include "contract/player_codes.h"
#include "launcher/batch_interpreter.h"
#include "launcher/exit_table.h"
#include "launcher/key_scripts.h"
#include "launcher/play_dir_lock.h"
#include "launcher/play_list.h"
#include "launcher/private_dir.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/message_text.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"
#include "platform/pc98/pc98.h"
#include "platform/process/process.h"
#include "player/library_log.h"
#include "player/player.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace orventa::launcher {
namespace {

constexpr const char* SHUFFLE_ARGUMENT = "3";

// A variable set to the empty string counts as not set.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// Text that does not convert is shown with its bytes as they are rather than lost.
std::string hostText(std::string_view sjis) {
    return codepage::sjisToUtf8(sjis).value_or(std::string(sjis));
}

// Batch output goes to the launcher's own streams, in the host's UTF-8. A
// player that could not play says why on stderr and ends with its code.
class LauncherHost : public BatchHost {
  public:
    int runPlayer(std::string_view program, const std::vector<std::string>& args) override {
        int code = player::runPlayer(program, args);
        messages = messages || code == NOT_PLAYABLE || code == NO_OUTPUT;
        return code;
    }
    // A song batch file is outside text: neither its ECHO nor a line of it
    // that is reported may drive the terminal.
    void echo(std::string_view sjisText) override {
        std::printf("%s\n", codepage::escapedControls(hostText(sjisText)).c_str());
        std::fflush(stdout);
    }
    void songPlace(std::size_t number, std::size_t count) override {
        player::setPlayListPlace(static_cast<int>(number), static_cast<int>(count));
    }
    void report(std::string_view sjisLine) override {
        pc98::leaveHandedOverScreen();
        std::fprintf(stderr, "orventa: %s\n",
                     codepage::escapedControls(hostText(sjisLine)).c_str());
        messages = true;
    }
    // Whether messages were written since the last call.
    bool takeMessages() { return std::exchange(messages, false); }

  private:
    bool messages = false;
};

bool liesOnADrive(const std::string& hostDir, const std::vector<dos::DriveMount>& mounts) {
    std::error_code error;
    std::string dir = std::filesystem::weakly_canonical(hostDir, error).string();
    return std::any_of(mounts.begin(), mounts.end(), [&](const dos::DriveMount& m) {
        std::string root = std::filesystem::weakly_canonical(m.hostRoot, error).string();
        return dir == root || (dir.starts_with(root) && (root == "/" || dir[root.size()] == '/'));
    });
}

// An empty restart means no argument at all, not one empty argument.
std::vector<std::string> argumentsOf(const std::string& restart) {
    return restart.empty() ? std::vector<std::string>{} : std::vector<std::string>{restart};
}

class Launcher {
  public:
    // 0, -1 when the session cannot start, START_DIR_ON_NO_DRIVE or
    // PLAY_DIR_TAKEN; the message is then in errorText.
    int setUp(const std::string& startDir, std::string& errorText);
    int session(std::vector<std::string> args);

    static constexpr int START_DIR_ON_NO_DRIVE = -2;
    static constexpr int PLAY_DIR_TAKEN = -3;

  private:
    // Results of runCore below 0 are no exit codes: -1 when the core did not run or was lost, -2
    // (NOT_RUN - 1) when the key scripts are used up. session turns them into 78 and 124.
    static constexpr int NOT_RUN = -1;

    int writeDriveTable(std::string& errorText);
    int mapPrivateDrive(std::string& errorText);
    int runCore(const std::vector<std::string>& args, bool shufflePass);
    std::string playDirPath() const;
    std::string playFilePath() const;
    // After a play code: what the next run gets, or nullopt to end with code.
    std::optional<std::vector<std::string>> play(const ExitRow& row, const std::string& playFile,
                                                 int& code);
    std::optional<std::vector<std::string>> shuffle(PlayList& list, const std::string& playFile,
                                                    int& code);
    void restoreTerminal() const;
    void holdMessages();

    PrivateDir privateDir;
    PlayDirLock playDirLock;
    std::vector<dos::DriveMount> mounts;
    std::string corePath;
    std::string startHostCwd;
    bool scripted = false;
    bool headless = false;
    bool handingOver = false; // the terminal stays on the alternate screen between programs
    std::vector<std::string> scripts;
    std::size_t runCount = 0;
    std::string dumpBase;
    std::optional<termios> savedTerminal;
    LauncherHost host;
};

// The table goes to the core (and to the launcher's own DOS layer) as a drives
// file, whose lines hold any path, ';' and ',' included.
int Launcher::writeDriveTable(std::string& errorText) {
    std::string path = privateDir.hostPath() + "/drives";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << dos::drivesFileText(mounts);
    out.close();
    if (!out) {
        errorText = "orventa: cannot write the drive table " + path;
        return -1;
    }
    setenv("ORVENTA_DRIVES_FILE", path.c_str(), 1);
    unsetenv("ORVENTA_DRIVES");
    return 0;
}

// The private directory as the last free drive letter, named in TMP.
int Launcher::mapPrivateDrive(std::string& errorText) {
    std::string tmpHost = privateDir.hostPath() + "/tmp";
    std::error_code made;
    std::filesystem::create_directory(tmpHost, made);
    std::filesystem::permissions(tmpHost, std::filesystem::perms::owner_all, made);
    for (char letter = 'Z'; letter >= 'A'; --letter) {
        if (std::none_of(mounts.begin(), mounts.end(),
                         [letter](const dos::DriveMount& m) { return m.letter == letter; })) {
            mounts.push_back({letter, tmpHost, false});
            setenv("TMP", tmpHost.c_str(), 1);
            return writeDriveTable(errorText);
        }
    }
    return 0;
}

int Launcher::setUp(const std::string& startDir, std::string& errorText) {
    std::error_code cwdError;
    startHostCwd = startDir.empty() ? std::filesystem::current_path(cwdError).string() : startDir;
    if (privateDir.create(errorText) != 0) {
        return -1;
    }
    player::setLibraryLogDirectory(privateDir.hostPath());
    std::optional<dos::DriveTable> table = dos::configuredDriveTable(errorText);
    if (!table) {
        errorText = "orventa: " + errorText;
        return -1;
    }
    mounts = table->origin.empty() ? std::vector<dos::DriveMount>{{'A', startHostCwd, false}}
                                   : table->mounts;
    if (!liesOnADrive(startHostCwd, mounts)) {
        errorText = "orventa: " + std::string(startDir.empty() ? "the working directory " : "") +
                    codepage::escapedControls(startHostCwd) + " lies on no drive of " +
                    codepage::escapedControls(table->origin);
        return startDir.empty() ? -1 : START_DIR_ON_NO_DRIVE;
    }
    if (writeDriveTable(errorText) != 0) {
        return -1;
    }
    if (chdir(startHostCwd.c_str()) != 0) {
        errorText = "orventa: cannot enter " + startHostCwd;
        return -1;
    }
    if (dos::startDos(errorText) != 0) {
        return -1;
    }
    // Where the rule would fall back to the core's start directory, a song
    // folder, the private directory stands in; a TMP on no drive is unset too.
    if (!temporaryDirectory(dos::getEnv("TMP"), dos::getEnv("TEMP")) &&
        (mapPrivateDrive(errorText) != 0 || dos::startDos(errorText) != 0)) {
        return -1;
    }
    std::string playHostDir = dos::hostPathOf(playDirPath()).value_or(startHostCwd);
    if (playDirLock.take(playHostDir) == PlayDirLock::HELD_BY_ANOTHER) {
        errorText = "orventa: another orventa uses the temporary directory " +
                    codepage::escapedControls(playHostDir) +
                    " (TMP): end that one first, or give this one a TMP of its own";
        return PLAY_DIR_TAKEN;
    }
    corePath = process::ownDirectory() + "/orventa-core";
    const char* screen = std::getenv("ORVENTA_SCREEN");
    headless = screen != nullptr && std::string_view(screen) == "headless";
    if (headless && isSet("ORVENTA_KEYS")) {
        const char* keysPath = std::getenv("ORVENTA_KEYS");
        std::string problem;
        std::optional<std::string> text = readKeyFile(keysPath, problem);
        if (!text) {
            errorText = "orventa: cannot read the key scripts " +
                        codepage::escapedControls(keysPath) + ": " + problem;
            return -1;
        }
        scripts = splitKeyScripts(*text);
        scripted = true;
        dumpBase = isSet("ORVENTA_DUMP") ? std::getenv("ORVENTA_DUMP") : "";
        std::error_code made;
        std::filesystem::create_directory(privateDir.hostPath() + "/keys", made);
    }
    termios terminal{};
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &terminal) == 0) {
        savedTerminal = terminal;
    }
    handingOver = savedTerminal && !headless && isatty(STDOUT_FILENO);
    if (handingOver) {
        setenv(pc98::SCREEN_HANDOVER_VARIABLE, "1", 1);
    }
    return 0;
}

void Launcher::restoreTerminal() const {
    if (savedTerminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &*savedTerminal);
    }
}

// The list would cover at once what a play had to say (a song that cannot be
// played, a line not run): on a terminal the messages stay until a key.
void Launcher::holdMessages() {
    if (!host.takeMessages() || headless || !savedTerminal) {
        return;
    }
    pc98::leaveHandedOverScreen();
    std::fprintf(stderr, "orventa: press a key to go back to the list\n");
    termios keyWait = *savedTerminal;
    keyWait.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keyWait.c_cc[VMIN] = 1;
    keyWait.c_cc[VTIME] = 0;
    // Keys typed while the songs played do not answer; nor does the rest of
    // the key's own sequence reach the list.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &keyWait);
    char key = 0;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    tcflush(STDIN_FILENO, TCIFLUSH);
    restoreTerminal();
}

// The core starts in the DOS current directory, so that is its start directory.
std::string Launcher::playDirPath() const {
    return playDirectory(dos::getEnv("TMP"), dos::getEnv("TEMP"),
                         dos::getCurrentDirectory().value_or(""));
}

std::string Launcher::playFilePath() const {
    return playDirPath() + PLAY_FILE_NAME;
}

int Launcher::runCore(const std::vector<std::string>& args, bool shufflePass) {
    process::EnvChanges env;
    if (scripted) {
        // The shuffle pass reads no keys: it gets an empty script and no dump,
        // and the k-th script stays for the k-th run that shows the list.
        std::string name = shufflePass ? "shuffle" : std::to_string(runCount + 1);
        if (!shufflePass && runCount == scripts.size()) {
            std::fprintf(stderr, "orventa: the key scripts are used up\n");
            return NOT_RUN - 1;
        }
        std::string keysPath = privateDir.hostPath() + "/keys/" + name;
        std::ofstream(keysPath, std::ios::binary | std::ios::trunc)
            << (shufflePass ? std::string() : scripts[runCount]);
        env["ORVENTA_KEYS"] = keysPath;
        env["ORVENTA_DUMP"] = shufflePass || dumpBase.empty() ? "" : dumpBase + "." + name;
        if (!shufflePass) {
            ++runCount;
        }
    }
    std::string cwd = startHostCwd;
    if (std::optional<std::string> dosCwd = dos::getCurrentDirectory()) {
        cwd = dos::hostPathOf(*dosCwd).value_or(cwd);
    }
    std::string errorText;
    std::vector<std::string> argv = {corePath};
    argv.insert(argv.end(), args.begin(), args.end());
    int code = process::runProcess({argv, cwd, env, {}, {}, {}}, errorText);
    restoreTerminal();
    if (handingOver) {
        pc98::noteScreenHandedOver();
    }
    if (code < 0 || exitRowOf(code).action == CoreAction::Outside) {
        pc98::leaveHandedOverScreen();
    }
    if (code < 0) {
        std::fprintf(stderr, "orventa: %s\n", errorText.c_str());
        return NOT_RUN;
    }
    return code;
}

std::optional<std::vector<std::string>> Launcher::shuffle(PlayList& list,
                                                          const std::string& playFile, int& code) {
    int shuffled = runCore({SHUFFLE_ARGUMENT}, true);
    std::vector<std::string> lines;
    std::optional<PlayList> again;
    if (shuffled == exitValue(ExitCode::Shuffled)) {
        if (readBatchLines(playFile, lines) && (again = parsePlayList(lines))) {
            list = *again;
        } else {
            host.report("the shuffle pass left no play list: the songs play in the written order");
        }
    } else if (shuffled == exitValue(ExitCode::ShuffleFailed)) {
        host.report("the shuffle pass failed (code 4): the songs play in the written order");
    } else if (shuffled < 0) {
        code = exitValue(ExitCode::StartFailed);
        return std::nullopt;
    } else if (exitRowOf(shuffled).action == CoreAction::Outside) {
        std::fprintf(stderr, "%s\n", outsideCodeMessage(shuffled).c_str());
        code = shuffled;
        return std::nullopt;
    }
    return std::vector<std::string>{};
}

std::optional<std::vector<std::string>> Launcher::play(const ExitRow& row,
                                                       const std::string& playFile, int& code) {
    // The songs of the play share one synthesizer, released before the list
    // shows again.
    player::PlaySession playSession;
    BatchInterpreter interpreter(host);
    BatchOutcome outcome;
    if (row.action == CoreAction::RunBatch) {
        outcome = interpreter.runFile(playFile);
    } else {
        std::vector<std::string> lines;
        std::optional<PlayList> list;
        if (!readBatchLines(playFile, lines)) {
            host.report("no play file was written: nothing plays");
        } else if (!(list = parsePlayList(lines))) {
            host.report("the play file is no play list: nothing plays");
        } else if (list->random && !shuffle(*list, playFile, code)) {
            return std::nullopt;
        }
        if (list) {
            outcome = playPlayList(*list, interpreter, host);
        }
    }
    if (outcome.end == BatchEnd::ReturnToLauncher) {
        return argumentsOf(outcome.argument);
    }
    return argumentsOf(std::string(row.restart));
}

int Launcher::session(std::vector<std::string> args) {
    for (;;) {
        std::string playFile = playFilePath();
        dos::deleteFile(playFile);
        int code = runCore(args, false);
        if (code < 0) {
            return exitValue(code == NOT_RUN ? ExitCode::StartFailed : ExitCode::ScriptsUsedUp);
        }
        ExitRow row = exitRowOf(code);
        switch (row.action) {
        case CoreAction::Quit:
        case CoreAction::ShuffleResult:
            return code;
        case CoreAction::Outside:
            std::fprintf(stderr, "%s\n", outsideCodeMessage(code).c_str());
            return code;
        case CoreAction::PlayList:
        case CoreAction::RunBatch: {
            std::optional<std::vector<std::string>> next = play(row, playFile, code);
            holdMessages();
            if (!next) {
                return code;
            }
            args = *next;
            break;
        }
        }
    }
}

} // namespace

int runLauncher(const std::string& startDir, const std::vector<std::string>& coreArgs) {
    Launcher launcher;
    std::string errorText;
    if (int set = launcher.setUp(startDir, errorText); set != 0) {
        std::fprintf(stderr, "%s\n", errorText.c_str());
        return set == Launcher::START_DIR_ON_NO_DRIVE ? USAGE_ERROR
               : set == Launcher::PLAY_DIR_TAKEN      ? PLAY_DIR_IN_USE
                                                      : exitValue(ExitCode::StartFailed);
    }
    int code = launcher.session(coreArgs);
    pc98::leaveHandedOverScreen();
    return code;
}

} // namespace orventa::launcher
