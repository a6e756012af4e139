// The environment as the system sees it: variables that hold host
// directories are handed over in their DOS form, and the program search
// looks in the current directory and then along the host's PATH.
#include "platform/codepage/codepage.h"
#include "platform/dos/dos_state.h"

#include <cstdlib>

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

} // namespace

std::optional<std::string> getEnv(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) {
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

std::optional<std::string> searchPath(std::string_view fileName) {
    if (isExistingFile(fileName)) {
        return fullPath(fileName);
    }
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return std::nullopt;
    }
    for (const auto& dir : hostPathList(path)) {
        auto dosDir = dosPathOfHost(dir);
        if (!dosDir) {
            continue;
        }
        std::string candidate =
            *dosDir + (dosDir->back() == '\\' ? "" : "\\") + std::string(fileName);
        if (isExistingFile(candidate)) {
            return fullPath(candidate);
        }
    }
    return std::nullopt;
}

} // namespace orventa::dos
