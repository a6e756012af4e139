// The help file's topic grammar and the line reading of the DOS text file.
#include "help/help_file.h"
#include "platform/dos/dos.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace orventa {
namespace {

// Checks the topic grammar on lines held in memory, and the DOS text reading on bytes written to a
// mounted drive. linesOf turns a vector into the line source readTopic pulls from: one line a
// call, then nullopt for good. The lambda is const, so its position lives behind a shared pointer,
// and copies of one source advance together. Reading uses a source up, so each readTopic call gets
// a fresh one. The fixture further down feeds fileLines real CR LF files instead.
LineSource linesOf(std::vector<std::string> lines) {
    auto next = std::make_shared<std::size_t>(0);
    return [lines = std::move(lines), next]() -> std::optional<std::string> {
        if (*next >= lines.size()) {
            return std::nullopt;
        }
        return lines[(*next)++];
    };
}

// The number is read as far as its digits go, with an optional blank and sign before them; no
// digits give 0, and values beyond int stop at its limits.
TEST(HelpTopicTest, HeadLineNumberForms) {
    struct Case {
        const char* head;
        int topic;
    } cases[] = {
        {">>5", 5},
        {">> 5", 5},
        {">>05", 5},
        {">>+5", 5},
        {">>-3", -3},
        {">>12", 12},
        {">>7abc", 7},
        {">>", 0},
        {">>x9", 0},
        {">>99999999999999999999", INT_MAX},
        {">>-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        EXPECT_TRUE(isHeadLine(c.head));
        EXPECT_EQ(topicNumber(c.head), c.topic);
    }
    // Both > signs must stand in the first two columns.
    EXPECT_FALSE(isHeadLine(" >>5"));
    EXPECT_FALSE(isHeadLine(">5"));
}

// Topic 12 holds a line that topicNumber would read as 5. Skipping has to run to the ^ line, or
// topic 5 would start there with "^" as its title.
TEST(HelpTopicTest, FindsTheTopicAndSkipsOthersUpToTheirEndLine) {
    const std::vector<std::string> file = {
        "text before the first topic",
        ">>12",
        "Twelve",
        "twelve's line",
        ">>5 inside topic 12, not a head",
        "^",
        "between topics",
        ">>5",
        "Five",
        "first",
        "",
        "third",
        "^",
        ">>1",
        "One",
        "one",
        "^",
    };
    auto five = readTopic(linesOf(file), 5);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->title, "Five");
    EXPECT_EQ(five->lines, (std::vector<std::string>{"first", "", "third"}));

    auto one = readTopic(linesOf(file), 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->title, "One");

    EXPECT_TRUE(readTopic(linesOf(file), 12));
    EXPECT_FALSE(readTopic(linesOf(file), 2));
}

// In the second case topic 2 has no end line of its own, so >>3 counts as its text and the one ^
// closes topic 2.
TEST(HelpTopicTest, FileEndingEarly) {
    // The end line of the wanted topic is missing: it runs to the end.
    auto open = readTopic(linesOf({">>3", "Three", "a", "b"}), 3);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->lines, (std::vector<std::string>{"a", "b"}));
    // The file ends while another topic is skipped: nothing is shown.
    EXPECT_FALSE(readTopic(linesOf({">>2", "Two", "a", ">>3", "Three", "b", "^"}), 3));
    // A head line and nothing after it.
    auto bare = readTopic(linesOf({">>4"}), 4);
    // A found topic with no lines differs from nullopt, which means no such topic.
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->lines.empty());
}

TEST(HelpTopicTest, LongTopicsAndTitlesAreCut) {
    std::vector<std::string> file = {">>1", std::string(70, 'T') + "\x88\x9f" + "rest"};
    for (int i = 0; i < 200; ++i) {
        file.push_back("line " + std::to_string(i));
    }
    file.push_back("^");
    auto topic = readTopic(linesOf(file), 1);
    ASSERT_TRUE(topic);
    // 71 bytes would split the two-byte character at 70.
    EXPECT_EQ(topic->title, std::string(70, 'T'));
    ASSERT_EQ(topic->lines.size(), 127u);
    EXPECT_EQ(topic->lines.back(), "line 126");
}

class HelpFileLinesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process ID keeps test programs running at the same time out of each other's
        // directory.
        root =
            std::filesystem::temp_directory_path() / ("help_lines_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        dos::resetDos();
        ASSERT_EQ(dos::mountDrive('A', root.string()), 0);
        ASSERT_EQ(dos::setCurrentDrive(0), 0);
    }
    void TearDown() override {
        dos::resetDos();
        std::filesystem::remove_all(root);
    }
    std::vector<std::string> readAll(const std::string& bytes) {
        // Binary mode lets CR LF and 0x1A reach the disk unchanged. The temporary stream closes at
        // the end of the statement, so the bytes are written before openFile looks.
        std::ofstream(root / "T.HLP", std::ios::binary) << bytes;
        dos::DosFile* file = dos::openFile("A:\\T.HLP", "r");
        // ASSERT_NE cannot be used in a function that returns a value, hence the separate test of
        // file below.
        EXPECT_NE(file, nullptr);
        std::vector<std::string> lines;
        if (file) {
            LineSource next = fileLines(file);
            while (auto line = next()) {
                lines.push_back(*line);
            }
            dos::closeFile(file);
        }
        return lines;
    }
    std::filesystem::path root;
};

TEST_F(HelpFileLinesTest, TextModeLinesWithoutTheirNewline) {
    EXPECT_EQ(readAll(">>1\r\nTitle\r\n\r\ntext\r\n^\r\n"),
              (std::vector<std::string>{">>1", "Title", "", "text", "^"}));
    // A last line without its newline keeps every byte, and 0x1A ends the text.
    EXPECT_EQ(readAll("a\r\n^"), (std::vector<std::string>{"a", "^"}));
    // The literal is split because "c" is a hex digit and would otherwise become part of the \x1a
    // escape.
    EXPECT_EQ(readAll("a\r\nb\r\n\x1a"
                      "c\r\n"),
              (std::vector<std::string>{"a", "b"}));
}

// A help file far larger than the system's is read up to the bound only.
TEST_F(HelpFileLinesTest, LinesEndAtTheScanBound) {
    // "a" with CR LF takes 3 bytes, the filler the bound less 8, its CR LF 2 and "b" with CR LF 3:
    // the bound falls exactly after b's line, and "after" lies beyond it.
    const std::string filler(HELP_FILE_SCAN_MAX - 8, '\0');
    std::vector<std::string> lines = readAll("a\r\n" + filler + "\r\nb\r\n" + "after\r\n");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "a");
    EXPECT_EQ(lines.back(), "b");
}

TEST_F(HelpFileLinesTest, LongLinesComeInPiecesOf126Bytes) {
    // Only the first piece is checked; it is copied out before the returned vector goes away.
    const std::string lines = readAll(std::string(130, 'x') + "\r\n").front();
    EXPECT_EQ(lines.size(), 126u);
}

} // namespace
} // namespace orventa
