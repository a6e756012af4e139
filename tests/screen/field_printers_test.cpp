// printAt, printPadded, printSkipping and the busy message window.
#include "screen_fixture.h"

namespace orventa {
namespace {

using FieldPrintersTest = ScreenTest;

// The x cells show how far each call writes. "abc" in a field of 16 covers columns 2-17, leaving
// 13 of them; "abcdefgh" in a field of 4 still prints whole, over columns 2-9, leaving 21.
TEST_F(FieldPrintersTest, PrintPaddedFillsTheFieldAndNeverCuts) {
    for (int x = 1; x <= 30; ++x) {
        charAt(x, 3) = 'x';
        charAt(x, 4) = 'x';
    }
    printPadded(2, 3, "abc", 16);
    EXPECT_EQ(screenRows(3, 3), padRow("xabc             " + std::string(13, 'x')));
    printPadded(2, 4, "abcdefgh", 4);
    EXPECT_EQ(screenRows(4, 4), padRow("xabcdefgh" + std::string(21, 'x')));
}

// The dropped part has no fixed length: with its blanks it is 5 characters for item 0, 7 for item
// 4, 9 for item 22 and 3 for item 26.
TEST_F(FieldPrintersTest, PrintSkippingDropsTheSwitchPrefix) {
    struct Case {
        int item;
        const char* text;
        const char* shown;
    } cases[] = {
        {0, "/I0  MPU-401", "MPU-401"}, {4, "/K+00  Key", "Key"}, {22, "/XX12345 Long", "Long"},
        {26, "/Z Last", "Last"},        {1, "/ab", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        clearRect(1, 1, 80, 25, ATTR_WHITE);
        printSkipping(1, 1, c.text, c.item);
        EXPECT_EQ(screenRows(1, 1), padRow(c.shown));
    }
}

TEST_F(FieldPrintersTest, BusyMessageIsCentredInARedBar) {
    const std::string text = codepage::sjis("　ソート中！！　");
    ASSERT_EQ(text.size(), 16u);
    ASSERT_EQ(showBusyMessage(text), 0);
    // The first window opened sits at index 1, matching a depth of 1.
    const TextWindow& w = textScreen.windows[1];
    EXPECT_EQ(textScreen.depth, 1);
    EXPECT_EQ(w.left, 31);
    EXPECT_EQ(w.right, 50);
    EXPECT_EQ(w.top, 11);
    EXPECT_EQ(trimmedRows(10, 12), "\n" + std::string(31, ' ') + "　ソート中！！　\n\n");
    // Two hex digits a column from column 29: the frame (45) stands on 30 and 51, around the
    // window's own 31-50 (c7).
    EXPECT_EQ(attrRows(29, 52, 10, 12), "e145454545454545454545454545454545454545454545e1\n"
                                        "e145c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c745e1\n"
                                        "e145454545454545454545454545454545454545454545e1\n");
    // showBusyMessage leaves its window open, so closing it falls to the caller.
    closeWindow();
}

} // namespace
} // namespace orventa
