// The batch line parser, one table row per statement form.
#include "launcher/batch_statement.h"

#include <gtest/gtest.h>

namespace orventa::launcher {
namespace {

// Feeds single lines to parseStatement and checks the statement that comes back; nothing is run,
// so neither drive nor host is needed. The table compares kind, text and arguments, and its
// Unknown rows expect the whole line back as text, which is what a report can then quote. The
// tests after it look at the statement nested in an IF, the length limit and Shift-JIS bytes.
struct ParseCase {
    const char* line;
    StatementKind kind;
    const char* text;
    std::vector<std::string> args;
};

// Command words match in either case. Labels and player names come out in upper case, and a player
// name without its extension gains .EXE, while the file after CALL keeps its spelling. A label
// ends at its first blank. A backslash, dot or slash may follow a command directly, but a letter
// may not: "cdplayer.exe" is no CD. Pipes and backquotes mean nothing here and stay plain text.
TEST(BatchStatement, EachFormParsesToItsKind) {
    const ParseCase cases[] = {
        {"", StatementKind::Empty, "", {}},
        {"   \r\n", StatementKind::Empty, "", {}},
        {"ECHO OFF", StatementKind::EchoMode, "", {}},
        {"@echo off\r\n", StatementKind::EchoMode, "", {}},
        {"ECHO", StatementKind::EchoMode, "", {}},
        {"echo Now playing", StatementKind::Echo, "Now playing", {}},
        {"ECHO.", StatementKind::Echo, "", {}},
        {"ECHO 100%% done", StatementKind::Echo, "100% done", {}},
        {"REM peluxv3.exe SONG.MID", StatementKind::Rem, "", {}},
        {":LOOP", StatementKind::Label, "LOOP", {}},
        {":TTLAutoplay Bat File.", StatementKind::Label, "TTLAUTOPLAY", {}},
        {"goto LOOP", StatementKind::Goto, "LOOP", {}},
        {"GOTO :finish", StatementKind::Goto, "FINISH", {}},
        {"B:", StatementKind::DriveChange, "B:", {}},
        {"b:", StatementKind::DriveChange, "B:", {}},
        {"cd B:\\SMF", StatementKind::ChangeDir, "B:\\SMF", {}},
        {"CHDIR \\MUSIC", StatementKind::ChangeDir, "\\MUSIC", {}},
        {"CD\\MUSIC", StatementKind::ChangeDir, "\\MUSIC", {}},
        {"cd..", StatementKind::ChangeDir, "..", {}},
        {"CD", StatementKind::ChangeDir, "", {}},
        {"peluxv3.exe /E TUNE.MID", StatementKind::Player, "PELUXV3.EXE", {"/E", "TUNE.MID"}},
        {"PELUXV4.EXE /E /Z12,80 /KT-2 A.MID ",
         StatementKind::Player,
         "PELUXV4.EXE",
         {"/E", "/Z12,80", "/KT-2", "A.MID"}},
        {"peluxv4/E X.MID", StatementKind::Player, "PELUXV4.EXE", {"/E", "X.MID"}},
        {"GO.BAT", StatementKind::Batch, "GO.BAT", {}},
        {"call sub.bat one", StatementKind::Batch, "sub.bat", {"one"}},
        {"orventa.exe CUR", StatementKind::ReturnToLauncher, "CUR", {}},
        {"ORVENTA", StatementKind::ReturnToLauncher, "", {}},
        {"del *.*", StatementKind::Unknown, "del *.*", {}},
        {"cdplayer.exe", StatementKind::Unknown, "cdplayer.exe", {}},
        {"A: B:", StatementKind::Unknown, "A: B:", {}},
        {"IF EXIST X.MID peluxv3.exe X.MID",
         StatementKind::Unknown,
         "IF EXIST X.MID peluxv3.exe X.MID",
         {}},
        {"goto", StatementKind::Unknown, "goto", {}},
        {"call rm.exe -rf /", StatementKind::Unknown, "call rm.exe -rf /", {}},
        {"echo hi | sh", StatementKind::Echo, "hi | sh", {}},
        {"`sh` $(sh)", StatementKind::Unknown, "`sh` $(sh)", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.line);
        BatchStatement statement = parseStatement(c.line);
        // These checks do not end the test, so one failing row leaves the others to run, and the
        // trace names its line.
        EXPECT_EQ(statement.kind, c.kind);
        EXPECT_EQ(statement.text, c.text);
        EXPECT_EQ(statement.args, c.args);
    }
}

TEST(BatchStatement, ErrorlevelTestsCarryTheirStatement) {
    BatchStatement test = parseStatement("if ERRORLEVEL 2 goto FINISH");
    ASSERT_EQ(test.kind, StatementKind::IfErrorlevel);
    EXPECT_FALSE(test.negate);
    EXPECT_EQ(test.level, 2);
    // What follows the level is parsed as a statement of its own and held in then; the size is
    // checked before the element is used.
    ASSERT_EQ(test.then.size(), 1u);
    EXPECT_EQ(test.then[0].kind, StatementKind::Goto);
    EXPECT_EQ(test.then[0].text, "FINISH");

    BatchStatement negated = parseStatement("IF NOT ERRORLEVEL 10 peluxv3.exe A.MID");
    ASSERT_EQ(negated.kind, StatementKind::IfErrorlevel);
    EXPECT_TRUE(negated.negate);
    EXPECT_EQ(negated.level, 10);
    EXPECT_EQ(negated.then[0].kind, StatementKind::Player);

    // In turn: no level, no statement, a level that is no number, one with too many digits, and a
    // condition other than ERRORLEVEL.
    for (const char* bad : {"IF ERRORLEVEL", "IF ERRORLEVEL 2", "IF ERRORLEVEL x goto A",
                            "IF ERRORLEVEL 123456 goto A", "IF NOT EXIST A goto B"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(parseStatement(bad).kind, StatementKind::Unknown);
    }
}

TEST(BatchStatement, ALineIsCutAsDosReadsIt) {
    std::string song(200, 'X');
    BatchStatement statement = parseStatement("peluxv3.exe " + song);
    ASSERT_EQ(statement.args.size(), 1u);
    // The limit applies to the whole line before it is split: "peluxv3.exe " with its blank takes
    // 12 bytes, and the song gets what is left.
    EXPECT_EQ(statement.args[0].size(), BATCH_LINE_MAX - 12);
}

TEST(BatchStatement, ShiftJisTrailBytesAreNotUpperCased) {
    // 0x83 0x61 is katakana; its trail byte is the letter 'a'.
    BatchStatement label = parseStatement(":\x83\x61"
                                          "b");
    EXPECT_EQ(label.text, "\x83\x61"
                          "B");
}

} // namespace
} // namespace orventa::launcher
