// Filling slots of the song table, shared by the directory scan and the
// cache loader: records are allocated once and reused by every later load.
// Internal to the catalogue.
#pragma once

#include "catalogue/song_table.h"

#include <string_view>

namespace orventa {

// The highest number of songs a load may put in the table.
int loadLimit();

// Slot `slot` of loadTable with songTable.scanResult's kind and texts, the
// path, and viewTable pointing at it; the record is allocated when the slot
// has none. false when memory ran out (the slot is then left as it was).
bool fillSlot(int slot, std::string_view path);

// An end record in slot `slot` and viewTable pointing at it; allocated when
// the slot has none. false when memory ran out.
bool fillEndSlot(int slot);

// End records from `slot` through slot 1200 wherever a slot has no record
// yet: the first load's rest of the table.
void allocateRemainingSlots(int slot);

// loadCount and viewCount := count.
void setCounts(int count);

} // namespace orventa
