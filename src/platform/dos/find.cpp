// find-first / find-next over the directory cache, with the attribute-mask
// and wildcard rules of DOS. A search walks one cached listing; '.' and '..'
// stand before the entries of every directory but a root.
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/short_names.h"

namespace orventa::dos {
namespace {

constexpr uint8_t SPECIAL_BITS = ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY;
constexpr std::size_t DOT_ENTRIES = 2;

// Where the directory part of a pattern ends: after its last separator, or
// after "X:" when it has none.
std::size_t namePartStart(std::string_view pattern) {
    const codepage::PathParts parts = codepage::splitPath(pattern);
    return parts.drive.size() + parts.dir.size();
}

void fill(FindData& found, const std::string& name, uint8_t attrib, uint16_t wrTime,
          uint16_t wrDate, uint32_t size) {
    found.name = name;
    found.attrib = attrib;
    found.wrTime = wrTime;
    found.wrDate = wrDate;
    found.size = size;
}

} // namespace

int findFirst(std::string_view dosPattern, uint8_t attrMask, FindData& found) {
    std::size_t nameStart = namePartStart(dosPattern);
    std::string_view namePattern = dosPattern.substr(nameStart);
    auto dir = resolvePath(dosPattern.substr(0, nameStart), LastComponent::MustExist);
    if (namePattern.empty() || !dir || !dir->isDirectory() ||
        directoryListing(dir->hostPath, true) == nullptr) {
        return -1;
    }
    found.searchDir = dir->hostPath;
    found.pattern = fcbName(namePattern);
    found.attrMask = attrMask;
    found.nextIndex = 0;
    found.inRoot = dir->isRoot();
    return findNext(found);
}

int findNext(FindData& found) {
    const DirListing* listing = directoryListing(found.searchDir, false);
    if (listing == nullptr) {
        return -1;
    }
    std::size_t dots = found.inRoot ? 0 : DOT_ENTRIES;
    static const std::string DOT = ".";
    static const std::string DOT_DOT = "..";
    static const std::string DOT_FCB = fcbName(".");
    static const std::string DOT_DOT_FCB = fcbName("..");
    while (found.nextIndex < dots + listing->entries.size()) {
        std::size_t index = found.nextIndex++;
        if (index < dots) {
            bool self = index == 0;
            if ((ATTR_DIRECTORY & ~found.attrMask) == 0 &&
                fcbMatches(found.pattern, self ? DOT_FCB : DOT_DOT_FCB)) {
                fill(found, self ? DOT : DOT_DOT, ATTR_DIRECTORY,
                     self ? listing->wrTime : listing->parentTime,
                     self ? listing->wrDate : listing->parentDate, 0);
                return 0;
            }
            continue;
        }
        const DirEntry& e = listing->entries[index - dots];
        if ((e.attrib & SPECIAL_BITS & ~found.attrMask) == 0 && fcbMatches(found.pattern, e.fcb)) {
            fill(found, e.dosName, e.attrib, e.wrTime, e.wrDate, e.size);
            return 0;
        }
    }
    return -1;
}

} // namespace orventa::dos
