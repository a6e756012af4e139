// Runs orventa-core headless in a fixture folder the test makes: the folder
// is drive A:, keys come from a script, and the run gives back its exit code,
// its screen dump and what it wrote on stderr.
#pragma once

#include "contract/exit_codes.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace orventa::e2e {

namespace fs = std::filesystem;

// The code of a run whose key script was used up, and a fixed time stamp
// (1995/03/01 12:00:00 UTC) for the fixtures' songs.
constexpr int SCRIPT_USED_UP = exitValue(ExitCode::ScriptsUsedUp);
constexpr int64_t NOON_1995_03_01 = 794059200;

// The orventa-core under test: ORVENTA_BIN's, else the build tree's.
std::string coreProgram();

struct RunResult {
    int exitCode = -1; // -1 when a signal ended it (a run is stopped after 60 s)
    std::string dump;  // empty when none was written
    std::string errorText;
};

// The dump's character rows first..last (1-based screen rows), each ending
// in "|\n" so that trailing blanks show; attrRows gives the attribute rows,
// each ending in "\n".
std::string charRows(const std::string& dump, int first, int last);
std::string attrRows(const std::string& dump, int first, int last);

class E2eTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A Standard MIDI file whose first track names the title; its time
    // stamp is unixTime.
    void writeSmf(const fs::path& relative, const std::string& title, int64_t unixTime);
    void writeFile(const fs::path& relative, const std::string& bytes);

    // Runs the program in workDir (relative to the fixture) with the
    // arguments and keys. env adds or replaces variables (an empty value
    // removes one); ORVENTA_DRIVES defaults to A=<fixture>.
    RunResult run(const std::vector<std::string>& args, const std::string& keys,
                  const std::map<std::string, std::string>& env = {},
                  const fs::path& workDir = ".");

    fs::path root;
};

} // namespace orventa::e2e
