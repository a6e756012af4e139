// runMenu driven by scripted keys: wrapping of the bar, RETURN and ESC, HELP
// through the registered viewer, and the screen given back.
#include "contract/exit_codes.h"
#include "screen_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace orventa {
namespace {

// Top row of the window, which holds the title. The three items take rows 11 to 13 and the message
// row 14, hence MENU_TOP + 4 as the bottom.
constexpr int MENU_TOP = 10;

std::vector<int> helpTopics;

void recordHelp(int topic) {
    helpTopics.push_back(topic);
}

class MenuTest : public ScreenTest {
  protected:
    // The base runs first and removes any help viewer, so each test starts without one and must
    // set its own.
    void SetUp() override {
        ScreenTest::SetUp();
        helpTopics.clear();
    }
    DialogChoice runThreeItems(std::string_view keys) {
        pc98::startHeadless(keys);
        const std::string items[] = {"one", "two", "three"};
        return runMenu(MENU_TOP, MENU_TOP + 4, "Title", "Message", items, 22, 7);
    }
};

TEST_F(MenuTest, KeysChooseAnItemOrCancel) {
    // The bar starts on item 0 and wraps at both ends: four UPs go 0, 2, 1, 0, 2. In the long
    // script only DOWN moves it, so the result is 1.
    struct Case {
        const char* keys;
        DialogChoice result;
    } cases[] = {
        {"RETURN", 0},
        {"UP RETURN", 2},
        {"DOWN DOWN RETURN", 2},
        {"DOWN DOWN DOWN RETURN", 0},
        {"UP UP UP UP RETURN", 2},
        {"DOWN LEFT RIGHT SPACE a TAB RETURN", 1},
        {"ESC", std::nullopt},
        {"DOWN ESC", std::nullopt},
        {"UP ESC", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(runThreeItems(c.keys), c.result);
        EXPECT_EQ(textScreen.depth, 0);
    }
}

// The bar is seen while the menu waits for a key; the headless layer dumps the
// screen there once the script is used up.
TEST_F(MenuTest, BarMarksTheChosenItemWhileWaiting) {
    struct Case {
        const char* keys;
        int barRow;
    } cases[] = {{"", MENU_TOP + 1},
                 {"UP", MENU_TOP + 3},
                 {"UP DOWN", MENU_TOP + 1},
                 {"DOWN", MENU_TOP + 2}};
    const std::string dumpPath = testing::TempDir() + "menu_bar_dump.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // A dump left by the previous case could otherwise pass for this one's.
        std::remove(dumpPath.c_str());
        // Running out of keys ends the process, so the menu runs in a child; the environment
        // change stays there too.
        EXPECT_EXIT(
            {
                setenv("ORVENTA_DUMP", dumpPath.c_str(), 1);
                runThreeItems(c.keys);
            },
            testing::ExitedWithCode(exitValue(ExitCode::ScriptsUsedUp)), "");
        std::ifstream dump(dumpPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(dump, line);) {
            lines.push_back(line);
        }
        // 25 character rows, one line between, then 25 attribute rows.
        ASSERT_EQ(lines.size(), 51u);
        for (int y = MENU_TOP + 1; y <= MENU_TOP + 3; ++y) {
            SCOPED_TRACE(y);
            std::string want;
            for (int x = 16; x <= 65; ++x) {
                want += y == c.barRow ? "45" : "c1";
            }
            // Attributes of row y are at index 25 + y, so row 11 is at 36. Each column takes two
            // hex digits: column 16 starts at offset 30, and 50 columns make 100 digits.
            EXPECT_EQ(lines[static_cast<size_t>(25 + y)].substr(30, 100), want);
        }
    }
}

TEST_F(MenuTest, HelpOpensTheMenusTopicAndTheMenuGoesOn) {
    setHelpViewer(recordHelp);
    // Both HELPs report 7 although the bar moved between them: the topic belongs to the menu, not
    // to the item.
    EXPECT_EQ(runThreeItems("HELP DOWN HELP RETURN"), 1);
    EXPECT_EQ(helpTopics, (std::vector<int>{7, 7}));
}

TEST_F(MenuTest, HelpWithoutAViewerIsIgnored) {
    EXPECT_EQ(runThreeItems("HELP DOWN RETURN"), 1);
}

TEST_F(MenuTest, MenuWindowAndItems) {
    // The viewer is called while the menu is open, so it can check the window from inside.
    setHelpViewer([](int) {
        EXPECT_EQ(trimmedRows(MENU_TOP, MENU_TOP + 4), std::string(37, ' ') + "Title\n" +     //
                                                           std::string(21, ' ') + "one\n" +   //
                                                           std::string(21, ' ') + "two\n" +   //
                                                           std::string(21, ' ') + "three\n" + //
                                                           std::string(36, ' ') + "Message\n");
        // Columns 14 to 17, with the frame in column 15. Row 11 reads c1, not the bar's 45,
        // although item 0 is current: the bar is not shown during the viewer call.
        EXPECT_EQ(attrRows(14, 17, MENU_TOP, MENU_TOP + 4), "e1656565\n"
                                                            "e165c1c1\n"
                                                            "e165c1c1\n"
                                                            "e165c1c1\n"
                                                            "e1656565\n");
        // Counts the call, so the test fails if the checks above never ran.
        helpTopics.push_back(0);
    });
    const pc98::TextVram before = pc98::textVram();
    EXPECT_EQ(runThreeItems("HELP RETURN"), 0);
    EXPECT_EQ(helpTopics.size(), 1u);
    EXPECT_TRUE(sameVram(pc98::textVram(), before));
}

TEST_F(MenuTest, MenuThatCannotOpenCancels) {
    // With no keys scripted, waiting for one would end the process, so both calls must return
    // before reading the keyboard.
    pc98::startHeadless("");
    const std::string items[] = {"one"};
    EXPECT_EQ(runMenu(23, 25, "", "", items, 22, 7), std::nullopt);
    EXPECT_EQ(runMenu(10, 12, "", "", std::span<const std::string>(), 22, 7), std::nullopt);
    EXPECT_EQ(textScreen.depth, 0);
}

} // namespace
} // namespace orventa
