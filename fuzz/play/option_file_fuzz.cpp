// Option files lie beside the songs, where anyone may have written them:
// whatever a file holds, the switches read from it fit the switch list and
// are at most 19 bytes, and the command line made of them stays one command:
// no byte below 0x20 or quote or redirection byte (none is ever a trail
// byte), and only whole characters.
#include "platform/dos/dos.h"
#include "play/batch_lines.h"
#include "play/switch_source.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& optionDrive() {
    // Never destroyed: the atexit clean-up runs after static destructors.
    static const std::filesystem::path& root = *new std::filesystem::path([] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orventa-opt-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        std::atexit([] { std::filesystem::remove_all(optionDrive()); });
        return pattern;
    }());
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orventa::dos::resetDos();
    orventa::dos::mountDrive('A', optionDrive().string());
    std::ofstream(optionDrive() / "SONG.OPT", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    orventa::dos::DosFile* file = orventa::dos::openFile("A:\\SONG.OPT", "r");
    if (file == nullptr) {
        std::abort();
    }
    orventa::SwitchList switches;
    orventa::readOptionFile(file, switches);
    orventa::dos::closeFile(file);
    if (switches.count < 0 || switches.count > orventa::SWITCH_LIST_CAPACITY) {
        std::abort();
    }
    for (int i = 0; i < switches.count; ++i) {
        const std::string& entry = switches.entries[static_cast<std::size_t>(i)];
        if (entry.size() > orventa::OPTION_LINE_MAX || entry == "END") {
            std::abort();
        }
    }
    const std::string line =
        orventa::batchText(orventa::songCommand({"A:", "\\", "SONG", ".MID"}, switches));
    if (line.find_first_of(std::string("<>\"\r\n\x1A", 7)) != std::string::npos ||
        !orventa::isSafeSwitch(line)) {
        std::abort();
    }
    return 0;
}
