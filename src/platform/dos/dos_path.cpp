// DOS paths (Shift-JIS, drive letter, backslashes) and the current drive and
// directories. A path is made canonical from its components first ('.' and
// '..' applied, never above the root, the limits checked), and only then
// mapped to the host, one cached directory at a time.
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/short_names.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace orventa::dos {
namespace {

bool isSeparator(char c) {
    return codepage::PATH_SEPARATORS.find(c) != std::string_view::npos;
}

// Hands each component of a path to visit, split at separators that are not
// trail bytes, until visit returns false; whether none did.
template <typename Visit> bool forEachComponent(std::string_view path, Visit visit) {
    std::size_t start = 0;
    for (std::size_t end = codepage::findByte(path, codepage::PATH_SEPARATORS);
         end != std::string_view::npos;
         end = codepage::findByte(path, codepage::PATH_SEPARATORS, start)) {
        if (!visit(path.substr(start, end - start))) {
            return false;
        }
        start = end + 1;
    }
    return visit(path.substr(start));
}

// Room for the host names appended to a drive's root, so that a path of a
// few components grows in place.
constexpr std::size_t HOST_PATH_SLACK = 64;

std::string dirPartOf(const std::vector<std::string>& components, std::size_t count) {
    std::string dir = "\\";
    for (std::size_t i = 0; i < count; ++i) {
        dir += components[i];
        if (i + 1 < count) {
            dir += '\\';
        }
    }
    return dir;
}

// The whole path within 79 bytes, and the directory that holds the last
// component (or, for a directory itself, the directory) within 64.
bool withinLimits(const std::vector<std::string>& components, bool isDirectory) {
    std::size_t dirCount =
        isDirectory ? components.size() : (components.empty() ? 0 : components.size() - 1);
    std::size_t dirBytes = dirCount == 0 ? 1 : dirCount;
    std::size_t allBytes = components.empty() ? 1 : components.size();
    for (std::size_t i = 0; i < components.size(); ++i) {
        allBytes += components[i].size();
        dirBytes += i < dirCount ? components[i].size() : 0;
    }
    return 2 + allBytes <= DOS_PATH_MAX && dirBytes <= DOS_DIR_MAX;
}

std::string dosPathOf(int drive, const std::vector<std::string>& components) {
    std::string path(1, static_cast<char>('A' + drive));
    path += ':';
    return path + dirPartOf(components, components.size());
}

int driveOfPath(std::string_view& path) {
    if (path.size() >= 2 && path[1] == ':') {
        char c = path[0];
        int drive = codepage::upperAscii(c) - 'A';
        path.remove_prefix(2);
        return (drive >= 0 && drive < DRIVE_COUNT) ? drive : -1;
    }
    return dosState().currentDrive;
}

bool isMounted(int drive) {
    return drive >= 0 && drive < DRIVE_COUNT && dosState().drives[drive].mounted;
}

std::optional<std::string> canonicalHostPath(std::string_view hostPath) {
    char resolved[PATH_MAX];
    if (realpath(std::string(hostPath).c_str(), resolved) == nullptr) {
        return std::nullopt;
    }
    return std::string(resolved);
}

// The drive whose root holds a canonical host path (the deepest root wins).
int driveHolding(const std::string& hostPath) {
    int best = -1;
    std::size_t bestLength = 0;
    for (int d = 0; d < DRIVE_COUNT; ++d) {
        const Drive& drive = dosState().drives[d];
        const std::string& root = drive.hostRoot;
        if (!drive.mounted) {
            continue;
        }
        bool holds = root == "/" || hostPath == root ||
                     (hostPath.compare(0, root.size(), root) == 0 &&
                      hostPath.size() > root.size() && hostPath[root.size()] == '/');
        if (holds && (best < 0 || root.size() > bestLength)) {
            best = d;
            bestLength = root.size();
        }
    }
    return best;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The entry of a host name, its ASCII letters in either case, as paths are.
const DirEntry* findHostNameIgnoringCase(const DirListing& listing, const std::string& hostName) {
    if (const DirEntry* e = listing.findHostName(hostName)) {
        return e;
    }
    for (const DirEntry& e : listing.entries) {
        if (equalIgnoringAsciiCase(e.hostName, hostName)) {
            return &e;
        }
    }
    return nullptr;
}

// Some characters have two Shift-JIS codes (NEC and IBM rows), and a host
// name keeps only the character: a name not listed as given is looked for
// in the form its host name lists under, or as the host name it was made
// under (one listed by its alias, as the screen cannot draw it), so a file
// made under a DOS name is found by that name again.
const DirEntry* findComponent(const DirListing& listing, const std::string& dosName) {
    if (const DirEntry* e = listing.find(dosName)) {
        return e;
    }
    if (std::all_of(dosName.begin(), dosName.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return nullptr;
    }
    auto utf8 = codepage::sjisToUtf8(dosName);
    if (!utf8) {
        return nullptr;
    }
    auto listed = codepage::utf8ToSjis(*utf8);
    if (listed && *listed != dosName) {
        if (const DirEntry* e = listing.find(upperSjis(*listed))) {
            return e;
        }
    }
    return findHostNameIgnoringCase(listing, *utf8);
}

} // namespace

std::string joinHost(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

void appendHost(std::string& path, const std::string& name) {
    if (path != "/") {
        path += '/';
    }
    path += name;
}

bool driveReady(int drive) {
    const Drive& d = dosState().drives[drive];
    struct stat st;
    return !d.removable || (stat(d.hostRoot.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

bool resolveInto(Resolved& r, std::string_view dosPath, LastComponent last, bool validateAll) {
    int drive = driveOfPath(dosPath);
    if (!isMounted(drive) || !driveReady(drive)) {
        return false;
    }
    const Drive& d = dosState().drives[drive];
    r.drive = drive;
    std::vector<std::string>& components = r.components;
    if (dosPath.empty() || !isSeparator(dosPath.front())) {
        components = d.cwd;
    } else {
        components.clear();
    }
    r.hostDir.clear();
    r.dirInode = 0;
    r.entry.reset();
    // The last component as written: a new file takes its name with its case.
    // None after "..": the canonical name then stands for it.
    std::optional<std::string_view> lastWritten;
    bool shortNames = forEachComponent(dosPath, [&](std::string_view part) {
        if (part.empty() || part == ".") {
            return true;
        }
        if (part == "..") {
            if (!components.empty()) {
                components.pop_back();
            }
            lastWritten.reset();
            return true;
        }
        std::string& upper = components.emplace_back();
        if (!upperAsciiShortName(part, upper)) {
            if (!isShortName(part)) {
                return false;
            }
            upper = upperSjis(part);
        }
        lastWritten = part;
        return true;
    });
    if (!shortNames) {
        return false;
    }
    std::string_view lastGiven = lastWritten          ? *lastWritten
                                 : components.empty() ? std::string_view()
                                                      : std::string_view(components.back());

    r.hostPath.reserve(d.hostRoot.size() + HOST_PATH_SLACK);
    r.hostPath = d.hostRoot;
    if (components.empty()) {
        r.hostDir = d.hostRoot;
    }
    ino_t expectedInode = 0; // of the directory entry walked into, once known
    for (std::size_t k = 0; k < components.size(); ++k) {
        bool isLast = k + 1 == components.size();
        const DirListing* listing = directoryListing(r.hostPath, validateAll);
        // A listing of another directory than its parent now shows there
        // (one renamed away, or replaced) is checked against the host.
        if (listing != nullptr && !validateAll && expectedInode != 0 &&
            listing->inode != expectedInode) {
            listing = directoryListing(r.hostPath, true);
        }
        const DirEntry* e = listing ? findComponent(*listing, components[k]) : nullptr;
        if (listing != nullptr && e == nullptr && !validateAll) {
            listing = directoryListing(r.hostPath, true);
            e = listing ? findComponent(*listing, components[k]) : nullptr;
        }
        if (listing == nullptr) {
            return false;
        }
        if (isLast) {
            r.hostDir = r.hostPath;
            r.dirInode = listing->inode;
        }
        if (e == nullptr) {
            auto hostName = codepage::sjisToUtf8(lastGiven);
            if (!isLast || last == LastComponent::MustExist || !hostName) {
                return false;
            }
            appendHost(r.hostPath, *hostName);
            break;
        }
        if (!isLast && !(e->attrib & ATTR_DIRECTORY)) {
            return false;
        }
        appendHost(r.hostPath, e->hostName);
        expectedInode = e->inode;
        components[k] = e->dosName;
        if (isLast) {
            r.entry = *e;
        }
    }
    if (!withinLimits(components, r.isDirectory())) {
        return false;
    }
    return true;
}

std::optional<Resolved> resolvePath(std::string_view dosPath, LastComponent last,
                                    bool validateAll) {
    std::optional<Resolved> r(std::in_place);
    if (!resolveInto(*r, dosPath, last, validateAll)) {
        return std::nullopt;
    }
    return r;
}

std::optional<std::string> fullPath(std::string_view dosPath) {
    auto r = resolvePath(dosPath, LastComponent::MayBeMissing);
    return r ? std::optional(dosPathOf(r->drive, r->components)) : std::nullopt;
}

std::optional<std::string> hostPathOf(std::string_view dosPath) {
    auto r = resolvePath(dosPath, LastComponent::MayBeMissing);
    return r ? std::optional(r->hostPath) : std::nullopt;
}

std::optional<FileIdentity> identityOf(std::string_view dosPath) {
    auto r = resolvePath(dosPath, LastComponent::MustExist);
    struct stat st;
    if (!r || stat(r->hostPath.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

void forgetDirectory(std::string_view dosDirectory) {
    if (auto r = resolvePath(dosDirectory, LastComponent::MustExist)) {
        forgetListing(r->hostPath);
    }
}

std::optional<std::string> dosPathOfHost(std::string_view hostPath) {
    if (hostPath.empty() || hostPath.front() != '/') {
        return std::nullopt;
    }
    auto canonical = canonicalHostPath(hostPath);
    int drive = canonical ? driveHolding(*canonical) : -1;
    if (drive < 0 || !driveReady(drive)) {
        return std::nullopt;
    }
    std::string host = dosState().drives[drive].hostRoot;
    std::string_view below = std::string_view(*canonical).substr(host == "/" ? 0 : host.size());
    std::vector<std::string> components;
    bool isDirectory = true;
    for (std::size_t start = 0; start < below.size();) {
        std::size_t end = below.find('/', start);
        if (end == std::string_view::npos) {
            end = below.size();
        }
        std::string name(below.substr(start, end - start));
        start = end + 1;
        if (name.empty()) {
            continue;
        }
        const DirListing* listing = directoryListing(host, false);
        const DirEntry* e = listing ? listing->findHostName(name) : nullptr;
        if (listing != nullptr && e == nullptr) {
            listing = directoryListing(host, true);
            e = listing ? listing->findHostName(name) : nullptr;
        }
        if (e == nullptr) {
            return std::nullopt;
        }
        components.push_back(e->dosName);
        isDirectory = (e->attrib & ATTR_DIRECTORY) != 0;
        appendHost(host, name);
    }
    if (!withinLimits(components, isDirectory)) {
        return std::nullopt;
    }
    return dosPathOf(drive, components);
}

int currentDrive() {
    return dosState().currentDrive;
}

int setCurrentDrive(int drive) {
    if (!isMounted(drive)) {
        return -1;
    }
    dosState().currentDrive = drive;
    return 0;
}

std::optional<std::string> getCurrentDirectory(int driveNumber) {
    int drive = driveNumber == 0 ? dosState().currentDrive : driveNumber - 1;
    if (!isMounted(drive)) {
        return std::nullopt;
    }
    return dosPathOf(drive, dosState().drives[drive].cwd);
}

int changeDirectory(std::string_view dosPath) {
    auto r = resolvePath(dosPath, LastComponent::MustExist, true);
    if (!r || !r->isDirectory()) {
        return -1;
    }
    dosState().drives[r->drive].cwd = r->components;
    return 0;
}

} // namespace orventa::dos
