// scanDirectory: one directory's song files into the table.
#include "catalogue/directory_scan.h"

#include "catalogue/classification.h"
#include "catalogue/table_fill.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"

namespace orventa {

namespace {

// Read-only and archive: no subdirectories, hidden or system files.
constexpr std::uint8_t SCAN_ATTRIBUTES = dos::ATTR_READONLY | dos::ATTR_ARCHIVE;

} // namespace

// Fills the song table from one directory: each entry found goes through classifyFile and the
// format filter, then to fillSlot. The index advances only for a stored song, so rejected files
// leave no gaps.
int scanDirectory(std::string_view directory, FormatKind formatFilter) {
    const std::string dir = codepage::withBackslash(directory);
    const int limit = loadLimit();
    int i = 0;
    dos::FindData found;
    // With a limit of zero no search starts, yet the steps after the loop still run.
    for (int more = i < limit ? dos::findFirst(dir + "*.*", SCAN_ATTRIBUTES, found) : -1; more == 0;
         more = dos::findNext(found)) {
        if (classifyFile(dir, found.name, found.wrDate, found.wrTime, found.attrib) != 0 ||
            !passesFormatFilter(songTable.scanResult.kind, formatFilter)) {
            continue;
        }
        if (!fillSlot(i, dir + found.name)) {
            break;
        }
        if (++i >= limit) {
            break;
        }
    }
    // The end record takes slot i, so the remaining allocation starts one further on.
    fillEndSlot(i);
    allocateRemainingSlots(i + 1);
    setCounts(i);
    return i;
}

} // namespace orventa
