// The batch line parser. Internal command words may run into their argument
// ("CD\MUSIC", "ECHO.", "CD.."), as COMMAND.COM allows; an external program
// name ends at a blank or a switch character.
#include "launcher/batch_statement.h"

#include "platform/codepage/sjis_text.h"

#include <array>

namespace orventa::launcher {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Characters after which an internal command word has ended.
bool endsCommandWord(char c) {
    // A letter or digit does not end the word, so "CDPLAY.EXE" is not taken for CD and goes on to
    // parseExternal.
    return isBlank(c) || c == '.' || c == '\\' || c == '/' || c == ';' || c == ',' || c == '=' ||
           c == '+';
}

std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    return text.substr(i);
}

// Skip blanks before calling: text that starts with a blank gives an empty word. The result is a
// view into the same text, so callers step past it by its size.
std::string_view firstWord(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && !isBlank(text[end])) {
        ++end;
    }
    return text.substr(0, end);
}

std::vector<std::string> splitArgs(std::string_view text) {
    std::vector<std::string> args;
    // Each turn starts on a non-blank character, so the word is never empty and the loop always
    // moves forward.
    for (text = skipBlanks(text); !text.empty(); text = skipBlanks(text)) {
        std::string_view word = firstWord(text);
        args.emplace_back(word);
        text.remove_prefix(word.size());
    }
    return args;
}

std::string withPercentsRead(std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        out += line[i];
        // Pairs are taken from the left and an odd sign stays: "%%%" gives "%%", and a lone "%" is
        // kept.
        if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%') {
            ++i;
        }
    }
    return out;
}

BatchStatement unknown(std::string_view line) {
    BatchStatement statement;
    statement.kind = StatementKind::Unknown;
    statement.text = std::string(line);
    return statement;
}

// The tail starts right after the word ECHO with its delimiter still on it, since that character
// decides the form. Trailing blanks are dropped only from the copy compared with ON and OFF;
// printed text keeps them.
BatchStatement parseEcho(std::string_view tail) {
    BatchStatement statement;
    std::string_view words = skipBlanks(tail);
    std::string upper = codepage::upperSjis(words);
    while (!upper.empty() && isBlank(upper.back())) {
        upper.pop_back();
    }
    // Tested before ON and OFF, so "ECHO.ON" prints "ON" while "ECHO ON" is the mode. A bare
    // "ECHO." prints an empty line.
    if (!tail.empty() && !isBlank(tail[0])) {
        // "ECHO." and its kin print what follows the one delimiter.
        statement.kind = StatementKind::Echo;
        statement.text = std::string(tail.substr(1));
    } else if (upper.empty() || upper == "ON" || upper == "OFF") {
        statement.kind = StatementKind::EchoMode;
    } else {
        statement.kind = StatementKind::Echo;
        statement.text = std::string(words);
    }
    return statement;
}

// Takes one word, drops one leading colon and upper-cases the rest, as parseStatement does for a
// label line, so that both texts compare equal: "goto :loop x" gives "LOOP".
BatchStatement parseGoto(std::string_view line, std::string_view tail) {
    std::string_view label = firstWord(skipBlanks(tail));
    if (!label.empty() && label[0] == ':') {
        label.remove_prefix(1);
    }
    if (label.empty()) {
        return unknown(line);
    }
    BatchStatement statement;
    statement.kind = StatementKind::Goto;
    statement.text = codepage::upperSjis(label);
    return statement;
}

// Walks the line word by word; a missing or wrong part makes the whole line Unknown. "IF NOT
// ERRORLEVEL 2 GOTO END" gives negate true, level 2 and one Goto statement in then.
BatchStatement parseIf(std::string_view line, std::string_view tail) {
    BatchStatement statement;
    statement.kind = StatementKind::IfErrorlevel;
    std::string_view rest = skipBlanks(tail);
    std::string_view word = firstWord(rest);
    if (codepage::upperSjis(word) == "NOT") {
        statement.negate = true;
        rest = skipBlanks(rest.substr(word.size()));
        word = firstWord(rest);
    }
    if (codepage::upperSjis(word) != "ERRORLEVEL") {
        return unknown(line);
    }
    rest = skipBlanks(rest.substr(word.size()));
    std::string_view number = firstWord(rest);
    // Five digits are past every exit code; a longer number is no test DOS knows.
    if (number.empty() || number.size() > 5) {
        return unknown(line);
    }
    for (char c : number) {
        if (c < '0' || c > '9') {
            return unknown(line);
        }
        // At most five digits get here, so the level ends at 99999 or less and cannot overflow an
        // int.
        statement.level = statement.level * 10 + (c - '0');
    }
    rest = skipBlanks(rest.substr(number.size()));
    if (rest.empty()) {
        return unknown(line);
    }
    // The pairs were read when the outer line was parsed; reading again would turn "%%%%" into "%"
    // instead of "%%". The rest is shorter than the line, so nested IFs come to an end.
    statement.then.push_back(parseStatement(rest, PercentPairs::Kept));
    return statement;
}

BatchStatement parseChangeDir(std::string_view tail) {
    BatchStatement statement;
    statement.kind = StatementKind::ChangeDir;
    // The delimiter belongs to the path: "CD\MUSIC" gives "\MUSIC" and "CD.." gives "..". Words
    // after the first are ignored.
    statement.text = std::string(firstWord(skipBlanks(tail)));
    return statement;
}

BatchStatement parseInternal(std::string_view line, std::string_view name, std::string_view tail);

// The internal command words, longest first where one begins another.
constexpr std::array<std::string_view, 7> INTERNAL_COMMANDS = {"CHDIR", "ECHO", "GOTO", "CALL",
                                                               "REM",   "CD",   "IF"};

BatchStatement parseExternal(std::string_view line, std::string_view command) {
    std::string_view word = firstWord(command);
    std::string_view tail = command.substr(word.size());
    std::string argText;
    // A switch may touch the program name: "PELUXV3/X SONG" becomes the word "PELUXV3" with the
    // arguments "/X" and "SONG". A slash in first place leaves no name to split off, so that word
    // stays whole.
    if (std::size_t slash = word.find('/'); slash != std::string_view::npos && slash > 0) {
        argText = std::string(word.substr(slash)) + " ";
        word = word.substr(0, slash);
    }
    argText += std::string(tail);
    std::string upper = codepage::upperSjis(word);
    BatchStatement statement;
    statement.args = splitArgs(argText);
    // A drive letter counts only when it stands alone; "A: X" falls through to Unknown.
    if (upper.size() == 2 && upper[1] == ':' && upper[0] >= 'A' && upper[0] <= 'Z' &&
        statement.args.empty()) {
        statement.kind = StatementKind::DriveChange;
        // The first seven characters are the name without ".EXE". Both spellings store the full
        // name, so later code compares one form.
        statement.text = upper;
    } else if (upper == PLAYER_V3 || upper == PLAYER_V3.substr(0, 7)) {
        statement.kind = StatementKind::Player;
        statement.text = std::string(PLAYER_V3);
    } else if (upper == PLAYER_V4 || upper == PLAYER_V4.substr(0, 7)) {
        statement.kind = StatementKind::Player;
        statement.text = std::string(PLAYER_V4);
    } else if (upper == "ORVENTA.EXE" || upper == "ORVENTA") {
        statement.kind = StatementKind::ReturnToLauncher;
        statement.text = statement.args.empty() ? std::string() : statement.args[0];
        statement.args.clear();
    } else if (upper.size() > 4 && upper.ends_with(".BAT")) {
        statement.kind = StatementKind::Batch;
        statement.text = std::string(word);
    } else {
        return unknown(line);
    }
    return statement;
}

BatchStatement parseInternal(std::string_view line, std::string_view name, std::string_view tail) {
    if (name == "ECHO") {
        return parseEcho(tail);
    }
    if (name == "REM") {
        BatchStatement statement;
        statement.kind = StatementKind::Rem;
        return statement;
    }
    if (name == "GOTO") {
        return parseGoto(line, tail);
    }
    if (name == "IF") {
        return parseIf(line, tail);
    }
    if (name == "CALL") {
        // parseExternal knows no internal words, so CALL accepts batch files alone: "CALL ECHO"
        // and a called player both end as Unknown.
        BatchStatement called = parseExternal(line, skipBlanks(tail));
        return called.kind == StatementKind::Batch ? called : unknown(line);
    }
    // CHDIR and CD are what remains here. A word added to INTERNAL_COMMANDS without its own branch
    // above would be parsed as a change of directory.
    return parseChangeDir(tail);
}

} // namespace

BatchStatement parseStatement(std::string_view rawLine, PercentPairs percents) {
    while (!rawLine.empty() && (rawLine.back() == '\n' || rawLine.back() == '\r')) {
        rawLine.remove_suffix(1);
    }
    // The cut comes before the pairs are read, so the limit counts bytes as written, with "%%" as
    // two.
    std::string_view cut = rawLine.substr(0, BATCH_LINE_MAX);
    std::string line = percents == PercentPairs::Read ? withPercentsRead(cut) : std::string(cut);
    // The views from here on point into the local line, so whatever a statement keeps must be
    // copied into its own strings.
    std::string_view text = skipBlanks(line);
    while (!text.empty() && text[0] == '@') {
        text = skipBlanks(text.substr(1));
    }
    BatchStatement statement;
    if (text.empty()) {
        return statement;
    }
    if (text[0] == ':') {
        statement.kind = StatementKind::Label;
        statement.text = codepage::upperSjis(firstWord(text.substr(1)));
        return statement;
    }
    std::string upperWord = codepage::upperSjis(firstWord(text));
    for (std::string_view name : INTERNAL_COMMANDS) {
        // The word runs to the next blank, so "ECHO.HI" arrives whole: it begins with ECHO, the
        // "." ends the command, and the tail passed on is ".HI".
        if (upperWord.starts_with(name) &&
            (upperWord.size() == name.size() || endsCommandWord(upperWord[name.size()]))) {
            return parseInternal(line, name, text.substr(name.size()));
        }
    }
    return parseExternal(line, text);
}

} // namespace orventa::launcher
