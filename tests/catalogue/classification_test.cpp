// Classification of directory entries and the title text helpers.
#include "catalogue/classification.h"
#include "catalogue_fixture.h"
#include "platform/dos/file_seam.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace orventa {
namespace {

using namespace std::string_literals;
using test::FixtureDrives;
using test::metaEvent;
using test::smfFile;
using test::stampOf;

// Drives the title helpers on plain buffers first, then classifyFile on real files. The
// ClassifyFile fixture mounts a temporary directory as drive A; a test writes a host file, calls
// classifyFile with a directory, name, packed date and time and attributes, and on 0 reads the
// outcome from the shared songTable.scanResult. A return of -1 means the entry is no song, and the
// tests then leave scanResult alone. Titles are compared over their full 32 text bytes, so the
// padding counts as well.
std::string titleOf(const char (&title)[TITLE_BYTES]) {
    return std::string(title, TITLE_TEXT_BYTES);
}

// Positions count from 0, so byte 31 is the last of the 32 text bytes. A two-byte character that
// starts there has lost its second byte to the cut, and its lead byte is replaced by a space,
// which keeps the length. One that starts at byte 30 still fits whole.
TEST(CutTitle, NeverLeavesHalfATwoByteCharacter) {
    struct Case {
        const char* label;
        std::string text;
        std::string cut;
    };
    const std::string a31(31, 'a');
    const std::string a30(30, 'a');
    const Case cases[] = {
        {"lead byte at byte 31 becomes a space", a31 + "\x82", a31 + " "},
        {"character at bytes 30 and 31 is kept", a30 + "\x82\xA0" + "zz", a30 + "\x82\xA0"},
        {"lead byte before the NUL becomes a space", "ab\x88", "ab "},
        {"0x80 counts as a lead byte", a31 + "\x80", a31 + " "},
        {"half-width katakana are single bytes", std::string(32, '\xB1') + "zz",
         std::string(32, '\xB1')},
        {"short text is untouched", "Song", "Song"},
    };
    // Readers hand over at most 32 bytes and a NUL.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TitleBuffer title = {};
        // Copies at most 32 bytes into a zeroed buffer, so a NUL follows the text even when the
        // case is longer, as with the 34-byte katakana one.
        std::memcpy(title, c.text.data(), std::min(c.text.size(), TITLE_TEXT_BYTES));
        cutTitle(title);
        EXPECT_EQ(std::string(title), c.cut);
    }
}

// DOS time counts in steps of two seconds: 58 is stored as 29 and 56 as 28, so the two stamps are
// neighbours and differ only in the last digit of the text.
TEST(FormatDateTime, ZeroPaddedTextWithTheNecSeparator) {
    char text[DATE_TIME_BYTES];
    const auto stamp = stampOf(1996, 3, 7, 10, 20, 58);
    formatDateTime(text, stamp.date, stamp.time);
    // The literal is split after \x86 because a hex escape takes every hex digit that follows, and
    // the E would become part of it.
    EXPECT_EQ(std::string(text), "1996/03/07 \x86"
                                 "E 10:20:58");

    char earlier[DATE_TIME_BYTES];
    const auto before = stampOf(1996, 3, 7, 10, 20, 56);
    formatDateTime(earlier, before.date, before.time);
    EXPECT_LT(std::strcmp(earlier, text), 0) << "byte order is time order";
}

// Text of spaces only counts as blank, just like empty text, but a real title keeps its outer
// spaces.
TEST(TitleOrFileName, BlankTextGivesTheFileName) {
    TitleBuffer title = {};
    titleOrFileName(title, "   ", "A:\\MUSIC\\SONG.MID");
    EXPECT_EQ(std::string(title), "SONG.MID");
    titleOrFileName(title, "", "A:\\MUSIC\\X");
    EXPECT_EQ(std::string(title), "X");
    titleOrFileName(title, " Real ", "A:\\MUSIC\\SONG.MID");
    EXPECT_EQ(std::string(title), " Real ");
    // A trail byte 0x5C is not a separator.
    titleFromFileName(title, "A:\\\x95\x5C\\\x95\x5C.MID");
    // The directory and the file name both hold the byte pair 95 5C. A search for the last 5C byte
    // alone would stop inside the name and return ".MID".
    EXPECT_EQ(std::string(title), "\x95\x5C.MID");
}

// An extension that is neither a song's nor excluded falls through to KIND_ESEQ, and so does an
// empty one: ".4" is excluded and gives 0, while ".5" gives KIND_ESEQ. Letter case doesn't matter
// here, unlike in readerNumber.
TEST(KindFromExtension, SongExtensionsThenExclusionsThenBatThenEseq) {
    struct Case {
        const char* extension;
        FormatKind kind;
    };
    const Case cases[] = {
        {".SNG", KIND_SNG}, {".std", KIND_STD},  {".Mid", KIND_MID}, {".MFF", KIND_MFF},
        {".MMC", KIND_MMC}, {".MM2", KIND_MM2},  {".MCP", KIND_MCP}, {".RCP", KIND_RCP},
        {".SEQ", KIND_SEQ}, {".RMF", KIND_RMF},  {".BAT", KIND_BAT}, {".bat", KIND_BAT},
        {".DOC", 0},        {".c", 0},           {".SWP", 0},        {".4", 0},
        {".DTA", 0},        {".XYZ", KIND_ESEQ}, {"", KIND_ESEQ},    {".5", KIND_ESEQ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(kindFromExtension(c.extension), c.kind);
    }
    EXPECT_EQ(readerNumber(".SNG"), 1);
    EXPECT_EQ(readerNumber(".MMC"), 8);
    EXPECT_EQ(readerNumber(".BAT"), 11);
    EXPECT_EQ(readerNumber(".mid"), 0) << "the reader list compares exact bytes";
    EXPECT_EQ(readerNumber(".SN"), 0);
}

class ClassifyFile : public ::testing::Test {
  protected:
    FixtureDrives drives;
    // Must stay below drives: members are initialised in the order they are declared, and mount
    // needs the finished fixture.
    std::filesystem::path root = drives.mount('A');

    // Passes the same stamp that write gives a file by default. Attribute 0x20 is the DOS archive
    // bit of an ordinary file.
    int classify(const char* name, std::uint8_t attributes = 0x20) {
        const auto stamp = stampOf(1995, 6, 15, 12, 30, 0);
        return classifyFile("A:\\", name, stamp.date, stamp.time, attributes);
    }
};

TEST_F(ClassifyFile, FillsTheScanResult) {
    drives.write(root / "SONG.MID", smfFile(metaEvent(0x03, "Moon")),
                 stampOf(1996, 3, 7, 10, 20, 58));
    const auto stamp = stampOf(1996, 3, 7, 10, 20, 58);
    ASSERT_EQ(classifyFile("A:\\", "SONG.MID", stamp.date, stamp.time, 0x20), 0);
    const SongEntry& result = songTable.scanResult;
    EXPECT_EQ(result.kind, KIND_MID);
    // The name is padded to eight columns before the extension, which makes 12 bytes and a NUL.
    EXPECT_EQ(std::string(result.fileName), "SONG    .MID");
    EXPECT_EQ(titleOf(result.title), "Moon" + std::string(28, ' '));
    // The title field has 35 bytes: 32 of text, filled up with spaces, then three zero bytes.
    EXPECT_EQ(result.title[32], '\0');
    EXPECT_EQ(result.title[33], '\0');
    EXPECT_EQ(result.title[34], '\0');
    EXPECT_EQ(std::string(result.dateTime), "1996/03/07 \x86"
                                            "E 10:20:58");
}

// The stored name has 37 bytes. A cut at 32 leaves 31 letters and the lead byte 82, which then
// turns into a space.
TEST_F(ClassifyFile, NameOverThirtyTwoBytesIsCutBeforeASplitCharacter) {
    drives.write(root / "LONG.MID",
                 smfFile(metaEvent(0x03, std::string(31, 'n') + "\x82\xA0" + "tail")));
    ASSERT_EQ(classify("LONG.MID"), 0);
    EXPECT_EQ(titleOf(songTable.scanResult.title), std::string(31, 'n') + " ");
}

TEST_F(ClassifyFile, FileWithoutExtensionIsEseqOrNothing) {
    drives.write(root / "X", "plain text, no signature");
    EXPECT_EQ(classify("X"), -1);
    // Overwrites X with the signature at offset 11. The file is too short to hold a title, so the
    // file name serves as one.
    drives.write(root / "X", test::bytesAt(std::string(30, '\0'), 11, "ESEQ"));
    ASSERT_EQ(classify("X"), 0);
    EXPECT_EQ(songTable.scanResult.kind, KIND_ESEQ);
    EXPECT_EQ(std::string(songTable.scanResult.fileName), "X" + std::string(11, ' '));
    EXPECT_EQ(titleOf(songTable.scanResult.title), "X" + std::string(31, ' '));
}

// The title is what follows ":TTL" on the first line, with its leading space kept: 8 bytes of text
// and 24 of padding.
TEST_F(ClassifyFile, BatchFileNeedsItsTitleLine) {
    drives.write(root / "PLAY.BAT", ":TTL Evening\r\npeluxv3 a.mid\r\n");
    drives.write(root / "OTHER.BAT", "@echo off\r\n");
    ASSERT_EQ(classify("PLAY.BAT"), 0);
    EXPECT_EQ(songTable.scanResult.kind, KIND_BAT);
    EXPECT_EQ(titleOf(songTable.scanResult.title), " Evening" + std::string(24, ' '));
    EXPECT_EQ(classify("OTHER.BAT"), -1);
}

TEST_F(ClassifyFile, MmcUsesTheMcpLayout) {
    drives.write(root / "A.MMC", test::bytesAt(std::string(40, '\0'), 2, "Micro"));
    ASSERT_EQ(classify("A.MMC"), 0);
    EXPECT_EQ(songTable.scanResult.kind, KIND_MMC);
    EXPECT_EQ(titleOf(songTable.scanResult.title), "Micro" + std::string(27, ' '));
}

// The content would pass as ESEQ, so the extension alone must turn the file away. The seam is
// installed after the write and counts open calls.
TEST_F(ClassifyFile, ExcludedFilesAreNeverOpened) {
    drives.write(root / "X.DOC", test::bytesAt(std::string(30, '\0'), 11, "ESEQ"));
    dos::FailingFileSeam counter(0, 0, dos::CALL_OPEN);
    dos::ScopedFileSeam installed(counter);
    EXPECT_EQ(classify("X.DOC"), -1);
    EXPECT_EQ(counter.callCount(), 0);
}

// SUB.MID is a directory with a song's extension, so attribute 0x10 has to decide; 0x08 marks a
// volume label. GONE.MID has a normal attribute but can't be opened.
TEST_F(ClassifyFile, DirectoriesVolumeLabelsAndUnreadableFilesAreNotSongs) {
    drives.write(root / "SUB.MID" / "IN.MID", smfFile(""));
    EXPECT_EQ(classify("SUB.MID", 0x10), -1);
    EXPECT_EQ(classify("LABEL", 0x08), -1);
    EXPECT_EQ(classify("GONE.MID"), -1);
}

} // namespace
} // namespace orventa
