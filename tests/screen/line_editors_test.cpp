// The number and string editors driven by scripted keys.
#include "screen_fixture.h"

#include <utility>

namespace orventa {
namespace {

std::vector<int> helpTopics;

void recordTopic(int topic) {
    helpTopics.push_back(topic);
}

// A viewer that opens and closes a window as the real one does, which leaves
// the window's own attribute current.
void helpInAWindow(int topic) {
    helpTopics.push_back(topic);
    openWindow(4, 4, 77, 8, FRAME_BAR, ATTR_CYAN_REV, ATTR_GREEN, ATTR_CYAN_REV, ATTR_CYAN_REV, "",
               "");
    closeWindow();
}

class LineEditorsTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        helpTopics.clear();
    }
    std::string fieldText(int x, int y, int width) {
        std::string text;
        for (int i = 0; i < width; ++i) {
            text += static_cast<char>(charAt(x + i, y));
        }
        return text;
    }
};

TEST_F(LineEditorsTest, EditNumber) {
    struct Case {
        const char* keys;
        int value;
        int endChar; // the character byte of the key that ended the input
        int endKey;  // or the whole KeyCode, when it has no character
        const char* field;
    } cases[] = {
        {"1 2 3 4", 1234, '4', 0, "1234"}, // a full field ends by itself
        {"7 RETURN", 7, 0, KEYCODE_RETURN, "   7"},
        {"RETURN", 55, 0, KEYCODE_RETURN, "  55"},
        {"1 2 ESC", 12, 0, KEYCODE_ESC, "  12"}, // stored, the caller sees ESC
        {"a - 5 UP", 5, 0, KEYCODE_UP, "   5"},
        {"HELP", 55, 0, KEYCODE_HELP, "  55"}, // topic 0: HELP ends the input
        {"0 0 9 TAB", 9, 0, KEYCODE_TAB, "   9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        pc98::startHeadless(c.keys);
        int value = 55;
        const KeyCode key = editNumber(value, 4, 10, 5, 0);
        EXPECT_EQ(value, c.value);
        if (c.endKey != 0) {
            EXPECT_EQ(key, c.endKey);
        } else {
            EXPECT_EQ(key & 0xFF, c.endChar);
        }
        EXPECT_EQ(fieldText(10, 5, 4), c.field);
        EXPECT_EQ(attrAt(10, 5), ATTR_RED_REV);
        EXPECT_EQ(textScreen.attr, ATTR_RED);
    }
}

TEST_F(LineEditorsTest, EditSignedNumber) {
    struct Case {
        const char* keys;
        int value;
        const char* field;
    } cases[] = {
        {"- 1 2", -12, "-12"}, // two digits fill a field of three
        {"5 RETURN", 5, "  5"},
        {"- RETURN", -3, " -3"},
        {"1 - 2", -12, "-12"}, // the sign shows with the next digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        pc98::startHeadless(c.keys);
        int value = -3;
        editSignedNumber(value, 3, 10, 5, 0);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(fieldText(10, 5, 3), c.field);
    }
}

TEST_F(LineEditorsTest, NumberHelpOpensTheTopicAndTheInputGoesOn) {
    setHelpViewer(helpInAWindow);
    pc98::startHeadless("HELP 3 RETURN");
    int value = 0;
    EXPECT_EQ(editNumber(value, 2, 10, 5, 19), KEYCODE_RETURN);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(helpTopics, std::vector<int>{19});
    // The digit typed after help is still drawn in the field's colour.
    EXPECT_EQ(attrAt(11, 5), ATTR_RED_REV);
}

TEST_F(LineEditorsTest, EditStringTakesNoHalfCharacterAtTheEnd) {
    for (int x = 1; x <= 80; ++x) {
        charAt(x, 20) = '.';
    }
    pc98::startHeadless("=abcdefghijklmnopqrs \xE3\x81\x82 t u BS v w RETURN");
    std::string text = "old";
    EXPECT_EQ(editString(text, 20, 5, 20, -1), EDIT_ENTERED);
    EXPECT_EQ(text, "abcdefghijklmnopqrsv");
    EXPECT_EQ(screenRows(20, 20), padRow("....abcdefghijklmnopqrsv" + std::string(56, '.')));
}

TEST_F(LineEditorsTest, EditStringBackspaceRemovesWholeCharacters) {
    struct Case {
        const char* keys;
        std::string text;
        const char* row;
    } cases[] = {
        {"ab \xE3\x81\x82 BS RETURN", "ab", "....ab  ...."},
        {"\xE3\x81\x82 c BS BS RETURN", "", "....   ....."},
        {"BS a RETURN", "a", "....a......."},
        {"abc BS d RETURN", "abd", "....abd....."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        for (int x = 1; x <= 80; ++x) {
            charAt(x, 20) = '.';
        }
        pc98::startHeadless(c.keys);
        std::string text = "old";
        EXPECT_EQ(editString(text, 20, 5, 20, -1), EDIT_ENTERED);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(screenRows(20, 20).substr(0, 12), c.row);
    }
}

TEST_F(LineEditorsTest, EditStringKeepsTwoByteText) {
    pc98::startHeadless("\xE6\x9B\xB2 A RETURN");
    std::string text;
    EXPECT_EQ(editString(text, 20, 5, 20, -1), EDIT_ENTERED);
    EXPECT_EQ(text, "\x8B\xC8"
                    "A");
}

TEST_F(LineEditorsTest, EditStringEscapeLeavesTheDestination) {
    pc98::startHeadless("abc ESC");
    std::string text = "old";
    EXPECT_EQ(editString(text, 20, 5, 20, -1), EDIT_CANCELLED);
    EXPECT_EQ(text, "old");
}

TEST_F(LineEditorsTest, EditStringHelpUnlessTheTopicIsMinusOne) {
    setHelpViewer(recordTopic);
    struct Case {
        int topic;
        std::vector<int> opened;
    } cases[] = {{18, {18}}, {0, {0}}, {-1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        helpTopics.clear();
        pc98::startHeadless("a HELP b RETURN");
        std::string text;
        EXPECT_EQ(editString(text, 20, 5, 20, c.topic), EDIT_ENTERED);
        EXPECT_EQ(text, "ab");
        EXPECT_EQ(helpTopics, c.opened);
    }
}

// Each viewer call notes where the cursor stands when help is asked for; a
// second HELP in a row finds it where the first one left it.
std::vector<std::pair<int, int>> cursorsAtHelp;

void printingHelpInAWindow(int) {
    cursorsAtHelp.emplace_back(textScreen.cursorX, textScreen.cursorY);
    openWindow(4, 4, 77, 8, FRAME_BAR, ATTR_CYAN_REV, ATTR_GREEN, ATTR_CYAN_REV, ATTR_CYAN_REV, "",
               "");
    printAt(6, 6, "help text");
    closeWindow();
}

TEST_F(LineEditorsTest, EditStringCursorStaysInTheFieldAcrossHelp) {
    setHelpViewer(printingHelpInAWindow);
    cursorsAtHelp.clear();
    pc98::startHeadless("a HELP HELP b RETURN");
    std::string text;
    EXPECT_EQ(editString(text, 20, 5, 20, 18), EDIT_ENTERED);
    EXPECT_EQ(text, "ab");
    const std::vector<std::pair<int, int>> field = {{6, 20}, {6, 20}};
    EXPECT_EQ(cursorsAtHelp, field);
}

} // namespace
} // namespace orventa
