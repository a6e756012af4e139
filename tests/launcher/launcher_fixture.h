// The launcher run as a process in a fixture folder: drive A: is
// root/drive, the program directory root/bin holds a copy of the launcher
// beside a core (the fake core of these tests, or the real one), and each
// run's output, exit code and logs are read back.
#pragma once

#include "contract/exit_codes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace orventa::launcher::testing {

namespace fs = std::filesystem;

inline const char* const PLAY_LIST = "NOREPMODE\nNORANDMODE\n"
                                     "DR:A:\\MUSIC\\\npeluxv4.exe /E ONE.MID\n"
                                     "DR:A:\\MUSIC\\\npeluxv4.exe /E /KT2 TWO.MID\n"
                                     "DR:A:\\MUSIC\nEND:\n";
inline const char* const RANDOM_LIST = "NOREPMODE\nRANDOMMODE\n"
                                       "DR:A:\\MUSIC\\\npeluxv4.exe /E ONE.MID\n"
                                       "DR:A:\\MUSIC\\\npeluxv4.exe /E /KT2 TWO.MID\n"
                                       "DR:A:\\MUSIC\nEND:\n";
inline const char* const SHUFFLED_LIST = "NOREPMODE\nRANDOMMODE\n"
                                         "DR:A:\\MUSIC\\\npeluxv4.exe /E /KT2 TWO.MID\n"
                                         "DR:A:\\MUSIC\\\npeluxv4.exe /E ONE.MID\n"
                                         "DR:A:\\MUSIC\nEND:\n";
inline const char* const LOOPING_BATCH = "ECHO OFF\n:TTLAutoplay Bat File.\nA:\ncd A:\\MUSIC\n"
                                         "peluxv3.exe /E ONE.MID\nif ERRORLEVEL 2 goto FINISH\n"
                                         ":FINISH\nA:\ncd A:\\TOOLS\norventa.exe CUR\n";

// A fake core's run that ends with code, its first line.
inline std::string endsWith(ExitCode code) {
    return std::to_string(exitValue(code));
}

// The elapsed seconds the player's screen shows in a captured pane, -1 when
// it shows none.
inline int elapsedShownIn(const std::string& pane) {
    const std::string label = "演奏時間：";
    std::size_t at = pane.find(label);
    if (at == std::string::npos) {
        return -1;
    }
    at += label.size();
    return std::stoi(pane.substr(at, 2)) * 60 + std::stoi(pane.substr(at + 3, 2));
}

struct LauncherRun {
    int exitCode = -1;
    std::string output; // stdout and stderr
};

inline std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The value of one field ("args=") of each line of the fake core's log.
inline std::vector<std::string> fieldOf(const std::vector<std::string>& log,
                                        const std::string& field) {
    std::vector<std::string> values;
    for (const std::string& line : log) {
        std::size_t at = line.find(" " + field + "=");
        std::size_t start = line.starts_with(field + "=") ? field.size() + 1
                            : at == std::string::npos     ? line.size()
                                                          : at + field.size() + 2;
        std::size_t end = line.find(" ", start);
        // args= may hold blanks: it runs up to " cwd=".
        if (field == "args") {
            end = line.find(" cwd=");
        }
        values.push_back(line.substr(start, end - start));
    }
    return values;
}

class LauncherFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orventa-launcher-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = fs::canonical(pattern);
        for (const char* dir : {"bin", "drive/MUSIC", "drive/TOOLS", "core"}) {
            fs::create_directories(root / dir);
        }
        // The launcher finds the core beside its own executable.
        fs::copy_file(fs::path(ORVENTA_LAUNCHER), root / "bin/orventa");
        fs::copy_file(fs::path(realCore() ? REAL_CORE : FAKE_CORE), root / "bin/orventa-core");
        fs::permissions(root / "bin/orventa", fs::perms::owner_all, fs::perm_options::add);
    }
    void TearDown() override { fs::remove_all(root); }

    // Whether root/bin gets the real orventa-core instead of the fake one.
    virtual bool realCore() const { return false; }

    void setRuns(const std::vector<std::string>& runs) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            std::ofstream(root / "core" / ("run." + std::to_string(i + 1))) << runs[i];
        }
    }

    LauncherRun run(const std::string& args = "", const std::string& env = "") {
        std::string command = "cd " + (root / "drive").string() + " && env -u TMP -u TEMP" +
                              " ORVENTA_DRIVES=A=" + (root / "drive").string() +
                              " FAKE_CORE_DIR=" + (root / "core").string() +
                              " ORVENTA_AUDIO=none ORVENTA_SCREEN=headless" +
                              " ORVENTA_PLAYER_LOG=" + (root / "player.log").string() + " " + env +
                              " " + (root / "bin/orventa").string() + " " + args + " 2>&1";
        LauncherRun result;
        std::FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            result.output.append(buffer, n);
        }
        int status = pclose(pipe);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    std::vector<std::string> coreLog() const { return linesOf(readAll(root / "core/log")); }
    std::vector<std::string> playerLog() const { return linesOf(readAll(root / "player.log")); }

    fs::path root;
};

} // namespace orventa::launcher::testing
