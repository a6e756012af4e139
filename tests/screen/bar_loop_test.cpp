// runBarLoop driven by scripted keys: the moves with and without wrap at both
// ends, RETURN and ESC, HELP on the loop's topic, the caller's keys and the
// order in which the bar is painted.
#include "screen/bar_loop.h"
#include "screen_fixture.h"

#include <optional>
#include <vector>

namespace orventa {
namespace {

// Runs runBarLoop on key scripts given to pc98::startHeadless and checks the DialogChoice it
// returns: the chosen place, counted from 0, or nullopt when cancelled. The paint and otherKey
// callbacks and the help viewer write what they see into vectors, from which the tests read the
// order of events. This vector is shared by the tests, so the fixture empties it and installs the
// viewer before each one, and takes the viewer out afterwards.
std::vector<int> helpTopics;

// Returns at once without reading a key, so the key scripted after HELP goes to the bar loop.
void recordHelp(int topic) {
    helpTopics.push_back(topic);
}

class BarLoopTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        helpTopics.clear();
        setHelpViewer(recordHelp);
    }
    void TearDown() override { setHelpViewer(nullptr); }
};

TEST_F(BarLoopTest, MovesEndsAndTheKeysThatEndTheLoop) {
    constexpr BarMoves upDown = BarMoves::upDownWrapping;
    constexpr BarMoves leftRight = BarMoves::leftRightWrapping;
    constexpr BarMoves stopping = BarMoves::leftRightStopping;
    constexpr BarMoves callers = BarMoves::byCallerKeys;
    // With three places, a wrapping UP from 0 lands on 2, while arrows of the other axis change
    // nothing. The long stopping script goes 0, 1, 2, 2, 1; with wrapping it would end on 2.
    struct Case {
        BarMoves moves;
        int start;
        const char* keys;
        DialogChoice result;
    } cases[] = {
        {upDown, 0, "RETURN", 0},
        {upDown, 0, "UP RETURN", 2},
        {upDown, 2, "DOWN RETURN", 0},
        {upDown, 0, "DOWN DOWN RETURN", 2},
        {upDown, 1, "LEFT RIGHT RETURN", 1},
        {upDown, 1, "ESC", std::nullopt},
        {upDown, 0, "DOWN ESC", std::nullopt},
        {leftRight, 0, "LEFT RETURN", 2},
        {leftRight, 2, "RIGHT RETURN", 0},
        {leftRight, 1, "UP DOWN RETURN", 1},
        {leftRight, 0, "RIGHT ESC", std::nullopt},
        {stopping, 0, "LEFT RETURN", 0},
        {stopping, 2, "RIGHT RETURN", 2},
        {stopping, 0, "RIGHT RIGHT RIGHT LEFT RETURN", 1},
        {stopping, 1, "UP DOWN RETURN", 1},
        {callers, 1, "UP DOWN LEFT RIGHT RETURN", 1},
        {callers, 1, "ESC", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each script ends in RETURN or ESC, the keys that finish the loop, so no case reads past
        // its script.
        pc98::startHeadless(c.keys);
        // No otherKey is given, so in the byCallerKeys cases the arrows have no taker and the bar
        // stays on its start place.
        EXPECT_EQ(
            runBarLoop({.count = 3, .start = c.start, .moves = c.moves, .paint = [](int, bool) {}}),
            c.result);
    }
}

TEST_F(BarLoopTest, BarIsOnWhileAKeyIsReadAndOffBeforeTheKeyActs) {
    std::vector<std::pair<int, bool>> painted;
    std::vector<int> topicsAtPaint;
    pc98::startHeadless("DOWN HELP RETURN");
    const DialogChoice chosen =
        runBarLoop({.count = 3, .helpTopic = 14, .paint = [&](int place, bool on) {
                        painted.emplace_back(place, on);
                        // Notes how many topics had been opened at each paint, which places the
                        // help call among the paints.
                        topicsAtPaint.push_back(static_cast<int>(helpTopics.size()));
                    }});
    EXPECT_EQ(chosen, 1);
    // One on and off pair for each key read: place 0 for DOWN, then place 1 for HELP and again for
    // RETURN, which also turns the bar off before the loop returns.
    EXPECT_EQ(painted, (std::vector<std::pair<int, bool>>{
                           {0, true}, {0, false}, {1, true}, {1, false}, {1, true}, {1, false}}));
    // The help opens between the bar going off and coming back on.
    EXPECT_EQ(topicsAtPaint, (std::vector<int>{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(helpTopics, (std::vector<int>{14}));
}

TEST_F(BarLoopTest, CallersKeysGetWhatIsNoMoveAndPlaceTheBar) {
    std::vector<KeyCode> seen;
    std::vector<int> paintedOff;
    // SPACE goes to otherKey, which puts the bar on 1; UP moves it to 0; the letter sends it to 1
    // again; HELP leaves it there for RETURN.
    pc98::startHeadless("SPACE UP a HELP RETURN");
    const DialogChoice chosen = runBarLoop({.count = 3,
                                            .helpTopic = 5,
                                            .paint =
                                                [&](int place, bool on) {
                                                    if (!on) {
                                                        paintedOff.push_back(place);
                                                    }
                                                },
                                            .otherKey =
                                                [&](KeyCode key, int place) {
                                                    seen.push_back(key);
                                                    // The bar is off when the key acts.
                                                    EXPECT_EQ(paintedOff.back(), place);
                                                    // The returned value is the place the bar goes to
                                                    // next, which is why RETURN chooses 1 below.
                                                    return 1;
                                                }});
    EXPECT_EQ(chosen, 1);
    // Only SPACE and the letter arrive here, as the loop keeps UP, HELP and RETURN for itself. The
    // size is asserted first because both elements are indexed next.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], KEYCODE_SPACE);
    EXPECT_TRUE(isLetterKey(seen[1], 'A'));
    EXPECT_EQ(helpTopics, (std::vector<int>{5}));
}

TEST_F(BarLoopTest, NoPlacesIsCancelledWithoutReadingAKey) {
    // An empty script ends the process at the first key read.
    pc98::startHeadless("");
    bool painted = false;
    // With no places the result is the same nullopt as for ESC, and paint is not called, since
    // there is no place number to pass it.
    EXPECT_EQ(runBarLoop({.count = 0, .paint = [&](int, bool) { painted = true; }}), std::nullopt);
    EXPECT_FALSE(painted);
}

} // namespace
} // namespace orventa
