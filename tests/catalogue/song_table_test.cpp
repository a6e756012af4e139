// The 79-byte record of the cache file.
#include "catalogue/song_table.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace orventa {
namespace {

// Checks the fixed 79-byte form of a SongEntry: encodeSongRecord packs it, decodeSongRecord
// unpacks it into an entry the caller owns, and makeEndRecord prepares the entry that closes a
// table. Marked and path belong to memory only: they are written as zero and left alone when
// decoding.
TEST(SongRecord, PackedLittleEndianLayout) {
    SongEntry entry;
    entry.kind = KIND_BAT | KIND_SNG;
    std::strcpy(entry.fileName, "SONG    .MID");
    std::memset(entry.title, ' ', TITLE_TEXT_BYTES);
    entry.title[0] = 'T';
    std::strcpy(entry.dateTime, "1996/03/07 \x86"
                                "E 10:20:58");
    entry.marked = 1;
    entry.path = "A:\\SONG.MID";

    const SongRecordBytes bytes = encodeSongRecord(entry);
    // The kind is 0x8001, stored low byte first.
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x80);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[2]), 13),
              std::string("SONG    .MID\0", 13));
    // The title starts at 15, after 2 bytes of kind and 13 of file name; its 35 bytes put the date
    // text at 50.
    EXPECT_EQ(bytes[15], 'T');
    EXPECT_EQ(bytes[15 + 32], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[50]), 22), "1996/03/07 \x86"
                                                                          "E 10:20:58");
    for (std::size_t i = 72; i < SONG_RECORD_BYTES; ++i) {
        EXPECT_EQ(bytes[i], 0) << "byte " << i << ": NUL, marked and path are zero";
    }

    SongEntry back;
    back.marked = 1;
    back.path = "kept";
    decodeSongRecord(bytes, back);
    EXPECT_EQ(back.kind, entry.kind);
    EXPECT_STREQ(back.fileName, entry.fileName);
    EXPECT_EQ(std::memcmp(back.title, entry.title, TITLE_BYTES), 0);
    EXPECT_STREQ(back.dateTime, entry.dateTime);
    EXPECT_EQ(back.marked, 1) << "marked is the caller's";
    EXPECT_EQ(back.path, "kept");
}

// No byte here is a NUL, so the decoder has to end each text itself, in the last byte of the name
// and date fields and after 32 bytes of title.
TEST(SongRecord, DamagedTextsStayTerminatedInsideTheirFields) {
    SongRecordBytes bytes;
    bytes.fill('Z');
    SongEntry entry;
    decodeSongRecord(bytes, entry);
    EXPECT_EQ(std::strlen(entry.fileName), FILE_NAME_BYTES - 1);
    EXPECT_EQ(std::strlen(entry.title), TITLE_TEXT_BYTES);
    EXPECT_EQ(std::strlen(entry.dateTime), DATE_TIME_BYTES - 1);
}

TEST(SongRecord, EndRecordIsAllZeroButItsKind) {
    SongEntry entry;
    // Path and title are filled first to show that makeEndRecord clears old contents.
    entry.path = "A:\\X.MID";
    std::strcpy(entry.title, "x");
    makeEndRecord(entry);
    const SongRecordBytes bytes = encodeSongRecord(entry);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    for (std::size_t i = 2; i < SONG_RECORD_BYTES; ++i) {
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }
    EXPECT_TRUE(entry.path.empty());
}

} // namespace
} // namespace orventa
