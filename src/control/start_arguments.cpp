// The decisions of start-up that depend only on the argument vector, the
// environment values and the working directory: which kind of run this is,
// the player version, where the cache is tested, the drive mode, and the two
// start directories.
#include "control/startup.h"
#include "platform/codepage/sjis_text.h"

namespace orventa {

namespace {

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (codepage::upperAscii(text[i]) != word[i]) {
            return false;
        }
    }
    return true;
}

bool isDriveOnly(std::string_view dosDir) {
    return dosDir.size() == 2 && dosDir[1] == ':';
}

} // namespace

std::string startArgumentOf(int argc, const char* const* argv) {
    if (argc != 2 || argv[1] == nullptr) {
        return {};
    }
    return std::string(std::string_view(argv[1]).substr(0, START_ARGUMENT_CHARS));
}

StartMode startModeOf(std::string_view startArgument) {
    if (startArgument.empty()) {
        return StartMode::Fresh;
    }
    if (startArgument[0] == '3') {
        return StartMode::Shuffle;
    }
    if (equalsIgnoringCase(startArgument, "ALL")) {
        return StartMode::AllDrives;
    }
    if (equalsIgnoringCase(startArgument, "CUR")) {
        return StartMode::CurrentDir;
    }
    return StartMode::Restore;
}

uint16_t playerVersionOf(const std::optional<std::string>& pVer) {
    return pVer && equalsIgnoringCase(*pVer, "V4") ? 1 : 0;
}

std::string cacheTestPath(std::string_view ruvezevDir) {
    return ruvezevDir.empty() ? std::string("ORVETMP1.DTA")
                              : codepage::joinPath(ruvezevDir, "ORVETMP1.DTA");
}

uint16_t allDriveModeFor(StartMode mode, uint16_t cacheFound) {
    switch (mode) {
    case StartMode::AllDrives:
        return 1;
    case StartMode::CurrentDir:
        return 0;
    default:
        return cacheFound;
    }
}

StartDirs startDirsOf(std::string_view dosWorkingDir) {
    StartDirs dirs;
    dirs.listDir = std::string(dosWorkingDir);
    // A root reported as the bare drive is still the root.
    if (isDriveOnly(dirs.listDir)) {
        dirs.listDir.push_back('\\');
    }
    dirs.startDir = codepage::withBackslash(dirs.listDir);
    return dirs;
}

} // namespace orventa
