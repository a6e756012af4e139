// find-first / find-next: attribute masks, patterns, '.' and '..', DOS time
// stamps, and the directory cache behind them.
#include "dos_fixture.h"
#include "platform/dos/dos_state.h"

#include <ctime>
#include <fcntl.h>

namespace orventa::dos {
namespace {

using testing::DosFixture;
using testing::ScopedEnv;

// A search is one findFirst and then findNext on the same FindData until a call returns nonzero. A
// search that matches nothing and one that cannot start, such as one on an unmounted drive, both
// come back as an empty list. Names are kept in the order found, so comparing the result also
// checks the order of the directory.
std::vector<std::string> findAll(const std::string& pattern, uint8_t mask) {
    std::vector<std::string> names;
    FindData found;
    for (int rc = findFirst(pattern, mask, found); rc == 0; rc = findNext(found)) {
        names.push_back(found.name);
    }
    return names;
}

// Sets access and modification time alike, in whole seconds. The ASSERT returns from this helper
// only, so the calling test goes on after a failure here.
void setHostTime(const std::string& path, std::time_t when) {
    timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

class Find : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        makeDir("MUSIC/SUB");
        makeFile("MUSIC/SONG.MID", "12345");
        makeFile("MUSIC/ro.mid");
        makeFile("MUSIC/.hidden.mid");
        makeFile("MUSIC/b.rcp");
        // Leaving only the owner's read bit is what makes RO.MID carry ATTR_READONLY in the
        // attribute test below.
        std::filesystem::permissions(host("MUSIC/ro.mid"), std::filesystem::perms::owner_read);
        makeFile("top.mid");
    }
};

// Expected names stand in byte order of the host names, not of the DOS names: ".hidden.mid",
// "SONG.MID", "SUB", "b.rcp", "ro.mid". Upper case sorts before lower case, so B.RCP comes after
// SUB. The dot entries lead, and the root has none.
TEST_F(Find, AttributeMasksAndPatterns) {
    using Names = std::vector<std::string>;
    // The mask only adds to plain files: 0x00 and 0x21 give the same list, read-only RO.MID
    // included. Bit 0x10 adds SUB and the dot entries, and bit 0x02 the hidden file, so 0x12 gives
    // all seven names.
    struct Case {
        const char* pattern;
        uint8_t mask;
        Names names;
    } cases[] = {
        {"A:\\MUSIC\\*.*", 0x21, {"SONG.MID", "B.RCP", "RO.MID"}},
        {"A:\\MUSIC\\*.*", 0x00, {"SONG.MID", "B.RCP", "RO.MID"}},
        {"A:\\MUSIC\\*.*", 0x31, {".", "..", "SONG.MID", "SUB", "B.RCP", "RO.MID"}},
        {"A:\\MUSIC\\*.*", 0x10, {".", "..", "SONG.MID", "SUB", "B.RCP", "RO.MID"}},
        {"A:\\MUSIC\\*.*", 0x12, {".", "..", "HIDDEN~1.MID", "SONG.MID", "SUB", "B.RCP", "RO.MID"}},
        {"A:\\MUSIC\\*.MID", 0x31, {"SONG.MID", "RO.MID"}},
        {"a:\\music\\song.mid", 0x21, {"SONG.MID"}},
        {"A:\\MUSIC\\*.OPT", 0x31, {}},
        {"A:\\*.*", 0x31, {"MUSIC", "TOP.MID"}},
        {"A:\\MUSIC\\SUB\\*.*", 0x10, {".", ".."}},
        {"*.*", 0x21, {"TOP.MID"}},
        {"A:\\MUSIC\\", 0x31, {}},
        {"A:\\NOPE\\*.*", 0x31, {}},
        {"B:\\*.*", 0x31, {}},
    };
    for (const auto& c : cases) {
        // The mask shows in decimal in the trace: 0x31 reads as 49.
        SCOPED_TRACE(std::string(c.pattern) + " mask " + std::to_string(c.mask));
        EXPECT_EQ(findAll(c.pattern, c.mask), c.names);
    }
}

TEST_F(Find, EntryAttributesAndSizes) {
    struct Case {
        const char* pattern;
        uint8_t attrib;
        uint32_t size;
    } cases[] = {
        {"A:\\MUSIC\\SONG.MID", ATTR_ARCHIVE, 5},
        {"A:\\MUSIC\\RO.MID", ATTR_ARCHIVE | ATTR_READONLY, 0},
        {"A:\\MUSIC\\HIDDEN~1.MID", ATTR_ARCHIVE | ATTR_HIDDEN, 0},
        {"A:\\MUSIC\\SUB", ATTR_DIRECTORY, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        FindData found;
        // 0x37 is 0x01, 0x02, 0x04, 0x10 and 0x20 together, so hidden entries and directories pass
        // the filter and the test looks only at what is reported for them.
        ASSERT_EQ(findFirst(c.pattern, 0x37, found), 0);
        EXPECT_EQ(found.attrib, c.attrib);
        EXPECT_EQ(found.size, c.size);
        EXPECT_EQ(findNext(found), -1);
        // Asked again, a search that has run out must stay at its end and not start over.
        EXPECT_EQ(findNext(found), -1);
    }
}

// A DOS date packs year minus 1980, month and day: 2024 gives 44. A DOS time packs hours, minutes
// and seconds halved: 46 gives 23. JST-9 lies nine hours east of UTC, so 14:30 becomes 23:30 on
// the same day and one expected date serves both zones.
TEST_F(Find, DosTimeStampsFollowTz) {
    std::time_t when = 1709649046; // 2024-03-05 14:30:46 UTC
    setHostTime(host("MUSIC/SONG.MID"), when);
    // DOS dates cannot go below 1980, so this time must come out as the earliest stamp, 1 January
    // 1980 at 00:00, and not wrap round.
    setHostTime(host("MUSIC/b.rcp"), 100); // before 1980
    struct Case {
        const char* tz;
        uint16_t time;
    } cases[] = {
        {"UTC0", (14 << 11) | (30 << 5) | 23},
        {"JST-9", (23 << 11) | (30 << 5) | 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        ScopedEnv tz("TZ", c.tz);
        // The reset and the new mount come after TZ is changed, so the searches below start from
        // fresh state under the new zone.
        resetDos();
        mountDrive('A', root);
        FindData found;
        ASSERT_EQ(findFirst("A:\\MUSIC\\SONG.MID", 0x21, found), 0);
        EXPECT_EQ(found.wrDate, (44 << 9) | (3 << 5) | 5);
        EXPECT_EQ(found.wrTime, c.time);
        ASSERT_EQ(findFirst("A:\\MUSIC\\B.RCP", 0x21, found), 0);
        EXPECT_EQ(found.wrDate, (0 << 9) | (1 << 5) | 1);
        EXPECT_EQ(found.wrTime, 0);
    }
    // The last ScopedEnv is out of scope by now. The C library keeps the zone it last read, so
    // tzset makes it read TZ again before other tests convert times.
    tzset();
}

TEST_F(Find, OneListingServesManySearchesAndOpens) {
    // The counter is compared as a difference, so listings read before this point do not matter.
    std::size_t before = dosState().listingsRead;
    findAll("A:\\MUSIC\\*.*", 0x21);
    findAll("A:\\MUSIC\\*.MID", 0x21);
    for (const char* name : {"SONG.MID", "song.mid", "B.RCP", "RO.MID"}) {
        // Both spellings of SONG.MID must be found through the listing already held. A lookup that
        // read the directory again would raise the count above two.
        DosFile* f = openFile(std::string("A:\\MUSIC\\") + name, "rb");
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(closeFile(f), 0);
    }
    // The root and MUSIC, each once.
    EXPECT_EQ(dosState().listingsRead - before, 2u);
}

TEST_F(Find, CacheFollowsChangesOfTheDirectory) {
    EXPECT_EQ(findAll("A:\\MUSIC\\*.RCP", 0x21), (std::vector<std::string>{"B.RCP"}));
    makeFile("MUSIC/c.rcp");
    // A fixed time far in the past makes the directory's stamp differ from the cached one even if
    // the new file came within the same clock tick as the listing.
    setHostTime(host("MUSIC"), 1000000000);
    EXPECT_EQ(findAll("A:\\MUSIC\\*.RCP", 0x21), (std::vector<std::string>{"B.RCP", "C.RCP"}));

    DosFile* f = openFile("A:\\MUSIC\\D.RCP", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(writeText("abc\n", f), 0);
    EXPECT_EQ(closeFile(f), 0);
    FindData found;
    ASSERT_EQ(findFirst("A:\\MUSIC\\D.RCP", 0x21, found), 0);
    // Text mode turns the newline into CR LF, so the four characters of "abc\n" take five bytes.
    // The search right after the close must already show them.
    EXPECT_EQ(found.size, 5u);
    EXPECT_TRUE(hostExists("MUSIC/D.RCP"));

    // Renamed and removed behind the cache's back: opens follow the host.
    std::filesystem::rename(host("MUSIC/SONG.MID"), host("MUSIC/song.mid"));
    std::filesystem::remove(host("MUSIC/b.rcp"));
    f = openFile("A:\\MUSIC\\SONG.MID", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(closeFile(f), 0);
    EXPECT_EQ(openFile("A:\\MUSIC\\B.RCP", "rb"), nullptr);
    // Directory order is host name order: D.RCP before c.rcp.
    EXPECT_EQ(findAll("A:\\MUSIC\\*.RCP", 0x21), (std::vector<std::string>{"D.RCP", "C.RCP"}));
}

// Gives "(none)" when the open fails, so a missing file differs from an empty one, which gives "".
// The buffer takes 15 bytes and keeps a final zero. Longer content is cut, and content with a zero
// byte ends there.
std::string readWhole(const std::string& dosPath) {
    DosFile* f = openFile(dosPath, "rb");
    if (f == nullptr) {
        return "(none)";
    }
    char buffer[16] = {};
    readFile(buffer, sizeof buffer - 1, f);
    EXPECT_EQ(closeFile(f), 0);
    return buffer;
}

// Opens go through a descriptor of the directory held from the last open;
// once a search has seen another directory in its place, opens follow it.
TEST_F(Find, OpensFollowADirectoryReplacedBehindTheCache) {
    EXPECT_EQ(readWhole("A:\\MUSIC\\SONG.MID"), "12345");
    std::filesystem::rename(host("MUSIC"), host("OLD"));
    makeFile("MUSIC/SONG.MID", "new");
    EXPECT_EQ(findAll("A:\\MUSIC\\*.MID", 0x21), (std::vector<std::string>{"SONG.MID"}));
    EXPECT_EQ(readWhole("A:\\MUSIC\\SONG.MID"), "new");
    // The empty string means that RO.MID was opened in the moved directory and has no bytes. A
    // failed open would give "(none)".
    EXPECT_EQ(readWhole("A:\\OLD\\RO.MID"), "");
}

// A write must not land in a directory moved away from the path it names,
// even while the listing still shows that directory.
TEST_F(Find, WritesGoToTheDirectoryNowAtThePath) {
    // This read gets the directory cached before it is moved. No search follows the move, so the
    // write has to notice the change by itself.
    EXPECT_EQ(readWhole("A:\\MUSIC\\SONG.MID"), "12345");
    std::filesystem::rename(host("MUSIC"), host("OLD"));
    makeFile("MUSIC/SONG.MID", "new");
    DosFile* f = openFile("A:\\MUSIC\\SONG.MID", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(writeFile("written", 7, f), 7u);
    EXPECT_EQ(closeFile(f), 0);
    EXPECT_EQ(readHost("OLD/SONG.MID"), "12345");
    EXPECT_EQ(readHost("MUSIC/SONG.MID"), "written");
}

// Once the parent's listing names another directory, the cached listing of
// the old one (and the descriptor held for it) no longer stands for the path.
TEST_F(Find, OpensFollowADirectoryTheSystemRenamed) {
    EXPECT_EQ(readWhole("A:\\MUSIC\\SONG.MID"), "12345");
    // The rename goes through the DOS layer here, not behind its back, and the new MUSIC is then
    // made on the host. Both paths must lead to their own SONG.MID without a search in between.
    ASSERT_EQ(renameFile("A:\\MUSIC", "OLD"), 0);
    makeFile("MUSIC/SONG.MID", "new");
    EXPECT_EQ(readWhole("A:\\MUSIC\\SONG.MID"), "new");
    EXPECT_EQ(readWhole("A:\\OLD\\SONG.MID"), "12345");
}

TEST_F(Find, CacheStaysBoundedOnALongWalk) {
    // The walk covers a hundred files in ten directories, so a limit of 40 entries forces old
    // listings out on the way.
    dosState().cacheEntryLimit = 40;
    for (int d = 0; d < 10; ++d) {
        for (int f = 0; f < 10; ++f) {
            makeFile("WALK/D" + std::to_string(d) + "/F" + std::to_string(f), "");
        }
    }
    for (int d = 0; d < 10; ++d) {
        std::string dir = "A:\\WALK\\D" + std::to_string(d) + "\\*.*";
        EXPECT_EQ(findAll(dir, 0x21).size(), 10u) << dir;
        EXPECT_LE(dosState().cachedEntries, 40u);
    }
    // The listing in use survives a trim: a search goes on where it was.
    FindData found;
    // D0, D1 and D2 hold ten files each and WALK ten directories. With the root they would pass 40
    // entries, so the two searches below call for a trim while this one is still open. One of D0's
    // ten names is taken here and nine must follow.
    ASSERT_EQ(findFirst("A:\\WALK\\D0\\*.*", 0x21, found), 0);
    findAll("A:\\WALK\\D1\\*.*", 0x21);
    findAll("A:\\WALK\\D2\\*.*", 0x21);
    int rest = 0;
    while (findNext(found) == 0) {
        ++rest;
    }
    EXPECT_EQ(rest, 9);
}

// Aliases must come from the host names alone. After a reset and a changed directory time the
// second listing is made anew, and it has to hand out the same names. SONG.MID sorts before
// Song.mid and is exact, so Song.mid gets the alias.
TEST_F(Find, SameDirectorySameAliases) {
    makeFile("MUSIC/Song.mid");
    makeFile("MUSIC/Long Name.mid");
    auto first = findAll("A:\\MUSIC\\*.*", 0x21);
    setHostTime(host("MUSIC"), 1000000000);
    resetDos();
    mountDrive('A', root);
    EXPECT_EQ(findAll("A:\\MUSIC\\*.*", 0x21), first);
    EXPECT_EQ(first, (std::vector<std::string>{"LONGNA~1.MID", "SONG.MID", "SONG~1.MID", "B.RCP",
                                               "RO.MID"}));
}

} // namespace
} // namespace orventa::dos
