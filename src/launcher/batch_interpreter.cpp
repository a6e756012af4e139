// The batch interpreter. Labels are found from the top of the file, as DOS
// searches them. A GOTO back to a label that was passed with no song played
// since stops the run: a repeat loop over songs that cannot be played would
// otherwise never end. A message about a line of a file begins with its place,
// "FILE:LINE: ", the file named as it was called and lines counted from 1.
// Batch files that call each other loop without a GOTO; the work done with no
// song played bounds them.
#include "launcher/batch_interpreter.h"

#include "contract/player_codes.h"
#include "platform/dos/dos.h"

#include <cstring>

namespace orventa::launcher {
namespace {

// Parses a batch file's lines in advance and walks the statements by index, so a GOTO can jump
// ahead as well as back. A nested file goes through the same runLines as its caller, and an
// outcome other than Finished is handed up through the callers and ends them too. The last exit
// code and the song count belong to the interpreter, not to one file, so a caller can test what a
// nested file left behind.
constexpr long NEVER_PASSED = -1;

// Depth of the nesting of batch files, undone on every way out of a run.
class DepthGuard {
  public:
    explicit DepthGuard(int& nesting) : depth(nesting) { ++depth; }
    ~DepthGuard() { --depth; }
    // A copy would count down twice for one count up and let files nest past the limit.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    int& depth;
};

std::string placeOf(std::string_view name, std::size_t lineNumber) {
    return std::string(name) + ":" + std::to_string(lineNumber) + ": ";
}

// The first of two equal labels wins; the list's size means not found. Plain comparison is enough
// because the parser stores labels and GOTO targets in upper case.
std::size_t findLabel(const std::vector<BatchStatement>& statements, std::string_view label) {
    for (std::size_t i = 0; i < statements.size(); ++i) {
        if (statements[i].kind == StatementKind::Label && statements[i].text == label) {
            return i;
        }
    }
    return statements.size();
}

} // namespace

bool readBatchLines(std::string_view dosPath, std::vector<std::string>& lines) {
    dos::DosFile* file = dos::openFile(dosPath, "rt");
    if (file == nullptr) {
        return false;
    }
    lines.clear();
    char buffer[256];
    std::string line;
    bool cut = false;
    // A line longer than the buffer comes in pieces, of which only the last ends in a newline.
    // Once the joined line passes the limit, cut makes the loop read on and drop the rest, so that
    // the tail does not become a statement of its own.
    while (lines.size() < BATCH_LINES_MAX && dos::readLine(buffer, sizeof buffer, file)) {
        std::size_t length = std::strlen(buffer);
        bool ended = length > 0 && buffer[length - 1] == '\n';
        if (ended) {
            --length;
        }
        if (!cut) {
            line.append(buffer, length);
            if (line.size() > BATCH_LINE_MAX) {
                line.resize(BATCH_LINE_MAX);
                cut = true;
            }
        }
        if (ended) {
            lines.push_back(line);
            line.clear();
            cut = false;
        }
    }
    // A last line without a newline is still pending here.
    if ((!line.empty() || cut) && lines.size() < BATCH_LINES_MAX) {
        lines.push_back(line);
    }
    dos::closeFile(file);
    return true;
}

BatchOutcome BatchInterpreter::runFile(std::string_view dosPath) {
    std::vector<std::string> lines;
    if (!readBatchLines(dosPath, lines)) {
        host.report("not run: " + std::string(dosPath) + " (no such batch file)");
        return {};
    }
    return runLines(lines, dosPath);
}

BatchOutcome BatchInterpreter::runLines(const std::vector<std::string>& lines,
                                        std::string_view name) {
    DepthGuard guard(depth);
    std::vector<BatchStatement> statements;
    statements.reserve(lines.size());
    for (const std::string& line : lines) {
        statements.push_back(parseStatement(line));
    }
    std::vector<long> passedAt(statements.size(), NEVER_PASSED);
    std::size_t i = 0;
    while (i < statements.size()) {
        if (statements[i].kind == StatementKind::Label) {
            passedAt[i] = songsPlayed;
        }
        std::size_t next = i + 1;
        BatchOutcome outcome = runStatement(statements[i], true, next, statements, passedAt, name);
        if (outcome.end != BatchEnd::Finished) {
            return outcome;
        }
        i = next;
    }
    return {};
}

BatchOutcome BatchInterpreter::runLine(std::string_view line) {
    std::size_t next = 0;
    std::vector<long> passedAt;
    return runStatement(parseStatement(line, PercentPairs::Kept), false, next, {}, passedAt, {});
}

BatchOutcome BatchInterpreter::runStatement(const BatchStatement& statement, bool inFile,
                                            std::size_t& nextLine,
                                            const std::vector<BatchStatement>& statements,
                                            std::vector<long>& passedAt, std::string_view name) {
    // nextLine, the index of the line after this one, is this line's number.
    const std::string place = inFile ? placeOf(name, nextLine) : std::string();
    if (!withinWork(1, place)) {
        return {BatchEnd::Stopped, {}};
    }
    switch (statement.kind) {
    case StatementKind::Empty:
    case StatementKind::EchoMode:
    case StatementKind::Rem:
    case StatementKind::Label:
        break;
    case StatementKind::Echo:
        host.echo(statement.text);
        break;
    case StatementKind::Goto: {
        if (!inFile) {
            host.report("not run: GOTO " + statement.text + " (outside a batch file)");
            break;
        }
        std::size_t target = findLabel(statements, statement.text);
        if (target == statements.size()) {
            host.report(place + "stopped: " + std::string(name) + " has no label " +
                        statement.text);
            return {BatchEnd::Stopped, {}};
        }
        if (passedAt[target] == songsPlayed) {
            host.report(place + "stopped: GOTO " + statement.text + " loops with no song played");
            return {BatchEnd::Stopped, {}};
        }
        passedAt[target] = songsPlayed;
        nextLine = target + 1;
        break;
    }
    case StatementKind::IfErrorlevel:
        if ((errorlevel >= statement.level) != statement.negate) {
            return runStatement(statement.then[0], inFile, nextLine, statements, passedAt, name);
        }
        break;
    case StatementKind::DriveChange:
        changeDrive(statement, place);
        break;
    case StatementKind::ChangeDir:
        changeDir(statement, place);
        break;
    case StatementKind::Player:
        errorlevel = host.runPlayer(statement.text, statement.args);
        if (errorlevel == PLAYED) {
            ++songsPlayed;
            workSinceSong = 0;
        }
        break;
    case StatementKind::Batch:
        return runNested(statement, place);
    case StatementKind::ReturnToLauncher:
        return {BatchEnd::ReturnToLauncher, statement.text};
    case StatementKind::Unknown:
        host.report(place + "not run: " + statement.text);
        break;
    }
    return {};
}

BatchOutcome BatchInterpreter::runNested(const BatchStatement& statement,
                                         const std::string& place) {
    // Another batch file returns to the line after it, as CALL does: the
    // system's own autoplay batch tests the errorlevel after a song batch.
    std::vector<std::string> lines;
    if (!readBatchLines(statement.text, lines)) {
        host.report(place + "not run: " + statement.text + " (no such batch file)");
        return {};
    }
    if (depth >= BATCH_DEPTH_MAX) {
        host.report(place + "stopped: " + statement.text + " (batch files nested too deep)");
        return {BatchEnd::Stopped, {}};
    }
    if (!withinWork(static_cast<long>(lines.size()), place)) {
        return {BatchEnd::Stopped, {}};
    }
    return runLines(lines, statement.text);
}

bool BatchInterpreter::withinWork(long work, const std::string& place) {
    workSinceSong += work;
    if (workSinceSong <= BATCH_WORK_WITHOUT_SONG_MAX) {
        return true;
    }
    host.report(place + "stopped: batch files run " + std::to_string(BATCH_WORK_WITHOUT_SONG_MAX) +
                " lines with no song played");
    return false;
}

void BatchInterpreter::changeDrive(const BatchStatement& statement, const std::string& place) {
    if (dos::setCurrentDrive(statement.text[0] - 'A') != 0) {
        host.report(place + "not run: " + statement.text + " (no such drive)");
    }
}

void BatchInterpreter::changeDir(const BatchStatement& statement, const std::string& place) {
    if (!statement.text.empty() && dos::changeDirectory(statement.text) != 0) {
        host.report(place + "not run: CD " + statement.text + " (no such directory)");
    }
}

} // namespace orventa::launcher
