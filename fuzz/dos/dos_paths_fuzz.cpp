// Any bytes are DOS paths (one a line) on a small fixture drive: resolving,
// opening, finding and changing directory never crash, never reach a host
// path outside the drive's root, and never hand back a path or a current
// directory past the 79/64-byte limits.
#include "platform/dos/dos.h"
#include "platform/dos/short_names.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

namespace dos = orventa::dos;
namespace fs = std::filesystem;

constexpr std::size_t LINES_MAX = 8;

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

void makeFile(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "fixture";
}

// base/outside.txt beside base/drive, the root: a chain of directories that
// nearly fills 64 bytes, a long host name, a Japanese one, a dot-file.
const std::string& driveRoot() {
    // Never destroyed: the exit handler that removes it runs after static destructors.
    static const std::string& root = *new std::string([] {
        std::string base = (fs::temp_directory_path() / "orventa-paths-XXXXXX").string();
        check(mkdtemp(base.data()) != nullptr);
        std::atexit([] { fs::remove_all(fs::path(driveRoot()).parent_path()); });
        makeFile(fs::path(base) / "outside.txt");
        fs::path drive = fs::path(base) / "drive";
        makeFile(drive / "SONG.MID");
        makeFile(drive / "Long Name.mid");
        makeFile(drive / ".hidden");
        makeFile(drive / "MUSIC" / "\xe6\x9b\xb2.mid");
        makeFile(drive / "MUSIC" / "sub" / "a.rcp");
        fs::path deep = drive;
        for (char c = 'A'; c <= 'G'; ++c) {
            deep /= std::string(8, c);
        }
        makeFile(deep / "DEEP.MID");
        return drive.string();
    }());
    return root;
}

bool withinRoot(std::string_view hostPath) {
    const std::string& root = driveRoot();
    if (hostPath.substr(0, root.size()) != root) {
        return false;
    }
    std::string_view below = hostPath.substr(root.size());
    return (below.empty() || below.front() == '/') && below.find("/../") == std::string::npos &&
           below.find("/./") == std::string::npos && below != "/.." && below != "/." &&
           !below.ends_with("/..");
}

bool exists(const std::string& hostPath) {
    struct stat st;
    return lstat(hostPath.c_str(), &st) == 0;
}

void tryPath(const std::string& dosPath) {
    if (auto full = dos::fullPath(dosPath)) {
        check(full->size() <= dos::DOS_PATH_MAX);
    }
    auto hostPath = dos::hostPathOf(dosPath);
    if (hostPath) {
        check(withinRoot(*hostPath));
    }
    if (dos::DosFile* f = dos::openFile(dosPath, "rb")) {
        check(hostPath.has_value());
        char head[16];
        dos::readFile(head, sizeof head, f);
        check(dos::closeFile(f) == 0);
    }
    // A new file is made and removed again, so the fixture stays as it is.
    if (hostPath && !exists(*hostPath)) {
        if (dos::DosFile* f = dos::openFile(dosPath, "wb")) {
            check(dos::closeFile(f) == 0);
            check(exists(*hostPath));
            check(dos::deleteFile(dosPath) == 0);
            check(!exists(*hostPath));
        }
    }
    dos::FindData found;
    for (int rc = dos::findFirst(dosPath, 0x37, found); rc == 0; rc = dos::findNext(found)) {
        check(withinRoot(found.searchDir));
        check(found.name == "." || found.name == ".." || dos::isShortName(found.name));
    }
    if (dos::changeDirectory(dosPath) == 0) {
        auto cwd = dos::getCurrentDirectory(0);
        check(cwd.has_value() && cwd->size() <= 2 + dos::DOS_DIR_MAX);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = driveRoot();
    dos::resetDos();
    check(dos::mountDrive('A', root) == 0);
    check(dos::mountDrive('B', root + "/MUSIC") == 0);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Each line runs with the current directories the lines before it left.
    for (std::size_t start = 0, n = 0; start <= bytes.size() && n < LINES_MAX; ++n) {
        std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        tryPath(std::string(bytes.substr(start, end - start)));
        start = end + 1;
    }
    dos::resetDos();
    return 0;
}
