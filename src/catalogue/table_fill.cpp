// Slot filling for the loaders, allocating without exceptions.
#include "catalogue/table_fill.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace orventa {

namespace {

// Puts songs and end records into table slots, allocating a record the first time a slot is used
// and reusing it afterwards. A loader must have scanResult ready before it calls fillSlot. Both
// fill functions point viewTable at the same slot number, which puts the display back in load
// order.
SongEntry* recordAt(int slot) {
    auto& owner = songTable.loadTable[static_cast<std::size_t>(slot)];
    if (!owner) {
        owner.reset(new (std::nothrow) SongEntry);
    }
    return owner.get();
}

bool assignPath(SongEntry& entry, std::string_view path) {
    try {
        entry.path.assign(path);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

int loadLimit() {
    // Stopping at 1200 leaves the last slot for the end record; a negative songLimit gives 0.
    return std::clamp<int>(songTable.songLimit, 0, TABLE_SLOTS - 1);
}

bool fillSlot(int slot, std::string_view path) {
    SongEntry* entry = recordAt(slot);
    // The path comes first because it is the one copy that can fail; kind and texts are still
    // untouched then.
    if (entry == nullptr || !assignPath(*entry, path)) {
        return false;
    }
    const SongEntry& result = songTable.scanResult;
    entry->kind = result.kind;
    std::memcpy(entry->fileName, result.fileName, FILE_NAME_BYTES);
    std::memcpy(entry->title, result.title, TITLE_BYTES);
    std::memcpy(entry->dateTime, result.dateTime, DATE_TIME_BYTES);
    songTable.viewTable[static_cast<std::size_t>(slot)] = entry;
    return true;
}

bool fillEndSlot(int slot) {
    SongEntry* entry = recordAt(slot);
    if (entry == nullptr) {
        return false;
    }
    makeEndRecord(*entry);
    songTable.viewTable[static_cast<std::size_t>(slot)] = entry;
    return true;
}

void allocateRemainingSlots(int slot) {
    for (; slot < TABLE_SLOTS; ++slot) {
        // Slots that already have a record are passed over. The first failed allocation ends the
        // loop without a report.
        if (!songTable.loadTable[static_cast<std::size_t>(slot)] && !fillEndSlot(slot)) {
            return;
        }
    }
}

void setCounts(int count) {
    songTable.loadCount = static_cast<std::int16_t>(count);
    songTable.viewCount = static_cast<std::uint16_t>(count);
}

} // namespace orventa
