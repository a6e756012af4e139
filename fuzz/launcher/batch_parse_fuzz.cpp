// Batch files are outside text: any bytes must parse line by line, and running
// them on an empty drive with a player that plays a few songs and then none
// must end (the loop guard and the nesting limit see to that).
#include "launcher/batch_interpreter.h"
#include "launcher/play_list.h"
#include "platform/dos/dos.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class FuzzHost : public orventa::launcher::BatchHost {
  public:
    int runPlayer(std::string_view, const std::vector<std::string>&) override {
        return ++calls < 20 ? 0 : 1;
    }
    void echo(std::string_view) override {}
    void report(std::string_view) override {}
    int calls = 0;
};

// The drive's directory lives in a plain array, so that the exit handler
// that removes it never meets a destroyed string.
char driveRootPath[256];

const char* driveRoot() {
    if (driveRootPath[0] == '\0') {
        std::string pattern = (std::filesystem::temp_directory_path() / "batch-fuzz-XXXXXX");
        if (pattern.size() >= sizeof driveRootPath || mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        pattern.copy(driveRootPath, pattern.size());
        std::atexit([] { std::filesystem::remove_all(driveRootPath); });
    }
    return driveRootPath;
}

void checkStatement(const orventa::launcher::BatchStatement& statement) {
    using orventa::launcher::StatementKind;
    if ((statement.kind == StatementKind::IfErrorlevel) != (statement.then.size() == 1)) {
        std::abort();
    }
    for (const auto& inner : statement.then) {
        checkStatement(inner);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    for (const std::string& line : lines) {
        checkStatement(orventa::launcher::parseStatement(line));
    }
    orventa::dos::resetDos();
    orventa::dos::mountDrive('A', driveRoot());
    FuzzHost host;
    orventa::launcher::BatchInterpreter interpreter(host);
    interpreter.runLines(lines, "FUZZ.BAT");
    if (auto list = orventa::launcher::parsePlayList(lines)) {
        orventa::launcher::BatchInterpreter listInterpreter(host);
        orventa::launcher::playPlayList(*list, listInterpreter, host);
    }
    return 0;
}
