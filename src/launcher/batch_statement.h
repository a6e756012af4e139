// One line of a DOS batch file as the batch interpreter sees it: the subset
// of COMMAND.COM that the system's play files and song batch files use. The
// parser only classifies; nothing here touches a file, a drive or a process.
// Text is Shift-JIS bytes; command words compare without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orventa::launcher {

enum class StatementKind {
    Empty,            // blank line
    EchoMode,         // ECHO, ECHO ON, ECHO OFF: no output here
    Echo,             // ECHO text (text: what follows the command word)
    Rem,              // REM ...
    Label,            // :NAME (text: NAME upper-cased; :TTL lines are labels too)
    Goto,             // GOTO NAME (text: NAME upper-cased)
    IfErrorlevel,     // IF [NOT] ERRORLEVEL n statement (then: the statement)
    DriveChange,      // A: (text: "A:")
    ChangeDir,        // CD or CHDIR (text: the directory; empty shows it)
    Player,           // peluxv3.exe / peluxv4.exe (text: "PELUXV3.EXE", args)
    Batch,            // X.BAT or CALL X.BAT (text: the file name, args)
    ReturnToLauncher, // orventa.exe ARG (text: ARG, possibly empty)
    Unknown,          // anything else (text: the whole line): never run
};

struct BatchStatement {
    StatementKind kind = StatementKind::Empty;
    std::string text;
    std::vector<std::string> args;
    // IfErrorlevel: true when the test holds for errorlevel >= level.
    bool negate = false;
    int level = 0;
    std::vector<BatchStatement> then; // one statement for IfErrorlevel
};

// The player executables a batch file may call, upper-cased.
constexpr std::string_view PLAYER_V3 = "PELUXV3.EXE";
constexpr std::string_view PLAYER_V4 = "PELUXV4.EXE";

// A batch line longer than this is cut, as COMMAND.COM reads at most 127
// characters of a line.
constexpr std::size_t BATCH_LINE_MAX = 127;

// "%%" reads as "%" in a batch file's lines; a play list's command names
// its song as it is, and a statement already read is not read twice.
enum class PercentPairs { Read, Kept };

// Parses one line (without or with its CR LF). A leading '@' is dropped.
BatchStatement parseStatement(std::string_view line, PercentPairs percents = PercentPairs::Read);

} // namespace orventa::launcher
