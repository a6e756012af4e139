// The small-terminal notice fits the terminal it is on, and the way to quit
// stays on it longest.
#include "platform/pc98/size_notice.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orventa::pc98 {
namespace {

struct NoticeCase {
    int columns;
    int rows;
    std::vector<std::string> lines;
};

// The longest wording that fits is used. At 70 x 20 the full text wraps into lines of 70 and 41
// characters, the first filling the width exactly. At 40 x 2 it would need more than two lines, so
// a shorter wording comes in, and at 12 x 1 even the shortest loses its end.
TEST(SizeNoticeTest, WordingAndWrapFitTheTerminal) {
    const NoticeCase cases[] = {
        {70,
         20,
         {"Orventa needs a terminal of 80 x 24 (this one is 70 x 20). Enlarge it,",
          "or press ESC until asked, then Y to quit."}},
        {30,
         5,
         {"Orventa needs a terminal of 80", "x 24 (this one is 30 x 5).",
          "Enlarge it, or press ESC until", "asked, then Y to quit."}},
        {40, 2, {"Needs 80 x 24 (this is 40 x 2). ESC", "until asked, then Y quits."}},
        {100, 1, {"Needs 80 x 24 (this is 100 x 1). ESC until asked, then Y quits."}},
        {20, 2, {"ESC until asked,", "then Y quits."}},
        {12, 1, {"ESC until"}},
        {4, 2, {"ESC", "unti"}},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        std::vector<std::string> lines = sizeNotice(c.columns, c.rows);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines) {
            // The notice is plain ASCII, so its bytes equal its columns.
            EXPECT_LE(line.size(), static_cast<size_t>(c.columns)) << line;
        }
    }
}

// At two columns "until" becomes un, ti and l, and the ninth row ends the text inside "then".
TEST(SizeNoticeTest, AWordWiderThanTheTerminalIsCut) {
    EXPECT_EQ(sizeNotice(2, 9),
              (std::vector<std::string>{"ES", "C", "un", "ti", "l", "as", "ke", "d,", "th"}));
}

} // namespace
} // namespace orventa::pc98
