// The fixture folder, the song files in it, and the child process.
#include "e2e_harness.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace orventa::e2e {

std::string coreProgram() {
    const char* bin = std::getenv("ORVENTA_BIN");
    // Absolute, since the child changes to the fixture before it runs it.
    return fs::absolute(fs::path(bin != nullptr ? bin : ORVENTA_DEFAULT_BIN) / "orventa-core");
}

namespace {

constexpr unsigned RUN_SECONDS_LIMIT = 60;

// A file that cannot be opened gives an empty string, so run() can read the error file even if the
// child never made it.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines count from 1 and both ends are included. Lines past the end of the dump are left out
// without an error, so a short dump shows up as a difference in the caller's comparison.
std::string linesOf(const std::string& dump, int first, int last, const char* lineEnd) {
    std::istringstream in(dump);
    std::string line, out;
    for (int n = 1; std::getline(in, line) && n <= last; ++n) {
        if (n >= first) {
            out += line + lineEnd;
        }
    }
    return out;
}

// SMF lengths are stored high byte first: 6 becomes 00 00 00 06.
void bigEndian32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>(value >> shift & 0xFF));
    }
}

} // namespace

std::string charRows(const std::string& dump, int first, int last) {
    // The bar closes each row, so blanks at its end stay visible in the expected text.
    return linesOf(dump, first, last, "|\n");
}

std::string attrRows(const std::string& dump, int first, int last) {
    return linesOf(dump, first + 26, last + 26, "\n");
}

void E2eTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "orventa-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
}

void E2eTest::TearDown() {
    // With an error code remove_all does not throw, so a folder that cannot be deleted does not
    // fail the test.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void E2eTest::writeFile(const fs::path& relative, const std::string& bytes) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream out(root / relative, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good());
}

// Writes a format 0 file with one track, which holds just the track name and the end of track. The
// name's length is stored in one byte, so a title must stay below 128 bytes, where that form of
// length ends. "At the root" has 11 bytes, which makes a track of 4 + 11 + 4 = 19.
void E2eTest::writeSmf(const fs::path& relative, const std::string& title, int64_t unixTime) {
    // The explicit counts are needed because the bytes include zeros; without them the string
    // would end at the first one, here at once.
    std::string track = std::string("\x00\xFF\x03", 3) + static_cast<char>(title.size()) + title +
                        std::string("\x00\xFF\x2F\x00", 4);
    std::string smf = "MThd";
    bigEndian32(smf, 6);
    smf += std::string("\x00\x00\x00\x01\x00\x60", 6);
    smf += "MTrk";
    bigEndian32(smf, static_cast<uint32_t>(track.size()));
    smf += track;
    writeFile(relative, smf);
    // The time is set after the file is written, since writing would replace it with the current
    // time.
    utimbuf times{static_cast<time_t>(unixTime), static_cast<time_t>(unixTime)};
    ASSERT_EQ(utime((root / relative).c_str(), &times), 0);
}

// Runs the program once with a key script and collects its exit code, screen dump and error text.
// All strings and pointers for the child are prepared before the fork, leaving it little to do but
// redirect, change directory and execute.
RunResult E2eTest::run(const std::vector<std::string>& args, const std::string& keys,
                       const std::map<std::string, std::string>& env, const fs::path& workDir) {
    // The scratch folder lies beside root, not inside it, so the harness files do not appear on
    // drive A:.
    fs::path scratch = root.string() + ".run";
    fs::create_directories(scratch);
    fs::path keysFile = scratch / "keys";
    fs::path dumpFile = scratch / "dump";
    fs::path errFile = scratch / "stderr";
    fs::remove(dumpFile);
    std::ofstream(keysFile) << keys;

    std::map<std::string, std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::size_t eq = entry.find('=');
        vars[entry.substr(0, eq)] = eq == std::string::npos ? "" : entry.substr(eq + 1);
    }
    // Values from the machine running the tests would change where files go or how the program
    // starts, so they are removed unless the test passes its own.
    for (const char* unset : {"TMP", "TEMP", "RUVEZEV", "P_VER"}) {
        vars.erase(unset);
    }
    // File times are shown as local time; with UTC a song stamped at noon reads 12:00:00 on any
    // machine.
    vars["TZ"] = "UTC";
    vars["ORVENTA_SCREEN"] = "headless";
    vars["ORVENTA_KEYS"] = keysFile.string();
    vars["ORVENTA_DUMP"] = dumpFile.string();
    vars["ORVENTA_DRIVES"] = "A=" + root.string();
    // The test's own variables come last and replace the defaults above, such as ORVENTA_DRIVES
    // for two drives. An empty value removes the variable, so a test cannot pass one that is set
    // but empty.
    for (const auto& [name, value] : env) {
        if (value.empty()) {
            vars.erase(name);
        } else {
            vars[name] = value;
        }
    }
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : vars) {
        envStrings.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    // The pointers are taken only once the list is complete: adding a string could move the others
    // and leave earlier pointers dangling. The arguments below follow the same order.
    for (std::string& s : envStrings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::string program = coreProgram();
    std::vector<std::string> argStrings = {program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);

    fs::path dir = root / workDir;
    pid_t pid = fork();
    if (pid == 0) {
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int null = open("/dev/null", O_RDWR);
        // Codes 126 and 127 tell a failed set-up from a program that could not be executed. _exit
        // leaves out the exit handlers and stream buffers copied from the test process.
        if (err < 0 || null < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(dir.c_str()) != 0) {
            _exit(126);
        }
        // A hung run ends by the alarm's signal instead of holding up the suite.
        alarm(RUN_SECONDS_LIMIT);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    RunResult result;
    int status = 0;
    // If the fork failed or a signal ended the child, as the alarm does, exitCode keeps its
    // initial value.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    if (fs::exists(dumpFile)) {
        result.dump = readAll(dumpFile);
    }
    // Both results are read before the scratch folder is deleted.
    result.errorText = readAll(errFile);
    fs::remove_all(scratch);
    return result;
}

} // namespace orventa::e2e
