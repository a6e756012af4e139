// The browse tests' common ground: fixture drives, a headless white screen
// with the list area as its base window, single-directory mode, and the
// screen as it stands when a dialog waits for a key the script no longer has.
#pragma once

#include "catalogue/catalogue_fixture.h"
#include "catalogue/song_table.h"
#include "contract/exit_codes.h"
#include "platform/pc98/pc98.h"
#include "screen/text_screen.h"
#include "settings/player_options.h"
#include "support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

namespace orventa::test {

inline std::string readHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BrowseTest : public ::testing::Test {
  protected:
    BrowseTest() {
        unsetenv("RUVEZEV");
        pc98::startHeadless("");
        buildDefaultOptions();
        resetOptionsToDefaults();
        settingsState.allDriveMode = 0;
        initScreen();
        clearWindow(ATTR_WHITE);
        setBaseWindow(1, 4, 80, 23, ATTR_WHITE);
        songTable.startDir = "A:\\";
        songTable.listDir = "A:\\";
    }
    ~BrowseTest() override {
        unsetenv("RUVEZEV");
        pc98::stopPlatform();
    }

    // Runs the body in a child process with the keys; when a dialog asks for
    // one more key, the child writes the screen and ends. Returns that
    // screen in the dump format (characters, a blank line, attributes).
    std::string screenWhenKeysRunOut(const std::string& keys, const std::function<void()>& body) {
        const std::string dumpPath = (std::filesystem::temp_directory_path() /
                                      ("orventa-browse-dump-" + std::to_string(getpid()) + ".txt"))
                                         .string();
        std::filesystem::remove(dumpPath);
        setenv("ORVENTA_DUMP", dumpPath.c_str(), 1);
        EXPECT_EXIT(
            {
                pc98::startHeadless(keys);
                body();
                std::exit(0);
            },
            ::testing::ExitedWithCode(exitValue(ExitCode::ScriptsUsedUp)), "");
        unsetenv("ORVENTA_DUMP");
        std::string dump = readHostFile(dumpPath);
        std::filesystem::remove(dumpPath);
        return dump;
    }

    FixtureDrives drives;
    std::filesystem::path a = drives.mount('A');
};

// Rows y1..y2 of a dump with their trailing blanks cut.
inline std::string trimmedRows(const std::string& dump, int y1, int y2) {
    std::string out;
    std::istringstream in(dumpRows(dump, y1, y2));
    for (std::string line; std::getline(in, line);) {
        out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    return out;
}

// The attribute bytes of columns x1..x2 on row y of a dump.
inline std::string attrsOf(const std::string& dump, int y, int x1, int x2) {
    return dumpRows(dump, y, y, true)
        .substr(static_cast<std::size_t>(x1 - 1) * 2, static_cast<std::size_t>(x2 - x1 + 1) * 2);
}

inline std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

} // namespace orventa::test
