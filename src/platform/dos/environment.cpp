// The environment as the system sees it: variables that hold host
// directories are handed over in their DOS form, and the program search
// looks in the current directory and then along the host's PATH.
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/short_names.h"
#include "platform/process/process.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace orventa::dos {
namespace {

constexpr std::string_view PATH_VARIABLES[] = {"TMP", "TEMP", "RUVEZEV"};

bool holdsHostPath(std::string_view name) {
    for (std::string_view v : PATH_VARIABLES) {
        if (v == name) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> hostPathList(const char* value) {
    std::vector<std::string> dirs;
    std::string_view list = value;
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        if (end > start) {
            dirs.emplace_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return dirs;
}

bool isExistingFile(std::string_view dosPath) {
    auto r = resolvePath(dosPath, LastComponent::MustExist, true);
    return r && !r->isDirectory();
}

bool isReadingMode(const char* mode) {
    if (mode == nullptr) {
        return false;
    }
    std::string_view m = mode;
    return m == "r" || m == "rt" || m == "rb";
}

// Where the search looks in one directory: nullopt when the file is not
// there, else the stream (nullptr when the file that is there does not open,
// which ends the search as DOS would).
using Found = std::optional<DosFile*>;

Found openInDosDir(const std::string& dosDir, std::string_view fileName, const char* mode) {
    std::string candidate = codepage::joinPath(dosDir, fileName);
    if (!isExistingFile(candidate)) {
        return std::nullopt;
    }
    return openFile(candidate, mode);
}

// A directory on no drive is matched through its own listing, so that a name
// is found there as it would be on a drive. A relative one is not a place DOS
// knows.
Found openInHostDir(std::string hostDir, std::string_view fileName, const char* mode) {
    if (hostDir.front() != '/' || !isShortName(fileName)) {
        return std::nullopt;
    }
    while (hostDir.size() > 1 && hostDir.back() == '/') {
        hostDir.pop_back();
    }
    const DirListing* listing = directoryListing(hostDir, true);
    const DirEntry* e = listing ? listing->find(upperSjis(fileName)) : nullptr;
    if (e == nullptr || (e->attrib & ATTR_DIRECTORY)) {
        return std::nullopt;
    }
    return openHostForReading(joinHost(hostDir, e->hostName), mode);
}

} // namespace

std::optional<std::string> getEnv(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    // DOS has no empty variables: "SET NAME=" removes one.
    if (value == nullptr || value[0] == '\0') {
        return std::nullopt;
    }
    if (name == "PATH") {
        std::string dosList;
        for (const auto& dir : hostPathList(value)) {
            if (auto dos = dosPathOfHost(dir)) {
                dosList += (dosList.empty() ? "" : ";") + *dos;
            }
        }
        return dosList;
    }
    if (holdsHostPath(name) && value[0] == '/') {
        return dosPathOfHost(value);
    }
    return codepage::utf8ToSjis(value);
}

DosFile* openOnPath(std::string_view fileName, const char* mode) {
    if (!isReadingMode(mode)) {
        return nullptr;
    }
    if (isExistingFile(fileName)) {
        return openFile(fileName, mode);
    }
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return nullptr;
    }
    for (const auto& dir : hostPathList(path)) {
        auto dosDir = dosPathOfHost(dir);
        auto found =
            dosDir ? openInDosDir(*dosDir, fileName, mode) : openInHostDir(dir, fileName, mode);
        if (found) {
            return *found;
        }
    }
    return nullptr;
}

DosFile* openBesideProgram(std::string_view fileName, const char* mode) {
    if (!isReadingMode(mode)) {
        return nullptr;
    }
    const std::string own = process::ownDirectory();
    for (const std::string& dir : {own, own + "/../share/orventa"}) {
        if (Found found = openInHostDir(dir, fileName, mode)) {
            return *found;
        }
    }
    return nullptr;
}

} // namespace orventa::dos
