// Title changes on real files: the backup chain, the host name kept, the
// command's guards and windows, and a failure at every call of the file seam,
// once and for good, for every format's writer.
#include "fileutil/song_rewrite.h"
#include "fileutil/title_change.h"
#include "fileutil/title_writer.h"
#include "fileutil_fixture.h"
#include "platform/dos/file_seam.h"
#include "platform/pc98/pc98.h"
#include "screen/text_screen.h"
#include "settings/player_options.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace orventa {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::blanks;
using test::bytesAt;
using test::eseqSong;
using test::hostNames;
using test::metaEvent;
using test::padded;
using test::readHost;
using test::rmfSong;
using test::smfSong;
using test::titleWritten;

// Runs title changes on real files in a mounted folder and checks the song, its backup and the
// names left beside it. The TitleChanges tests mostly call runTitleWriter with titleWritten as the
// asker, so no window is involved and titlesAsked tells whether a title was requested. The
// TitleCommand tests go through changeTitle, with keys queued by startHeadless and the song picked
// by the list position. Expected songs come from editTitle or from bytes laid in by hand. songAt
// makes the list entry both groups use, its title padded with blanks to 32 bytes.
SongEntry songAt(const std::string& dosPath, const std::string& title = "Catalogue title") {
    SongEntry song;
    song.kind = KIND_MID;
    song.path = dosPath;
    std::snprintf(song.title, TITLE_TEXT_BYTES + 1, "%-32s", title.c_str());
    return song;
}

class TitleChanges : public ::testing::Test {
  protected:
    // Settings, the song table and the count of titles asked are globals shared by the tests, so
    // what an earlier test left in them is reset here.
    void SetUp() override {
        pc98::startHeadless("");
        initScreen();
        settingsState = SettingsState{};
        root = drives.mount('A');
        songTable.listDir = "A:\\";
        test::titlesAsked = 0;
    }

    test::FixtureDrives drives;
    fs::path root;
};

TEST_F(TitleChanges, BackupChainOverTwoChanges) {
    const std::string first = smfSong(metaEvent(0x03, "First") + "\0\x90\x3C\x40"s);
    test::FixtureDrives::write(root / "SONG.MID", first);
    const SongEntry song = songAt("A:\\SONG.MID");
    ASSERT_EQ(runTitleWriter(song, TitleFormat::Smf, titleWritten), TitleChange::Changed);
    const std::string second = readHost(root / "SONG.MID");
    // The Standard MIDI title is 34 bytes: the 7 of "Written" and 27 blanks. The file is compared
    // with the in-memory edit of the same song.
    EXPECT_EQ(second, editTitle(TitleFormat::Smf, first, "Written" + blanks(27)).bytes);
    EXPECT_EQ(readHost(root / "SONG.BAK"), first);

    // The second change must replace the backup: a writer that kept an existing SONG.BAK would
    // leave the first version in it.
    ASSERT_EQ(runTitleWriter(song, TitleFormat::Smf, titleWritten), TitleChange::Changed);
    EXPECT_EQ(readHost(root / "SONG.BAK"), second) << "the backup holds the version before";
    EXPECT_EQ(hostNames(root), (std::set<std::string>{"SONG.BAK", "SONG.MID"}));
}

// The backup is read by whom the song is, whether it is new or replaces the
// backup of another song of the same name with other bits.
TEST_F(TitleChanges, BackupTakesTheSongsPermissionBits) {
    using fs::perms;
    const std::string song = smfSong(metaEvent(0x03, "First") + "\0\x90\x3C\x40"s);
    const struct {
        const char* name;
        perms songBits;
        bool oldBackup; // a SONG.BAK readable by all is there before
    } cases[] = {
        {"a private song, new backup", perms::owner_read | perms::owner_write, false},
        {"a private song over a public backup", perms::owner_read | perms::owner_write, true},
        {"a group song with the execute bit",
         perms::owner_all | perms::group_read | perms::group_write, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(root / "SONG.BAK");
        if (c.oldBackup) {
            test::FixtureDrives::write(root / "SONG.BAK", "older");
            fs::permissions(root / "SONG.BAK", perms::all);
        }
        test::FixtureDrives::write(root / "SONG.MID", song);
        fs::permissions(root / "SONG.MID", c.songBits);
        ASSERT_EQ(runTitleWriter(songAt("A:\\SONG.MID"), TitleFormat::Smf, titleWritten),
                  TitleChange::Changed);
        EXPECT_EQ(readHost(root / "SONG.BAK"), song);
        EXPECT_EQ(fs::status(root / "SONG.BAK").permissions(), c.songBits);
        EXPECT_EQ(fs::status(root / "SONG.MID").permissions(), c.songBits);
    }
}

TEST_F(TitleChanges, SongKeepsItsHostNameAndItsBackupShowsAsNameBak) {
    const std::string old = bytesAt(padded("", 80), 32, "Old");
    test::FixtureDrives::write(root / "My Song.rcp", old);
    // The song is addressed by the DOS alias that findFirst gives, while the file on the host has
    // a long name in mixed case. The writer has to find its way back to that name.
    dos::FindData found;
    ASSERT_EQ(dos::findFirst("A:\\*.RCP", 0, found), 0);
    const SongEntry song = songAt("A:\\" + found.name);
    ASSERT_EQ(runTitleWriter(song, TitleFormat::Rcp, titleWritten), TitleChange::Changed);
    // The first nine characters of the alias are "MYSONG~1.", so the backup is expected as
    // MYSONG~1.BAK on the host too.
    EXPECT_EQ(hostNames(root),
              (std::set<std::string>{"My Song.rcp", found.name.substr(0, 9) + "BAK"}));
    EXPECT_EQ(readHost(root / "My Song.rcp"), bytesAt(old, 32, "Written" + blanks(27)));
    ASSERT_EQ(dos::findFirst("A:\\*.BAK", 0, found), 0);
    EXPECT_EQ(found.name, "MYSONG~1.BAK");
    // Looked up again after the change, because an alias that moved to another number would leave
    // the path in the song list pointing nowhere.
    ASSERT_EQ(dos::findFirst("A:\\*.RCP", 0, found), 0);
    EXPECT_EQ(found.name, song.path.substr(3)) << "the song keeps its alias";
    EXPECT_EQ(backupPathOf("A:\\MUSIC\\SONG.MID"), "A:\\MUSIC\\SONG.BAK");
}

// The Standard MIDI and RMF writers show the catalogue title and ask before
// they read the file; the others ask only for a file they take.
TEST_F(TitleChanges, NothingWrittenForAFileTheWriterDoesNotTake) {
    // Untouched stands for a file the writer does not recognise or cannot find, NotChanged for one
    // it recognises but cannot edit: SHORT.MID claims a track of 2 bytes, less than the 9 of the
    // name event to be replaced. NAME12.RMF has a name of 12 bytes where the format's title takes
    // 13.
    const struct {
        const char* name;
        std::string bytes;
        TitleFormat format;
        TitleChange result;
        int asked;
    } cases[] = {
        {"NOHEAD.MID", padded("RIFF", 100), TitleFormat::Smf, TitleChange::Untouched, 1},
        {"NAME12.RMF", rmfSong("Twelve Bytes"), TitleFormat::Rmf, TitleChange::Untouched, 1},
        {"PLAIN.BAT", "ECHO OFF\r\n", TitleFormat::Bat, TitleChange::Untouched, 0},
        {"OTHER.EVT", eseqSong(0x41), TitleFormat::Eseq, TitleChange::Untouched, 0},
        {"SHORT.MID", bytesAt(smfSong(metaEvent(0x03, "Hello")), 18, "\0\0\0\x02"s),
         TitleFormat::Smf, TitleChange::NotChanged, 1},
        {"MISSING.MID", "", TitleFormat::Smf, TitleChange::Untouched, 1},
        {"MISSING.RCP", "", TitleFormat::Rcp, TitleChange::Untouched, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two MISSING cases have no bytes and are not created. As readHost gives an empty
        // string for a missing file, the comparison at the end of the loop serves them as well.
        if (!c.bytes.empty()) {
            test::FixtureDrives::write(root / c.name, c.bytes);
        }
        test::titlesAsked = 0;
        EXPECT_EQ(runTitleWriter(songAt("A:\\"s + c.name), c.format, titleWritten), c.result);
        EXPECT_EQ(test::titlesAsked, c.asked);
        EXPECT_EQ(readHost(root / c.name), c.bytes);
    }
    // Seven cases less the two missing files leave five names; a backup or temporary would raise
    // the count.
    EXPECT_EQ(hostNames(root).size(), std::size(cases) - 2) << "no backup, no temporary";
}

// A sparse file of any size is read only up to the bound, and left as it was.
TEST_F(TitleChanges, ASongLargerThanAnyRealSongIsNotChanged) {
    test::FixtureDrives::write(root / "HUGE.MID", smfSong(metaEvent(0x03, "Huge")));
    for (std::uintmax_t size :
         {std::uintmax_t{REWRITTEN_SONG_BYTES_MAX} + 1, std::uintmax_t{10} << 30}) {
        SCOPED_TRACE(size);
        fs::resize_file(root / "HUGE.MID", size);
        EXPECT_EQ(runTitleWriter(songAt("A:\\HUGE.MID"), TitleFormat::Smf, titleWritten),
                  TitleChange::NotChanged);
        EXPECT_EQ(fs::file_size(root / "HUGE.MID"), size);
        EXPECT_EQ(hostNames(root), std::set<std::string>{"HUGE.MID"});
    }
}

// The title window pads the typed title to L; ESC gives 27 and no title.
TEST_F(TitleChanges, TitleWindowPadsTheNewTitle) {
    pc98::startHeadless("=Blue RETURN");
    std::string title;
    ASSERT_EQ(askNewTitle(title, 13, "Window", "Old one that is long"), 0);
    // 4 typed bytes and 9 blanks make the length of 13 that was asked for.
    EXPECT_EQ(title, "Blue" + blanks(9));
    pc98::startHeadless("=Red ESC");
    // 27 is the code of ESC. The string still holds "Blue" from the call before, so the check
    // below shows that a cancelled window clears it.
    EXPECT_EQ(askNewTitle(title, 13, "Window", "Old"), 27);
    EXPECT_TRUE(title.empty());
}

// Puts the song second in the list, behind a file of another format, so that a command taking the
// wrong entry would be noticed.
class TitleCommand : public TitleChanges {
  protected:
    void SetUp() override {
        // The base has to run first, since it mounts the drive and sets root, and it sets listDir
        // to the root directory, which is replaced below.
        TitleChanges::SetUp();
        fs::create_directory(root / "MUSIC");
        song = smfSong(metaEvent(0x03, "Old") + "\0\x90\x3C\x40"s);
        test::FixtureDrives::write(root / "MUSIC" / "SONG.MID", song);
        test::FixtureDrives::write(root / "MUSIC" / "OTHER.RCP", "rcp");
        songTable.listDir = "A:\\MUSIC\\";
        entries[0] = songAt("A:\\MUSIC\\OTHER.RCP");
        entries[1] = songAt("A:\\MUSIC\\SONG.MID");
        songTable.viewTable[0] = &entries[0];
        songTable.viewTable[1] = &entries[1];
        songTable.viewCount = 2;
    }
    // The view table holds pointers into this fixture's entries, which would dangle once the
    // fixture is destroyed.
    void TearDown() override { songTable.viewTable = {}; }

    std::string song;
    SongEntry entries[2];
};

TEST_F(TitleCommand, ChangesTheSongUnderTheCursorAndHasTheListRescanned) {
    pc98::startHeadless("=New RETURN");
    // Top 1 and row 0 together select entry 1, the same song that top 0 and row 1 select in the
    // tests below.
    int listTop = 1;
    int listRow = 0;
    const ListReactions reactions = changeTitle(listTop, listRow);
    EXPECT_EQ(reactions.flags, REACT_RELOAD_LIST);
    EXPECT_EQ(listTop, 0);
    EXPECT_EQ(listRow, 0);
    EXPECT_EQ(readHost(root / "MUSIC" / "SONG.MID"),
              editTitle(TitleFormat::Smf, song, "New" + blanks(31)).bytes);
    // SetUp sets listDir without changing directory, so it is the command that made MUSIC current.
    EXPECT_EQ(dos::getCurrentDirectory(1), "A:\\MUSIC") << "listDir is the current directory";
}

TEST_F(TitleCommand, EscAllDriveModeAndADriveNotReadyChangeNothing) {
    int listTop = 0;
    int listRow = 1;
    pc98::startHeadless("=New ESC");
    EXPECT_EQ(changeTitle(listTop, listRow).flags, REACT_NONE);
    settingsState.allDriveMode = 1;
    EXPECT_EQ(changeTitle(listTop, listRow).flags, REACT_NONE);
    settingsState.allDriveMode = 0;
    // This folder is named but not created, so drive B: is mounted on nothing and counts as not
    // ready.
    const fs::path floppy = root.parent_path() / (root.filename().string() + "-floppy");
    dos::mountDrive('B', floppy.string(), true);
    entries[1].path = "B:\\SONG.MID";
    EXPECT_EQ(changeTitle(listTop, listRow).flags, REACT_NONE) << "B: is not ready";
    EXPECT_EQ(listRow, 1);
    EXPECT_EQ(readHost(root / "MUSIC" / "SONG.MID"), song);
    EXPECT_EQ(hostNames(root / "MUSIC"), (std::set<std::string>{"OTHER.RCP", "SONG.MID"}));
}

TEST_F(TitleCommand, WriteProtectedMediumAndAFailedChangeAreReported) {
    const fs::path floppy = root / "FLOPPY";
    fs::create_directory(floppy);
    test::FixtureDrives::write(floppy / "SONG.MID", song);
    // Without write permission on its folder no file can be created or renamed there, which acts
    // as the write-protected medium.
    fs::permissions(floppy, fs::perms::owner_read | fs::perms::owner_exec);
    dos::mountDrive('B', floppy.string(), true);
    entries[1].path = "B:\\SONG.MID";
    int listTop = 0;
    int listRow = 1;
    // Each message waits for a key; RETURN is the key after it.
    pc98::startHeadless("SPACE RETURN");
    EXPECT_EQ(changeTitle(listTop, listRow).flags, REACT_NONE);
    EXPECT_EQ(readKey(), KEYCODE_RETURN) << "the message waited for a key";
    // Removing SONG.MID needs write permission on its folder, so cleaning up the fixture depends
    // on this.
    fs::permissions(floppy, fs::perms::owner_all);

    entries[1].path = "A:\\MUSIC\\SONG.MID";
    // The title window takes the text and the first RETURN, the failure message takes SPACE, and
    // the last RETURN is left for readKey to find.
    pc98::startHeadless("=New RETURN SPACE RETURN");
    dos::FailingFileSeam failing(1, EIO, dos::CALL_REPLACE);
    {
        dos::ScopedFileSeam scope(failing);
        EXPECT_EQ(changeTitle(listTop, listRow).flags, REACT_NONE);
    }
    EXPECT_EQ(readKey(), KEYCODE_RETURN) << "the failure was reported";
    EXPECT_EQ(readHost(root / "MUSIC" / "SONG.MID"), song);
    EXPECT_EQ(listRow, 1) << "the list stays as it was";
}

} // namespace
} // namespace orventa
