// scanDirectory over fixture directories mounted as drives.
#include "catalogue/directory_scan.h"
#include "catalogue_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace orventa {
namespace {

using namespace std::string_literals;
using test::FixtureDrives;
using test::metaEvent;
using test::smfFile;
using test::stampOf;

// Checks how scanDirectory turns a mounted directory into the global songTable. Each test writes
// host files below drive A, scans a DOS path with a mask of format kinds, and compares the
// returned count and the records. expectTable holds the rules shared by the scans: loadTable and
// viewTable point to the same records in the same order, and an end record follows the last song.
// The fixture empties the table before and after each test.
constexpr FormatKind ALL_KINDS = 0xFFFF;

struct Expected {
    FormatKind kind;
    std::string fileName;
    std::string title;
    std::string path;
};

// The ASSERT lines leave only this helper, not the calling test, so a wrong count stops the
// comparison before it indexes records that don't match.
void expectTable(const std::vector<Expected>& expected) {
    ASSERT_EQ(songTable.loadCount, static_cast<int>(expected.size()));
    ASSERT_EQ(songTable.viewCount, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        const SongEntry& entry = *songTable.loadTable[i];
        // Compares addresses, not contents: right after a scan the view shows the loaded records
        // themselves, in load order.
        EXPECT_EQ(songTable.viewTable[i], &entry);
        EXPECT_EQ(entry.kind, expected[i].kind);
        EXPECT_EQ(std::string(entry.fileName), expected[i].fileName);
        EXPECT_EQ(std::string(entry.title), expected[i].title);
        EXPECT_EQ(entry.path, expected[i].path);
        EXPECT_EQ(entry.marked, 0);
    }
    // With no songs expected this is slot 0, so even an empty table has its end record.
    const SongEntry& end = *songTable.loadTable[expected.size()];
    EXPECT_EQ(end.kind, KIND_END);
    EXPECT_EQ(songTable.viewTable[expected.size()], &end);
}

std::string padTitle(std::string title) {
    title.resize(TITLE_TEXT_BYTES, ' ');
    return title;
}

class ScanDirectory : public ::testing::Test {
  protected:
    FixtureDrives drives;
    std::filesystem::path root = drives.mount('A');

    // Three of these are songs: SONG1.MID, B.RCP and E.BAT. The others each have their own reason
    // to be left out: an excluded extension, a missing ESEQ signature, a host name that starts
    // with a dot, and a place in a subdirectory.
    void writeMixedDirectory(const std::filesystem::path& dir) {
        drives.write(dir / "SONG1.MID", smfFile(metaEvent(0x03, "First")),
                     stampOf(1996, 3, 7, 10, 20, 58));
        drives.write(dir / "B.RCP", test::bytesAt(std::string(66, '\0'), 32, "Second"));
        drives.write(dir / "E.BAT", ":TTL Third\r\n");
        drives.write(dir / "C.DOC", "excluded");
        drives.write(dir / "D.XYZ", "no eseq signature");
        drives.write(dir / ".HIDDEN.MID", smfFile(""));
        drives.write(dir / "SUB" / "IN.MID", smfFile(""));
    }
};

TEST_F(ScanDirectory, ListsTheSongFilesOfOneDirectoryOnly) {
    writeMixedDirectory(root / "MUSIC");
    EXPECT_EQ(scanDirectory("A:\\MUSIC", ALL_KINDS), 3);
    // The order is by name, although SONG1.MID was written first.
    expectTable({
        {KIND_RCP, "B       .RCP", padTitle("Second"), "A:\\MUSIC\\B.RCP"},
        {KIND_BAT, "E       .BAT", padTitle(" Third"), "A:\\MUSIC\\E.BAT"},
        {KIND_MID, "SONG1   .MID", padTitle("First"), "A:\\MUSIC\\SONG1.MID"},
    });
    EXPECT_EQ(std::string(songTable.loadTable[2]->dateTime), "1996/03/07 \x86"
                                                             "E 10:20:58");
    // Slots past the end record hold allocated records too, so code may go through all TABLE_SLOTS
    // without a null check.
    for (int slot = 0; slot < TABLE_SLOTS; ++slot) {
        ASSERT_NE(songTable.loadTable[static_cast<std::size_t>(slot)], nullptr) << slot;
    }
}

TEST_F(ScanDirectory, FormatFilterLeavesKindsOut) {
    writeMixedDirectory(root);
    // The mask is 0x87FF with the KIND_RCP bit taken out, so B.RCP is dropped and the count falls
    // from 3 to 2.
    EXPECT_EQ(scanDirectory("A:\\", 0x87FF & ~KIND_RCP), 2);
    expectTable({
        {KIND_BAT, "E       .BAT", padTitle(" Third"), "A:\\E.BAT"},
        {KIND_MID, "SONG1   .MID", padTitle("First"), "A:\\SONG1.MID"},
    });
}

// A second scan refills the records in place, and addresses taken before it still match slot by
// slot.
TEST_F(ScanDirectory, ReloadReusesTheRecords) {
    writeMixedDirectory(root);
    scanDirectory("A:\\", ALL_KINDS);
    std::vector<const SongEntry*> records;
    for (const auto& slot : songTable.loadTable) {
        records.push_back(slot.get());
    }
    // Without B.RCP the songs move up: the record in slot 0 now holds E.BAT, and slot 2 becomes
    // the end record.
    std::filesystem::remove(root / "B.RCP");
    EXPECT_EQ(scanDirectory("A:\\", ALL_KINDS), 2);
    for (std::size_t slot = 0; slot < records.size(); ++slot) {
        ASSERT_EQ(songTable.loadTable[slot].get(), records[slot]) << slot;
    }
    expectTable({
        {KIND_BAT, "E       .BAT", padTitle(" Third"), "A:\\E.BAT"},
        {KIND_MID, "SONG1   .MID", padTitle("First"), "A:\\SONG1.MID"},
    });
}

TEST_F(ScanDirectory, EmptyDirectoryGivesAnEndRecordInSlotZero) {
    drives.write(root / "README.TXT", "not a song");
    EXPECT_EQ(scanDirectory("A:\\", ALL_KINDS), 0);
    expectTable({});
    // A directory that doesn't exist gives the same result as one without songs: a count of 0, not
    // an error code.
    EXPECT_EQ(scanDirectory("A:\\NOWHERE", ALL_KINDS), 0);
    expectTable({});
}

TEST_F(ScanDirectory, StopsAtTheSongLimit) {
    for (const char* name : {"A.MID", "B.MID", "C.MID", "D.MID"}) {
        drives.write(root / name, smfFile(""));
    }
    // Four files match but the limit is 3, so D.MID is left out and slot 3 takes the end record.
    songTable.songLimit = 3;
    EXPECT_EQ(scanDirectory("A:\\", ALL_KINDS), 3);
    EXPECT_EQ(songTable.loadTable[3]->kind, KIND_END);
}

// The character that can't be converted is dropped, the rest is put in capitals and "~1" is added.
// The titles prove that the files open under these aliases.
TEST_F(ScanDirectory, UnconvertibleHostNamesAreReadThroughTheirAliases) {
    drives.write(root / "caf\xc3\xa9.mid", smfFile(metaEvent(0x03, "Cafe")));
    drives.write(root / "\xf0\x9f\x8e\xb5song.mid", smfFile(metaEvent(0x03, "Note")));
    EXPECT_EQ(scanDirectory("A:\\", ALL_KINDS), 2);
    expectTable({
        {KIND_MID, "CAF~1   .MID", padTitle("Cafe"), "A:\\CAF~1.MID"},
        {KIND_MID, "SONG~1  .MID", padTitle("Note"), "A:\\SONG~1.MID"},
    });
}

TEST_F(ScanDirectory, PathsComeFromTheScannedDirectoryNotTheCurrentOne) {
    writeMixedDirectory(root / "MUSIC");
    // Makes SUB the current directory, so a path built from the current directory would come out
    // wrong. The scan path below ends in a backslash, which must not be doubled.
    ASSERT_EQ(dos::changeDirectory("A:\\MUSIC\\SUB"), 0);
    scanDirectory("A:\\MUSIC\\", ALL_KINDS);
    EXPECT_EQ(songTable.loadTable[0]->path, "A:\\MUSIC\\B.RCP");
}

} // namespace
} // namespace orventa
