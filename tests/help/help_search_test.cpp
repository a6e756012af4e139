// Where the help file is found: the current directory, then PATH, then the
// start directory handed in at start-up.
#include "help/help_file.h"
#include "help_fixture.h"

namespace orventa {
namespace {

std::optional<std::string> titleOfFoundFile(std::string_view startDir) {
    dos::DosFile* file = openHelpFile(startDir);
    if (!file) {
        return std::nullopt;
    }
    auto topic = readTopic(fileLines(file), 1);
    dos::closeFile(file);
    return topic ? std::optional(topic->title) : std::nullopt;
}

TEST_F(HelpTest, CurrentDirectoryThenPathThenStartDirectory) {
    struct Case {
        bool inCurrent, inPath, inStart;
        const char* startDir; // the case's own START directory
        const char* found;    // nullptr: no file opens
    } cases[] = {
        {true, true, true, "START", "CUR"},      {false, true, true, "START", "PATH"},
        {false, false, true, "START", "START"},  {false, false, true, "START\\", "START"},
        {false, false, false, "START", nullptr}, {false, false, false, "", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Fresh directories for every case, so that no listing is reused.
        const std::string tag = std::to_string(n++);
        for (auto [present, where] : {std::pair{c.inCurrent, "CUR"}, std::pair{c.inPath, "PATH"},
                                      std::pair{c.inStart, "START"}}) {
            std::filesystem::create_directories(root / (where + tag));
            if (present) {
                writeHelp(where + tag + "/ORVE320.HLP", std::string(">>1\n") + where + "\nx\n^\n");
            }
        }
        std::filesystem::create_directories(root / ("EMPTY" + tag));
        ASSERT_EQ(dos::changeDirectory("A:\\CUR" + tag), 0);
        const std::string pathValue =
            (root / ("EMPTY" + tag)).string() + ":" + (root / ("PATH" + tag)).string();
        ::setenv("PATH", pathValue.c_str(), 1);
        const std::string startDir =
            *c.startDir ? "A:\\" + std::string(c.startDir).insert(5, tag) : std::string();
        const auto found = titleOfFoundFile(startDir);
        if (c.found) {
            EXPECT_EQ(found, c.found);
        } else {
            EXPECT_EQ(found, std::nullopt);
        }
    }
}

// ORVENTA_HELP_LANG=en takes the English file wherever it is found before
// the Japanese one; without it, or without that file, the Japanese one.
TEST_F(HelpTest, EnglishFileWhenAskedForElseTheJapaneseOne) {
    std::filesystem::create_directories(root / "START");
    writeHelp("ORVE320.HLP", ">>1\nJA\nx\n^\n");
    const struct {
        const char* lang; // nullptr: unset
        bool english;     // ORVE320E.HLP in startDir
        const char* found;
    } cases[] = {
        {"en", true, "EN"},    {"EN_GB.UTF-8", true, "EN"}, {"en", false, "JA"},
        {nullptr, true, "JA"}, {"ja", true, "JA"},          {"english", true, "JA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang ? c.lang : "unset") + (c.english ? " with" : " without"));
        std::filesystem::remove(root / "START" / "ORVE320E.HLP");
        if (c.english) {
            writeHelp("START/ORVE320E.HLP", ">>1\nEN\nx\n^\n");
        }
        if (c.lang) {
            ::setenv("ORVENTA_HELP_LANG", c.lang, 1);
        } else {
            ::unsetenv("ORVENTA_HELP_LANG");
        }
        EXPECT_EQ(titleOfFoundFile("A:\\START"), c.found);
    }
    ::unsetenv("ORVENTA_HELP_LANG");
}

// The build puts the help file beside the program, on no drive, and the
// PATH leads there.
TEST_F(HelpTest, FoundInAPathDirectoryOnNoDrive) {
    const std::filesystem::path bin = root.string() + "-bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "ORVE320.HLP", std::ios::binary) << ">>1\r\nBIN\r\nx\r\n^\r\n";
    ::setenv("PATH", ("/nowhere:" + bin.string()).c_str(), 1);
    EXPECT_EQ(titleOfFoundFile(""), "BIN");
    std::filesystem::remove_all(bin);
}

} // namespace
} // namespace orventa
