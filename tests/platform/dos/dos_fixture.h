// A temporary host directory mounted as drive A:, with helpers that make host
// files and directories in it; the layer is reset before and after each test.
#pragma once

#include "platform/dos/dos.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace orventa::dos::testing {

// Sets or unsets one environment variable for a scope.
class ScopedEnv {
  public:
    // Swaps the variable in for the life of the object; a null value removes it, so a test can
    // also run without a variable that the host has set.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive a change to the variable.
        old_ = had_ ? old : "";
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

  private:
    // Only the pointer is kept, so the name must outlive the object.
    const char* name_;
    // Tells a variable that was unset from one that was set but empty, so the destructor restores
    // the right one of the two.
    bool had_;
    std::string old_;
};

// Changes the host working directory for a scope.
class ScopedHostCwd {
  public:
    explicit ScopedHostCwd(const std::string& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ScopedHostCwd(const ScopedHostCwd&) = delete;
    ScopedHostCwd& operator=(const ScopedHostCwd&) = delete;
    ~ScopedHostCwd() { std::filesystem::current_path(old_); }

  private:
    std::filesystem::path old_;
};

class DosFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so it needs this writable
        // string.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orventa-dos-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Links in the temporary path are resolved here, so paths built by host() contain none
        // above the mount point.
        root = std::filesystem::canonical(pattern).string();
        resetDos();
        ASSERT_EQ(mountDrive('A', root), 0);
    }
    void TearDown() override {
        // The layer is reset first, so that no drive is mounted on the tree while it is deleted.
        resetDos();
        std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(root);
    }

    std::string host(const std::string& relative) const { return root + "/" + relative; }

    void makeFile(const std::string& relative, const std::string& content = "") const {
        std::filesystem::create_directories(std::filesystem::path(host(relative)).parent_path());
        std::ofstream out(host(relative), std::ios::binary);
        out << content;
        ASSERT_TRUE(out.good()) << relative;
    }
    void makeDir(const std::string& relative) const {
        std::filesystem::create_directories(host(relative));
    }
    // A file that cannot be opened reads as "", the same as an empty one; hostExists tells them
    // apart.
    std::string readHost(const std::string& relative) const {
        std::ifstream in(host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool hostExists(const std::string& relative) const {
        return std::filesystem::exists(host(relative));
    }

    std::string root;
};

} // namespace orventa::dos::testing
