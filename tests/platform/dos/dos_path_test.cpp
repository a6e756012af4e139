// DOS paths: resolution through the cache, '.' and '..', the limits, the
// current directory of each drive, and the DOS form of host paths.
#include "dos_fixture.h"
#include "platform/codepage/codepage.h"

namespace orventa::dos {
namespace {

using codepage::sjis;
using testing::DosFixture;

class DosPaths : public DosFixture {
  protected:
    // The base set-up has to come first, since it creates the root and mounts A: on it. The tests
    // start in A:\MUSIC, so names without a leading backslash resolve there.
    void SetUp() override {
        DosFixture::SetUp();
        // The space and the length keep this name out of DOS form, so it can be reached only
        // through its alias, OLDSON~1.
        makeDir("MUSIC/Old Songs");
        makeDir("表");
        makeDir("sub");
        makeFile("MUSIC/SONG.MID");
        makeFile("MUSIC/Old Songs/a.mid");
        makeFile("readme.txt");
        makeFile("表/x.mid");
        makeFile("MUSIC/\x8b\xc8.mid"); // a host name in raw Shift-JIS bytes
        ASSERT_EQ(changeDirectory("A:\\MUSIC"), 0);
    }
};

// The last component may be missing, as in new.txt, but the directories before it must exist:
// NOPE\X.TXT gives no path, and neither does SONG.MID\X, which uses a file as a directory. Going
// up from the root stays at the root, so three ".." from A:\MUSIC still end at A:\README.TXT.
TEST_F(DosPaths, ResolvesToCanonicalForm) {
    struct Case {
        std::string path;
        std::optional<std::string> full;
    } cases[] = {
        {"SONG.MID", "A:\\MUSIC\\SONG.MID"},
        {"song.mid", "A:\\MUSIC\\SONG.MID"},
        {"A:song.mid", "A:\\MUSIC\\SONG.MID"},
        {"\\readme.txt", "A:\\README.TXT"},
        {"a:\\Music\\.\\Song.Mid", "A:\\MUSIC\\SONG.MID"},
        {"..\\README.TXT", "A:\\README.TXT"},
        {"..\\..\\..\\README.TXT", "A:\\README.TXT"},
        {"A:\\..", "A:\\"},
        {"OLDSON~1\\A.MID", "A:\\MUSIC\\OLDSON~1\\A.MID"},
        {"A:/MUSIC/SONG.MID", "A:\\MUSIC\\SONG.MID"},
        {"new.txt", "A:\\MUSIC\\NEW.TXT"},
        {sjis("\\表\\X.MID"), sjis("A:\\表\\X.MID")},
        {"NOPE\\X.TXT", std::nullopt},
        {"SONG.MID\\X", std::nullopt},
        {"B:\\X", std::nullopt},
        {"Old Songs\\a.mid", std::nullopt},
        {"TOOLONGNAME.TXT", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fullPath(c.path), c.full);
    }
    // An existing file is returned in its host spelling, whatever case was asked for. A new name
    // keeps the case it was given, so New.Txt stays New.Txt here although fullPath would
    // upper-case it.
    EXPECT_EQ(hostPathOf("OLDSON~1\\A.MID"), host("MUSIC/Old Songs/a.mid"));
    EXPECT_EQ(hostPathOf("New.Txt"), host("MUSIC/New.Txt"));
    EXPECT_EQ(hostPathOf("\x8b\xc8.MID"), host("MUSIC/\x8b\xc8.mid"));
    // Opening the file shows that the raw bytes reach the host unchanged, not only that the path
    // string looks right.
    DosFile* f = openFile("\x8b\xc8.MID", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(closeFile(f), 0);
}

// The host path must be absolute, exist and lie under a mounted root. Its ".." parts are worked
// out before the match, and each long name is replaced by its alias.
TEST_F(DosPaths, HostPathsInDosForm) {
    EXPECT_EQ(dosPathOfHost(host("MUSIC/Old Songs")), "A:\\MUSIC\\OLDSON~1");
    EXPECT_EQ(dosPathOfHost(host("MUSIC/../readme.txt")), "A:\\README.TXT");
    EXPECT_EQ(dosPathOfHost(root), "A:\\");
    EXPECT_EQ(dosPathOfHost("/"), std::nullopt);
    EXPECT_EQ(dosPathOfHost(host("missing")), std::nullopt);
    EXPECT_EQ(dosPathOfHost("relative/path"), std::nullopt);
}

TEST_F(DosPaths, EachDriveHasItsOwnCurrentDirectory) {
    makeFile("sub/b.txt");
    ASSERT_EQ(mountDrive('B', host("sub")), 0);
    // Made after B: was mounted, so the lookup must notice a directory that appeared later.
    makeDir("sub/inner");
    EXPECT_EQ(changeDirectory("B:\\INNER"), 0);
    // Changing the directory of B: does not make B: the current drive. Drives count from 0 here
    // and in setCurrentDrive, but from 1 in getCurrentDirectory, where 2 means B:.
    EXPECT_EQ(currentDrive(), 0);
    EXPECT_EQ(getCurrentDirectory(), "A:\\MUSIC");
    EXPECT_EQ(getCurrentDirectory(2), "B:\\INNER");
    // The ".." starts from the current directory of B:, \INNER, although A: is the current drive.
    EXPECT_EQ(fullPath("B:..\\B.TXT"), "B:\\B.TXT");

    EXPECT_EQ(setCurrentDrive(1), 0);
    EXPECT_EQ(getCurrentDirectory(), "B:\\INNER");
    // Number 4 is E:, which is not mounted; the refusal must leave B: current.
    EXPECT_EQ(setCurrentDrive(4), -1);
    EXPECT_EQ(currentDrive(), 1);
    EXPECT_EQ(getCurrentDirectory(5), std::nullopt);

    EXPECT_EQ(changeDirectory("\\"), 0);
    EXPECT_EQ(getCurrentDirectory(), "B:\\");
    // A file and a missing directory are both refused, and A: stays in \MUSIC, as the last check
    // shows.
    EXPECT_EQ(changeDirectory("A:\\README.TXT"), -1);
    EXPECT_EQ(changeDirectory("A:\\NOPE"), -1);
    EXPECT_EQ(getCurrentDirectory(1), "A:\\MUSIC");
}

TEST_F(DosPaths, LimitsRefuseNeverCut) {
    // Six components of 9 bytes and one of 10: a directory part of 64 bytes.
    std::string deep = "D1234567/D1234567/D1234567/D1234567/D1234567/D1234567/ABCDE.FGH";
    makeDir(deep + "/X");
    makeFile(deep + "/12345678.123");
    std::string dosDeep =
        "A:\\D1234567\\D1234567\\D1234567\\D1234567\\D1234567\\D1234567\\ABCDE.FGH";
    // The drive prefix "A:" takes 2 bytes and the directory part, with its leading backslash,
    // takes 54 + 10 = 64, so the path sits exactly on the limit.
    ASSERT_EQ(dosDeep.size(), 2u + DOS_DIR_MAX);

    EXPECT_EQ(changeDirectory(dosDeep), 0);
    // The longest legal path: 66 bytes of directory, a backslash and a 12-byte name make 79, which
    // must equal DOS_PATH_MAX.
    auto file = fullPath("12345678.123");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), DOS_PATH_MAX);
    // X exists on the host, but "\X" would bring the directory part to 66 bytes. Each way in has
    // to refuse it whole, because a shortened path could name some other file.
    EXPECT_EQ(changeDirectory("X"), -1);
    EXPECT_EQ(fullPath("X\\A.TXT"), std::nullopt);
    EXPECT_EQ(openFile("X\\A.TXT", "w"), nullptr);
    EXPECT_EQ(dosPathOfHost(host(deep + "/X")), std::nullopt);
    EXPECT_EQ(getCurrentDirectory(), dosDeep);
}

TEST_F(DosPaths, RemovedDirectoryFailsQuietly) {
    // The current directory of A: now names something that is gone. Lookups, opens and searches in
    // it must fail, while ".." must still lead back to the root.
    std::filesystem::remove_all(host("MUSIC"));
    EXPECT_EQ(fullPath("SONG.MID"), std::nullopt);
    EXPECT_EQ(openFile("SONG.MID", "rb"), nullptr);
    EXPECT_EQ(openFile("NEW.TXT", "w"), nullptr);
    FindData found;
    EXPECT_EQ(findFirst("*.*", 0x21, found), -1);
    EXPECT_EQ(changeDirectory(".."), 0);
    EXPECT_EQ(getCurrentDirectory(), "A:\\");
}

// A walk knows a directory it is already in by its identity, whatever path
// and links led there; a listing shows a self-link once, as an entry.
TEST_F(DosPaths, IdentityFollowsLinks) {
    makeDir("LOOPS/OLD");
    // SELF points back at its own parent, so a walk that compared paths instead of identities
    // would go down through SELF\SELF without end.
    std::filesystem::create_directory_symlink(host("LOOPS"), host("LOOPS/SELF"));
    std::filesystem::create_directory_symlink(host("LOOPS/OLD"), host("AWAY"));
    const auto music = identityOf("A:\\LOOPS");
    ASSERT_TRUE(music.has_value());
    // One link, two links and a trailing backslash all lead to the same directory, so the identity
    // has to be equal each time.
    EXPECT_EQ(identityOf("A:\\LOOPS\\SELF\\"), music);
    EXPECT_EQ(identityOf("A:\\LOOPS\\SELF\\SELF"), music);
    EXPECT_EQ(identityOf("A:\\AWAY"), identityOf("A:\\LOOPS\\OLD"));
    EXPECT_NE(identityOf("A:\\LOOPS\\OLD"), music);
    EXPECT_NE(identityOf("A:\\"), music);
    EXPECT_EQ(identityOf("A:\\MISSING"), std::nullopt);

    std::vector<std::string> names;
    FindData found;
    for (int rc = findFirst("A:\\LOOPS\\*.*", ATTR_DIRECTORY, found); rc == 0;
         rc = findNext(found)) {
        names.push_back(found.name);
    }
    // The two dot entries come first and the rest follow in name order. SELF is listed as a plain
    // entry and is not entered.
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "OLD", "SELF"}));
}

} // namespace
} // namespace orventa::dos
