// A stand-in for orventa-core in launcher tests. Each run appends one line to
// FAKE_CORE_DIR/log (its arguments, the DOS start directory, TMP, whether a
// play file was waiting, the mode of the TMP directory, its key script and
// dump names), then acts as FAKE_CORE_DIR/run.N says (N counts the runs from
// 1): its first line is the exit code, the rest the play file to write;
// "signal" ends it by SIGTERM and "sleep" waits until it is killed.
#include "contract/exit_codes.h"
#include "contract/play_files.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    namespace dos = orventa::dos;
    const std::string dir = std::getenv("FAKE_CORE_DIR");
    std::string errorText;
    if (dos::startDos(errorText) != 0) {
        return orventa::exitValue(orventa::ExitCode::StartFailed);
    }
    std::optional<std::string> tmpVariable = dos::getEnv("TMP");
    std::optional<std::string> tempVariable = dos::getEnv("TEMP");
    std::string tmp =
        orventa::temporaryDirectory(tmpVariable, tempVariable)
            .value_or(orventa::codepage::withBackslash(dos::getCurrentDirectory().value_or("")));
    std::string playFile =
        orventa::playDirectory(tmpVariable, tempVariable, dos::getCurrentDirectory().value_or("")) +
        orventa::PLAY_FILE_NAME;
    dos::DosFile* waiting = dos::openFile(playFile, "r");
    if (waiting != nullptr) {
        dos::closeFile(waiting);
    }
    struct stat status {};
    std::string mode = "-";
    if (std::optional<std::string> host = dos::hostPathOf(tmp);
        host && stat(host->c_str(), &status) == 0) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%o", status.st_mode & 0777);
        mode = octal;
    }
    const char* keys = std::getenv("ORVENTA_KEYS");
    const char* dump = std::getenv("ORVENTA_DUMP");
    std::string args;
    for (int i = 1; i < argc; ++i) {
        args += (i > 1 ? " " : "") + std::string(argv[i]);
    }
    std::string log = readAll(dir + "/log");
    int run = 1;
    for (char c : log) {
        run += c == '\n';
    }
    std::ofstream(dir + "/log", std::ios::app)
        << "args=" << args << " cwd=" << dos::getCurrentDirectory().value_or("?") << " tmp=" << tmp
        << " waiting=" << (waiting != nullptr) << " mode=" << mode
        << " host=" << dos::hostPathOf(tmp).value_or("-") << " pid=" << getpid()
        << " keys=" << (keys ? oneLine(readAll(keys)) : "-") << " dump=" << (dump ? dump : "-")
        << "\n";

    std::istringstream script(readAll(dir + "/run." + std::to_string(run)));
    std::string line;
    if (!std::getline(script, line)) {
        return 0;
    }
    if (line.starts_with("sleep")) {
        for (;;) {
            pause();
        }
    }
    if (line.starts_with("signal")) {
        std::signal(SIGTERM, SIG_DFL);
        std::raise(SIGTERM);
    }
    int code = std::atoi(line.c_str());
    std::string content;
    while (std::getline(script, line)) {
        content += line + "\n";
    }
    if (!content.empty()) {
        dos::DosFile* file = dos::openFile(playFile, "w");
        dos::writeText(content, file);
        dos::closeFile(file);
    }
    return code;
}
