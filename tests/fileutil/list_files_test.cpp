// The title list and the directory list: their bytes for a small list, an
// empty one and a sorted, narrowed one; titles with control bytes; the file
// in the current directory, and a failed write that leaves the old file.
#include "fileutil/list_files.h"
#include "fileutil_fixture.h"
#include "listview/list_fixture.h"
#include "platform/dos/file_seam.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>

namespace orventa {
namespace {

namespace fs = std::filesystem;
using test::readHost;

// Writes the title list and the directory list from the song table and compares the resulting
// files byte for byte. The fixture loads three songs and makes A:\MUSIC the current directory,
// which is where both writers put their files; the tests then read them through the host folder.
// Reordering viewTable or lowering viewCount changes what the next write must contain. The last
// test makes one file call fail per pass and checks the old list, the message and the folder.
const std::string RULE(78, '=');
// The columns of 5, 14, 34, 12 and 9 bytes and their four separators add up to the 78 of RULE.
const std::string TTL_HEAD =
    RULE + "\r\n No. |  File Name   |              Title               |    Date    |   Time\r\n"
           "-----+--------------+----------------------------------+------------+---------\r\n";
const std::string DIR_HEAD =
    RULE + "\r\n No. |  File Name\r\n-----+" + std::string(72, '-') + "\r\n";

class ListFiles : public testing::ListViewTest {
  protected:
    void SetUp() override {
        ListViewTest::SetUp();
        root = drives.mount('A');
        fs::create_directory(root / "MUSIC");
        ASSERT_EQ(dos::changeDirectory("A:\\MUSIC"), 0);
        // The second title carries CR, LF, 0x1A and 0x7F, bytes that would break a row of a text
        // file. The two-byte character between date and time is dropped in the list, where a
        // column separator stands instead.
        testing::loadSongs({
            {"SONG1", ".MID", "Moon River", "1994/03/05 \x86\x45 21:07:44"},
            {"B", ".RCP", "Line\r\nbreak\x1A end\x7F", "1995/12/31 \x86\x45 00:00:00"},
            {"LONG", ".SEQ", "Far", "2001/01/01 \x86\x45 01:02:03"},
        });
        // 3 + 75 + 9 = 87 bytes, longer than the 71-byte path column of the directory list.
        songTable.viewTable[2]->path = "A:\\" + std::string(75, 'D') + "\\LONG.SEQ";
    }

    test::FixtureDrives drives;
    fs::path root;
};

TEST_F(ListFiles, TitleAndDirectoryListsOfTheListAsShown) {
    const std::string song1 =
        "0001 | SONG1   .MID | Moon River                       | 1994/03/05 | 21:07:44\r\n";
    // One blank replaces one control byte, so CR LF becomes two blanks and the columns after the
    // title stay in line.
    const std::string song2 =
        "0002 | B       .RCP | Line  break  end                 | 1995/12/31 | 00:00:00\r\n";
    const std::string song3 =
        "0003 | LONG    .SEQ | Far                              | 2001/01/01 | 01:02:03\r\n";
    ASSERT_EQ(writeTitleList(), 0);
    EXPECT_EQ(readHost(root / "MUSIC" / "ORVENTA.TTL"),
              TTL_HEAD + song1 + song2 + song3 + RULE + "\r\n");
    ASSERT_EQ(writeDirList(), 0);
    // Short paths are padded to 71 bytes: A:\MUSIC\SONG1.MID has 18 and gets 53 blanks,
    // A:\MUSIC\B.RCP has 14 and gets 57.
    EXPECT_EQ(readHost(root / "MUSIC" / "ORVENTA.DIR"),
              DIR_HEAD + "0001 | A:\\MUSIC\\SONG1.MID" + std::string(53, ' ') + "\r\n" +
                  "0002 | A:\\MUSIC\\B.RCP" + std::string(57, ' ') + "\r\n" + "0003 | A:\\" +
                  std::string(75, 'D') + "\\LONG.SEQ\r\n" + RULE + "\r\n")
        << "a path longer than 71 bytes is written whole";

    // Sorted and narrowed: the numbers and the order follow the list shown.
    songTable.viewTable[0] = songTable.loadTable[2].get();
    // Slot 2 still points to a song, but viewCount ends the list before it. The expected rows drop
    // their first four bytes to take the new numbers.
    songTable.viewTable[1] = songTable.loadTable[0].get();
    songTable.viewCount = 2;
    ASSERT_EQ(writeTitleList(), 0);
    EXPECT_EQ(readHost(root / "MUSIC" / "ORVENTA.TTL"),
              TTL_HEAD + "0001" + song3.substr(4) + "0002" + song1.substr(4) + RULE + "\r\n");

    // An empty view still replaces the earlier files, leaving the head and the closing rule.
    songTable.viewCount = 0;
    ASSERT_EQ(writeTitleList(), 0);
    ASSERT_EQ(writeDirList(), 0);
    EXPECT_EQ(readHost(root / "MUSIC" / "ORVENTA.TTL"), TTL_HEAD + RULE + "\r\n");
    EXPECT_EQ(readHost(root / "MUSIC" / "ORVENTA.DIR"), DIR_HEAD + RULE + "\r\n");
}

TEST_F(ListFiles, AFailedWriteKeepsTheOldFileAndIsReported) {
    test::FixtureDrives::write(root / "MUSIC" / "ORVENTA.TTL", "old list");
    for (unsigned call : {dos::CALL_CREATE, dos::CALL_WRITE, dos::CALL_SYNC, dos::CALL_REPLACE}) {
        SCOPED_TRACE(call);
        // The message waits for a key; RETURN is the key after it.
        pc98::startHeadless("SPACE RETURN");
        dos::FailingFileSeam failing(1, ENOSPC, call);
        {
            // The seam is in place for the write alone and is gone before the checks below.
            dos::ScopedFileSeam scope(failing);
            EXPECT_EQ(writeTitleList(), -1);
        }
        // Had no message taken the SPACE, this would read SPACE instead of RETURN.
        EXPECT_EQ(readKey(), KEYCODE_RETURN) << "the message waited for a key";
        EXPECT_EQ(readHost(root / "MUSIC" / "ORVENTA.TTL"), "old list");
        EXPECT_EQ(test::hostNames(root / "MUSIC").size(), 1u) << "no temporary is left";
    }
}

} // namespace
} // namespace orventa
