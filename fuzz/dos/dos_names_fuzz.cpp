// Any bytes are host file names ('/' separates them, as no host name holds
// one): the names a directory of them gets must be valid 8.3 names in upper
// case, unique, drawable (no two-byte character the PC-9801 has no glyph
// for), the same on every listing, in host name order, and each must open. Checked on the name list
// alone and on real files in a drive.
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"
#include "platform/dos/short_names.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace dos = orventa::dos;

constexpr std::size_t NAMES_MAX = 24;
constexpr std::size_t HOST_NAME_MAX_BYTES = 255;

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

std::vector<std::string> hostNamesOf(std::string_view bytes) {
    std::set<std::string> names;
    for (std::size_t start = 0; start <= bytes.size() && names.size() < NAMES_MAX;) {
        std::size_t end = std::min(bytes.find('/', start), bytes.size());
        std::string name(bytes.substr(start, end - start));
        start = end + 1;
        if (!name.empty() && name != "." && name != ".." && name.find('\0') == std::string::npos &&
            name.size() <= HOST_NAME_MAX_BYTES) {
            names.insert(std::move(name));
        }
    }
    // Directory order is host name order.
    return {names.begin(), names.end()};
}

void checkNames(const std::vector<std::string>& hostNames,
                const std::vector<std::string>& dosNames) {
    check(dosNames.size() == hostNames.size());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < dosNames.size(); ++i) {
        // The one-pass ASCII check agrees with the general one where it decides.
        std::string upper;
        if (dos::upperAsciiShortName(hostNames[i], upper)) {
            check(dos::isShortName(hostNames[i]) && upper == dos::upperSjis(hostNames[i]));
        }
        const std::string& name = dosNames[i];
        check(dos::isShortName(name) && dos::upperSjis(name) == name);
        check(seen.insert(name).second);
        for (std::size_t k = 0; k < name.size(); ++k) {
            if (orventa::codepage::PRINTER_LEAD_BYTES.contains(name[k])) {
                check(orventa::codepage::JIS_LEAD_BYTES.contains(name[k]));
                ++k;
            }
        }
        // A host name already valid 8.3 in upper case is never given another.
        if (dos::isShortName(hostNames[i]) && dos::upperSjis(hostNames[i]) == hostNames[i] &&
            std::all_of(hostNames[i].begin(), hostNames[i].end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            check(name == hostNames[i]);
        }
    }
}

const std::string& driveRoot() {
    // Never destroyed: the exit handler that removes it runs after static destructors.
    static const std::string& root = *new std::string([] {
        std::string dir =
            (std::filesystem::temp_directory_path() / "orventa-names-XXXXXX").string();
        check(mkdtemp(dir.data()) != nullptr);
        std::atexit([] { std::filesystem::remove_all(driveRoot()); });
        return dir;
    }());
    return root;
}

std::vector<std::string> listDrive() {
    std::vector<std::string> names;
    dos::FindData found;
    for (int rc = dos::findFirst("A:\\*.*", 0x37, found); rc == 0; rc = dos::findNext(found)) {
        names.push_back(found.name);
    }
    return names;
}

// The names the host took, in host name order.
std::vector<std::string> makeFiles(const std::vector<std::string>& hostNames) {
    std::vector<std::string> made;
    for (const std::string& name : hostNames) {
        int fd = open((driveRoot() + "/" + name).c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        if (fd >= 0) {
            made.push_back(name);
            close(fd);
        }
    }
    return made;
}

void clearDrive() {
    for (const auto& entry : std::filesystem::directory_iterator(driveRoot())) {
        std::filesystem::remove(entry.path());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> hostNames =
        hostNamesOf(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> dosNames = dos::assignShortNames(hostNames);
    checkNames(hostNames, dosNames);
    check(dos::assignShortNames(hostNames) == dosNames);

    clearDrive();
    std::vector<std::string> made = makeFiles(hostNames);
    dos::resetDos();
    check(dos::mountDrive('A', driveRoot()) == 0);
    std::vector<std::string> listed = listDrive();
    check(listed == dos::assignShortNames(made));
    for (const std::string& name : listed) {
        dos::DosFile* f = dos::openFile("A:\\" + name, "rb");
        check(f != nullptr);
        check(dos::closeFile(f) == 0);
    }
    dos::resetDos();
    check(dos::mountDrive('A', driveRoot()) == 0);
    check(listDrive() == listed);
    dos::resetDos();
    return 0;
}
