// Random key scripts against the whole program: every key name the key
// script knows, random printable characters and a few start arguments, over a
// folder of songs in several formats. A run may end in any state; whatever it
// is, the program ends with the quit code, a play code or the used-up code,
// writes a whole dump, and the list rows it shows are consistent.
// ORVENTA_MONKEY_KEYS sets the keys of the whole run (shared by the seeds);
// make fuzz raises it.
#include "e2e_harness.h"
#include "platform/pc98/key_map.h"
#include "support/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace orventa::e2e {
namespace {

constexpr int QUIT = exitValue(ExitCode::Quit);
// The play codes: play list or looping batch, with the all-drive bit.
constexpr int PLAY_LIST = exitValue(ExitCode::PlayList);
constexpr int BATCH_PLAY = exitValue(ExitCode::BatchPlay);
constexpr int PLAY_LIST_ALL_DRIVES = exitValue(ExitCode::PlayListAllDrives);
constexpr int BATCH_PLAY_ALL_DRIVES = exitValue(ExitCode::BatchPlayAllDrives);
// The ways a run may end; a command that ends the program adds its code.
constexpr int ENDINGS[] = {
    QUIT, PLAY_LIST, BATCH_PLAY, PLAY_LIST_ALL_DRIVES, BATCH_PLAY_ALL_DRIVES, SCRIPT_USED_UP};
constexpr int DEFAULT_KEYS = 2400;
constexpr int SEEDS[] = {1, 7, 42, 1995};

int keysOfWholeRun() {
    const char* keys = std::getenv("ORVENTA_MONKEY_KEYS");
    return keys != nullptr ? std::atoi(keys) : DEFAULT_KEYS;
}

// Colours of a list row: cells 1-6 (the number) and 7-80.
struct RowColours {
    std::string number;
    std::string rest;
};
constexpr RowColours PLAIN{"81", "e1"};
constexpr RowColours MARKED{"85", "a5"};
constexpr RowColours BAR{"45", "45"};
constexpr RowColours MARKED_BAR{"65", "65"};

bool coloured(const std::string& attrLine, const RowColours& colours) {
    for (int cell = 0; cell < 80; ++cell) {
        if (attrLine.compare(cell * 2, 2, cell < 6 ? colours.number : colours.rest) != 0) {
            return false;
        }
    }
    return true;
}

// One list row as the dump shows it: its number (0 for an empty row), or
// nothing when something else covers the row.
struct ListRow {
    int number = 0;
    bool marked = false;
    bool bar = false;
};

std::optional<ListRow> listRowOf(const std::string& chars, const std::string& attrs) {
    static const std::regex ROW(R"(^ (\d{4}|    ) \xE2\x94\x82 .*)");
    std::smatch match;
    if (!std::regex_match(chars, match, ROW) || attrs.size() != 160) {
        return std::nullopt;
    }
    ListRow row;
    row.number = match[1].str() == "    " ? 0 : std::stoi(match[1].str());
    if (coloured(attrs, MARKED) || coloured(attrs, MARKED_BAR)) {
        row.marked = true;
    } else if (!coloured(attrs, PLAIN) && !coloured(attrs, BAR)) {
        return std::nullopt;
    }
    row.bar = coloured(attrs, BAR) || coloured(attrs, MARKED_BAR);
    return row;
}

// Checks the rows 4-23 of a dump; false (and nothing checked) when a window
// or another screen covers any of them.
bool checkListRows(const std::vector<std::string>& dump) {
    std::vector<ListRow> rows;
    for (int screenRow = 4; screenRow <= 23; ++screenRow) {
        std::optional<ListRow> row = listRowOf(dump[screenRow - 1], dump[screenRow + 25]);
        if (!row) {
            return false;
        }
        rows.push_back(*row);
    }
    const bool emptyList = rows[0].number == 0;
    int bars = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("list row " + std::to_string(i));
        const ListRow& row = rows[i];
        if (i > 0 && row.number != 0) {
            EXPECT_EQ(row.number, rows[i - 1].number + 1) << "numbers rise by one";
        }
        if (row.number == 0) {
            EXPECT_FALSE(row.marked) << "only a song has a mark";
            // The cursor of an empty list stays on its first row.
            EXPECT_TRUE(!row.bar || (emptyList && i == 0)) << "the bar is only on a song";
        }
        bars += row.bar ? 1 : 0;
    }
    EXPECT_LE(bars, 1);
    return true;
}

class Monkey : public E2eTest, public ::testing::WithParamInterface<int> {
  protected:
    // Songs of each format the catalogue reads titles from, more than a
    // page of them, one with a Shift-JIS title, and a folder of more.
    void writeFixture() {
        for (int i = 1; i <= 24; ++i) {
            writeSmf("SONG" + std::to_string(10 + i) + ".MID", "Tune " + std::to_string(i),
                     NOON_1995_03_01 + 3600 * i);
        }
        writeSmf("JAPAN.MID", "\x8C\xF0\x8B\xBF\x8B\xC8", NOON_1995_03_01);
        writeSmf("LONGNAME SONG.STD", std::string(40, 'L'), NOON_1995_03_01);
        writeFile("FIRST.RCP", std::string(32, 'R') + "Recomposed title" + std::string(30, ' '));
        writeFile("SECOND.MM2", std::string(24, 'M') + "Melody two" + std::string(40, ' '));
        writeFile("THIRD.MCP", "MC" + std::string("Third one") + std::string(40, ' '));
        writeFile("PLAY.BAT", ":TTL A batch of songs\r\necho\r\n");
        writeFile("NOTES.TXT", "not a song");
        for (int i = 1; i <= 3; ++i) {
            writeSmf("SUB/INNER" + std::to_string(i) + ".MID", "Inner " + std::to_string(i),
                     NOON_1995_03_01 - 86400 * i);
        }
    }

    std::string randomScript(std::mt19937& random, int keys) {
        static const std::vector<std::string_view> NAMES = pc98::keyScriptNames();
        std::string script;
        for (int i = 0; i < keys; ++i) {
            if (random() % 2 == 0) {
                script += NAMES[random() % NAMES.size()];
            } else {
                script += '=';
                script += static_cast<char>('!' + random() % ('~' - '!' + 1));
            }
            script += i % 16 == 15 ? '\n' : ' ';
        }
        // ESC leaves every dialog, and at the list opens and closes the quit
        // question: a run ends on the list (or on that question over it)
        // often enough for its rows to be checked, however many of the keys
        // open dialogs.
        for (int i = 8 + static_cast<int>(random() % 2); i > 0; --i) {
            script += " ESC";
        }
        return script;
    }
};

TEST_P(Monkey, EndsCleanlyWithAConsistentList) {
    writeFixture();
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    const int keys = keysOfWholeRun() / static_cast<int>(std::size(SEEDS));
    static const std::vector<std::vector<std::string>> ARGUMENTS = {{}, {"CUR"}, {"ALL"}, {"X"}};
    static const std::map<std::string, std::string> NO_ENV;
    static const std::map<std::string, std::string> PLAY_FAILS = {{"TMP", "Z:\\NOWHERE"}};
    int runs = 0;
    int listsChecked = 0;
    for (int spent = 0; spent < keys; ++runs) {
        const int length = 20 + static_cast<int>(random() % 280);
        spent += length;
        const std::vector<std::string>& args = ARGUMENTS[random() % ARGUMENTS.size()];
        // RETURN and P play: in most runs the play files cannot be written
        // (TMP names a drive that does not exist), so that play says so and
        // the run goes on; in the others play ends it.
        const bool playEnds = runs % 4 == 3;
        const std::string script = randomScript(random, length);
        SCOPED_TRACE("run " + std::to_string(runs) + (args.empty() ? "" : " with " + args[0]) +
                     (playEnds ? "" : ", play fails") + ", keys: " + script);
        RunResult r = run(args, script, playEnds ? NO_ENV : PLAY_FAILS);
        ASSERT_NE(std::find(std::begin(ENDINGS), std::end(ENDINGS), r.exitCode), std::end(ENDINGS))
            << "exit code " << r.exitCode << "\n"
            << r.errorText;
        ASSERT_EQ(r.errorText.find("Sanitizer"), std::string::npos) << r.errorText;
        ASSERT_EQ(r.errorText.find("runtime error"), std::string::npos) << r.errorText;
        if (r.exitCode != SCRIPT_USED_UP) {
            continue;
        }
        std::vector<std::string> dump = test::textLines(r.dump);
        ASSERT_EQ(dump.size(), 51u) << "25 character rows, a blank line, 25 attribute rows";
        for (int row = 26; row < 51; ++row) {
            ASSERT_EQ(dump[row].size(), 160u) << "attribute row " << row - 25;
        }
        if (checkListRows(dump)) {
            ++listsChecked;
        }
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    RecordProperty("runs", runs);
    RecordProperty("lists_checked", listsChecked);
    // A few runs may all end under a window (the start seeds the shuffle from
    // the clock, so what a script reaches can vary); a long run must not.
    if (runs >= 10) {
        EXPECT_GT(listsChecked, 0) << "no run ended on the list in " << runs << " runs";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::ValuesIn(SEEDS));

} // namespace
} // namespace orventa::e2e
