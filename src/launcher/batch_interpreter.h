// The batch interpreter: runs DOS batch files and single batch lines on the
// DOS layer's drives and directories. Only the statements of batch_statement.h
// run; any other command is reported in one line and skipped, and nothing is
// ever handed to a shell. The player and the messages go through BatchHost,
// so that tests replace them.
#pragma once

#include "launcher/batch_statement.h"

#include <string>
#include <string_view>
#include <vector>

namespace orventa::launcher {

// What the interpreter asks of its surroundings.
class BatchHost {
  public:
    virtual ~BatchHost() = default;
    // Runs the player (PLAYER_V3 or PLAYER_V4) on its arguments (switches,
    // then the song's file name, in the current DOS directory); its exit code.
    virtual int runPlayer(std::string_view program, const std::vector<std::string>& args) = 0;
    // ECHO text, Shift-JIS.
    virtual void echo(std::string_view sjisText) = 0;
    // A one-line message about the run ("GO.BAT:12: not run: ...").
    virtual void report(std::string_view sjisLine) = 0;
    // The place in its play list of the song the next player call plays;
    // 0 and 0 after the list.
    virtual void songPlace(std::size_t, std::size_t) {}
};

// How a run ended.
enum class BatchEnd {
    Finished,         // the last line ran (errorlevel holds the last code)
    ReturnToLauncher, // orventa.exe ARG ran (argument holds ARG)
    Stopped,          // a loop without a song, the nesting limit, a lost file
};

struct BatchOutcome {
    BatchEnd end = BatchEnd::Finished;
    std::string argument;
};

// Batch files calling batch files nest at most this deep.
constexpr int BATCH_DEPTH_MAX = 8;
// Lines of one batch file that are read; the rest is not run.
constexpr std::size_t BATCH_LINES_MAX = 10000;
// Work done with no song played, in statements run and lines read, before a
// run stops as a loop: ten times a whole file of the longest kind, which no
// batch that plays songs comes near, and a bound on batch files that call
// each other without a GOTO the loop guard could see.
constexpr long BATCH_WORK_WITHOUT_SONG_MAX = 100000;

class BatchInterpreter {
  public:
    explicit BatchInterpreter(BatchHost& batchHost) : host(batchHost) {}

    // Runs a batch file (a DOS path, relative to the current directory).
    BatchOutcome runFile(std::string_view dosPath);
    // Runs the lines of a batch file given as text (the name is for messages).
    BatchOutcome runLines(const std::vector<std::string>& lines, std::string_view name);
    // Runs one line of a play list as a batch statement, "%%" as written; a
    // GOTO outside a file is reported.
    BatchOutcome runLine(std::string_view line);

    // The exit code of the last program run, as IF ERRORLEVEL tests it.
    int errorlevel = 0;
    // Player calls that returned 0 (a song played) during this interpreter's
    // life; the loop guards compare it.
    long songsPlayed = 0;

  private:
    BatchOutcome runStatement(const BatchStatement& statement, bool inFile, std::size_t& nextLine,
                              const std::vector<BatchStatement>& statements,
                              std::vector<long>& passedAt, std::string_view name);
    // place: "FILE:LINE: " of the statement, empty outside a file.
    BatchOutcome runNested(const BatchStatement& statement, const std::string& place);
    void changeDrive(const BatchStatement& statement, const std::string& place);
    void changeDir(const BatchStatement& statement, const std::string& place);

    // False, with the report made, when the work since the last song played
    // has gone past BATCH_WORK_WITHOUT_SONG_MAX.
    bool withinWork(long work, const std::string& place);

    BatchHost& host;
    int depth = 0;
    long workSinceSong = 0;
};

// The lines of a DOS text file (CR LF read as LF), each cut to
// BATCH_LINE_MAX bytes, at most BATCH_LINES_MAX of them; false when it does
// not open.
bool readBatchLines(std::string_view dosPath, std::vector<std::string>& lines);

} // namespace orventa::launcher
