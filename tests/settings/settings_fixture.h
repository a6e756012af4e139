// The settings tests' common ground: a blank headless screen, the default
// options, and a help viewer that records each topic asked for together with
// the screen as it stood, which is how a test sees a page or dialog while it
// waits for a key.
#pragma once

#include "contract/exit_codes.h"
#include "screen/screen_fixture.h"
#include "settings/player_options.h"
#include "support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace orventa::test {

struct HelpRecord {
    std::vector<int> topics;
    std::vector<std::string> screens; // the dump when the topic was asked for
};
inline HelpRecord helpRecord;
inline int statusLineDraws = 0;

inline void recordHelp(int topic) {
    helpRecord.topics.push_back(topic);
    helpRecord.screens.push_back(pc98::dumpVram());
}

inline void countStatusLine() {
    ++statusLineDraws;
}

class SettingsTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        settingsState = SettingsState{};
        buildDefaultOptions();
        resetOptionsToDefaults();
        setHelpViewer(recordHelp);
        setStatusLineDrawer(countStatusLine);
        helpRecord = {};
        statusLineDraws = 0;
    }
    // The headless keyboard keeps what a test leaves for the next one: every
    // script must be used up, so that a key read now ends the process.
    void TearDown() override {
        EXPECT_EXIT(readKey(), testing::ExitedWithCode(exitValue(ExitCode::ScriptsUsedUp)), "")
            << "keys left over";
        setStatusLineDrawer(nullptr);
        ScreenTest::TearDown();
    }
    static PlayerOptions& live() { return settingsState.liveOptions; }
    // The last screen the help viewer saw: character rows y1..y2 with
    // trailing blanks cut, or their attribute bytes over columns x1..x2.
    static std::string seenRows(int y1, int y2) {
        std::string out;
        std::istringstream in(lastScreen());
        std::string line;
        for (int n = 1; std::getline(in, line) && n <= y2; ++n) {
            if (n >= y1) {
                out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
            }
        }
        return out;
    }
    static std::string seenAttrs(int x1, int x2, int y) {
        std::istringstream in(lastScreen());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            if (n == 26 + y) {
                return line.substr(static_cast<std::size_t>(x1 - 1) * 2,
                                   static_cast<std::size_t>(x2 - x1 + 1) * 2);
            }
        }
        return "";
    }
    static std::string lastScreen() {
        return helpRecord.screens.empty() ? std::string() : helpRecord.screens.back();
    }
    static std::vector<std::string> switches() {
        buildSwitchList();
        const SwitchList& list = settingsState.switchList;
        return {list.entries.begin(), list.entries.begin() + list.count};
    }
};

// The screen in the dump format as it stands when the keys run out while a
// key is awaited: the headless layer then dumps it and ends the process
// (ScriptsUsedUp), so this runs in a death test's child and leaves this
// process's keys alone.
inline std::string screenWhenKeysRunOut(const std::string& keys, void (*run)()) {
    // One file per test process: CTest runs them side by side.
    const std::string dumpPath =
        testing::TempDir() + "settings_wait_" + std::to_string(getpid()) + ".txt";
    std::remove(dumpPath.c_str());
    EXPECT_EXIT(
        {
            setenv("ORVENTA_DUMP", dumpPath.c_str(), 1);
            pc98::startHeadless(keys);
            run();
        },
        testing::ExitedWithCode(exitValue(ExitCode::ScriptsUsedUp)), "");
    std::ifstream in(dumpPath, std::ios::binary);
    std::string screen{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(dumpPath.c_str());
    return screen;
}

// n copies of a key name, for scripts.
inline std::string times(int n, const std::string& key) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += key + " ";
    }
    return out;
}

} // namespace orventa::test
