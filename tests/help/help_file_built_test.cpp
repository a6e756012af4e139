// The help files the build makes, the Japanese one and the English one:
// every topic the screens ask for is there, none is empty, and every line
// fits the help window.
#include "help/help_file.h"
#include "platform/codepage/codepage.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace orventa {
namespace {

// The window prints a line from column 6 and wraps within its row at column
// 76; its frame holds a title of 71 bytes.
constexpr std::size_t WINDOW_LINE_BYTES = 71;
constexpr int TOPIC_COUNT = 63;

LineSource builtFileLines(std::ifstream& in) {
    return [&in]() -> std::optional<std::string> {
        std::string line;
        if (!std::getline(in, line)) {
            return std::nullopt;
        }
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "not a CR LF line: " << line;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return line;
    };
}

bool fitsTheWindow(const std::string& sjis) {
    return sjis.size() <= WINDOW_LINE_BYTES && codepage::sjisToUtf8(sjis).has_value();
}

void checkHelpFile(const std::string& path) {
    SCOPED_TRACE(path);
    for (int topic = 0; topic < TOPIC_COUNT; ++topic) {
        SCOPED_TRACE(topic);
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const auto found = readTopic(builtFileLines(in), topic);
        ASSERT_TRUE(found);
        EXPECT_FALSE(found->title.empty());
        EXPECT_TRUE(fitsTheWindow(found->title)) << found->title;
        EXPECT_FALSE(found->lines.empty());
        EXPECT_LT(found->lines.size(), static_cast<std::size_t>(HELP_MAX_LINES));
        for (const std::string& line : found->lines) {
            EXPECT_TRUE(fitsTheWindow(line)) << line;
        }
    }
}

TEST(BuiltHelpFileTest, EveryTopicOfBothFilesIsThereAndFitsTheWindow) {
    const char* bin = std::getenv("ORVENTA_BIN");
    ASSERT_NE(bin, nullptr) << "ORVENTA_BIN names the directory of the built help files";
    for (const char* name : {HELP_FILE_NAME, HELP_FILE_NAME_ENGLISH}) {
        checkHelpFile(std::string(bin) + "/" + name);
    }
}

} // namespace
} // namespace orventa
