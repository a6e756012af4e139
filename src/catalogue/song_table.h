// The song table: one SongEntry per song file, in load order and in display
// order, and the two directory strings shared with start-up and the directory
// chooser. The table is plain shared state; the loaders in directory_scan.h
// and cache_files.h fill it, the list view reorders viewTable.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orventa {

// One bit per song format; a set of formats (formatFilter) is their OR.
using FormatKind = std::uint16_t;

constexpr FormatKind KIND_SNG = 0x0001;
constexpr FormatKind KIND_STD = 0x0002;
constexpr FormatKind KIND_MID = 0x0004;
constexpr FormatKind KIND_MFF = 0x0008;
constexpr FormatKind KIND_MMC = 0x0010;
constexpr FormatKind KIND_MM2 = 0x0020;
constexpr FormatKind KIND_MCP = 0x0040;
constexpr FormatKind KIND_RCP = 0x0080;
constexpr FormatKind KIND_SEQ = 0x0100;
constexpr FormatKind KIND_RMF = 0x0200;
constexpr FormatKind KIND_ESEQ = 0x0400;
constexpr FormatKind KIND_BAT = 0x8000;
constexpr FormatKind KIND_END = 0xFFFF; // an end record, not a song

// A file of this kind passes the filter when every bit of its kind is in it.
constexpr bool passesFormatFilter(FormatKind kind, FormatKind formatFilter) {
    return (formatFilter & kind) == kind;
}

constexpr int TABLE_SLOTS = 1201; // slot 1200 keeps a place for the end record
constexpr int SONG_LIMIT = 1200;

constexpr std::size_t FILE_NAME_BYTES = 13; // "%-8s%-4s" and NUL
constexpr std::size_t TITLE_BYTES = 35;     // 32 bytes, NUL, two zero bytes
constexpr std::size_t TITLE_TEXT_BYTES = 32;
constexpr std::size_t DATE_TIME_BYTES = 23; // 22 bytes and NUL
constexpr std::size_t SONG_RECORD_BYTES = 79;
constexpr std::size_t START_DIR_MAX = 128;
constexpr std::size_t LIST_DIR_MAX = 129;

// The in-memory record. Its fields are those of the 79-byte record of the
// cache file (encodeSongRecord); the path lives here instead of a pointer.
// All text is Shift-JIS bytes, NUL-terminated inside its array.
struct SongEntry {
    FormatKind kind = KIND_END;
    char fileName[FILE_NAME_BYTES] = {};
    char title[TITLE_BYTES] = {};
    char dateTime[DATE_TIME_BYTES] = {};
    std::uint16_t marked = 0; // 1 = selected
    std::string path;         // full DOS path, A:\MUSIC\SONG.MID
};

// Which order viewTable is in, as liveOptions' orderMode slot keeps it: the
// status line shows it and the play file follows a shuffle.
constexpr int ORDER_LOAD = 0;
constexpr int ORDER_SHUFFLED = 1;
constexpr int ORDER_FILE_NAME = 2; // also the extension orders
constexpr int ORDER_TITLE = 3;
constexpr int ORDER_DATE_TIME = 4;

struct SongTable {
    // Owns the records. From the first load on all TABLE_SLOTS point to
    // records; later loads overwrite them and never allocate or free one.
    std::array<std::unique_ptr<SongEntry>, TABLE_SLOTS> loadTable;
    // The order shown on screen: pointers into loadTable, owning nothing.
    std::array<SongEntry*, TABLE_SLOTS> viewTable = {};
    std::int16_t loadCount = 0;
    std::uint16_t viewCount = 0; // never more than loadCount
    std::int16_t songLimit = SONG_LIMIT;
    std::uint16_t narrowed = 0; // 1 while viewTable holds only marked songs
    // The file classifyFile examined last; loaders copy it into a slot.
    SongEntry scanResult;

    // DOS directories, Shift-JIS. startDir always ends in a backslash.
    std::string startDir; // at most START_DIR_MAX bytes
    std::string listDir;  // at most LIST_DIR_MAX bytes
};

extern SongTable songTable;

// Frees every record (slot 1200 down to 0) and restores the empty table with
// songLimit 1200; the directories are kept. Program end and tests call it.
void freeSongTable();

// Turns a record into an end record: kind KIND_END, empty texts and path,
// title all zero bytes.
void makeEndRecord(SongEntry& entry);

// The 79-byte record of the cache file: little-endian kind, the three texts
// at their offsets, zero in place of marked and of the path pointer.
using SongRecordBytes = std::array<unsigned char, SONG_RECORD_BYTES>;
SongRecordBytes encodeSongRecord(const SongEntry& entry);
// Fills kind and the three texts from a record; marked and path are left
// alone. Each text is NUL-terminated inside its field whatever the bytes.
void decodeSongRecord(const SongRecordBytes& bytes, SongEntry& entry);

} // namespace orventa
