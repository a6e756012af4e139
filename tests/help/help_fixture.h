// The help tests' common ground: drive A: on a fresh temporary directory, a
// headless screen cleared to white, and ways to look at the screen while the
// viewer is still waiting for a key.
#pragma once

#include "contract/exit_codes.h"
#include "platform/dos/dos.h"
#include "platform/pc98/pc98.h"
#include "screen/text_screen.h"
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace orventa {

class HelpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("help_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        dos::resetDos();
        ASSERT_EQ(dos::mountDrive('A', root.string()), 0);
        ASSERT_EQ(dos::setCurrentDrive(0), 0);
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        ::unsetenv("PATH");
        ASSERT_EQ(pc98::startHeadless(""), 0);
        pc98::hideFunctionKeyRow();
        initScreen();
        clearWindow(ATTR_WHITE);
    }
    void TearDown() override {
        ::setenv("PATH", savedPath.c_str(), 1);
        ::unsetenv("ORVENTA_DUMP");
        dos::resetDos();
        std::filesystem::remove_all(root);
    }

    // Writes a DOS text file (CR LF) under the drive's root.
    void writeHelp(const std::string& relative, const std::string& lfText) {
        std::string bytes;
        for (char c : lfText) {
            if (c == '\n') {
                bytes += '\r';
            }
            bytes += c;
        }
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }

    // The screen dump taken when the action waits for a key after the given
    // keys are used up (the headless backend then ends the process with ScriptsUsedUp).
    std::string screenWhileWaiting(const std::function<void()>& action, const std::string& keys) {
        const std::string dumpPath = (root / "dump.txt").string();
        ::setenv("ORVENTA_DUMP", dumpPath.c_str(), 1);
        EXPECT_EXIT(
            {
                pc98::startHeadless(keys);
                action();
                std::exit(0);
            },
            ::testing::ExitedWithCode(exitValue(ExitCode::ScriptsUsedUp)), "");
        std::ifstream in(dumpPath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path root;
    std::string savedPath;
};

using test::dumpRows;

} // namespace orventa
