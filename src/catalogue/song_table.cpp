// The one song table, its end records and the byte layout of the record in
// the cache file (packed, little-endian).
#include "catalogue/song_table.h"

#include <algorithm>
#include <cstring>

namespace orventa {

// Holds the one table that the loaders and the list view share, and turns its entries into cache
// records and back. Encoding and decoding go through the same offsets, so a change to one must be
// matched in the other. Marks and paths do not travel in a record.
SongTable songTable;

namespace {

// Each offset follows from the field before it: 2 + 13 = 15 and 15 + 35 = 50. The date ends at 73,
// so bytes 73 to 78 stay zero.
constexpr std::size_t KIND_OFFSET = 0;
constexpr std::size_t FILE_NAME_OFFSET = 2;
constexpr std::size_t TITLE_OFFSET = 15;
constexpr std::size_t DATE_TIME_OFFSET = 50;

template <std::size_t N>
void copyTextField(const SongRecordBytes& bytes, std::size_t offset, char (&field)[N]) {
    std::memcpy(field, bytes.data() + offset, N);
    // Overwrites the last byte, so a file name field of 13 non-zero bytes keeps 12.
    field[N - 1] = '\0';
}

} // namespace

void freeSongTable() {
    for (int slot = TABLE_SLOTS - 1; slot >= 0; --slot) {
        songTable.loadTable[static_cast<std::size_t>(slot)].reset();
    }
    // These pointers would dangle now that the records are gone.
    songTable.viewTable.fill(nullptr);
    songTable.loadCount = 0;
    songTable.viewCount = 0;
    songTable.songLimit = SONG_LIMIT;
    songTable.narrowed = 0;
    songTable.scanResult = SongEntry{};
}

void makeEndRecord(SongEntry& entry) {
    entry.kind = KIND_END;
    std::fill(std::begin(entry.fileName), std::end(entry.fileName), '\0');
    std::fill(std::begin(entry.title), std::end(entry.title), '\0');
    std::fill(std::begin(entry.dateTime), std::end(entry.dateTime), '\0');
    entry.marked = 0;
    entry.path.clear();
}

SongRecordBytes encodeSongRecord(const SongEntry& entry) {
    SongRecordBytes bytes{};
    // Splitting by value keeps the low byte first on any host: 0x8000 is stored as 00 80.
    bytes[KIND_OFFSET] = static_cast<unsigned char>(entry.kind & 0xFF);
    bytes[KIND_OFFSET + 1] = static_cast<unsigned char>(entry.kind >> 8);
    std::memcpy(bytes.data() + FILE_NAME_OFFSET, entry.fileName, FILE_NAME_BYTES);
    std::memcpy(bytes.data() + TITLE_OFFSET, entry.title, TITLE_BYTES);
    std::memcpy(bytes.data() + DATE_TIME_OFFSET, entry.dateTime, DATE_TIME_BYTES);
    return bytes;
}

void decodeSongRecord(const SongRecordBytes& bytes, SongEntry& entry) {
    entry.kind = static_cast<FormatKind>(bytes[KIND_OFFSET] | (bytes[KIND_OFFSET + 1] << 8));
    copyTextField(bytes, FILE_NAME_OFFSET, entry.fileName);
    copyTextField(bytes, TITLE_OFFSET, entry.title);
    // A title is 32 bytes before its NUL, whatever a damaged cache holds.
    entry.title[TITLE_TEXT_BYTES] = '\0';
    copyTextField(bytes, DATE_TIME_OFFSET, entry.dateTime);
}

} // namespace orventa
