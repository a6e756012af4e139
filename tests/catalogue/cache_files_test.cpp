// The cache files: a build over fixture drives and what it reports, a walk
// past links to its own directories, loading with a filter, damaged caches,
// the stops, a failure at any file call, and the line reader.
#include "catalogue/cache_files.h"
#include "catalogue/read_line.h"
#include "catalogue_fixture.h"
#include "platform/dos/file_seam.h"
#include "support/small_tmpfs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orventa {
namespace {

using namespace std::string_literals;
using test::FixtureDrives;
using test::metaEvent;
using test::smfFile;

// Has all sixteen low bits set, so a load with it drops no record for its kind.
constexpr FormatKind ALL_KINDS = 0xFFFF;

// Binary mode keeps the \r\n pairs as they are on disk. A file that cannot be opened reads as an
// empty string, the same as an empty file.
std::string readHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds the expected bytes with encodeSongRecord and joins them without a separator, which is how
// the record file is laid out.
std::string recordsOf(std::initializer_list<SongEntry> entries) {
    std::string bytes;
    for (const SongEntry& entry : entries) {
        const SongRecordBytes record = encodeSongRecord(entry);
        bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    return bytes;
}

// Takes the file name already padded, as in "ONE     .MID", and pads the title to 32 bytes itself.
SongEntry songRecord(FormatKind kind, const char* fileName) {
    SongEntry entry;
    entry.kind = kind;
    std::snprintf(entry.fileName, FILE_NAME_BYTES, "%s", fileName);
    std::snprintf(entry.title, TITLE_BYTES, "%-32s", fileName);
    // The literal is split after \x86 because a hex escape takes in as many hex digits as follow,
    // and E is one.
    std::snprintf(entry.dateTime, DATE_TIME_BYTES,
                  "1995/06/15 \x86"
                  "E 12:30:00");
    return entry;
}

// A record with the texts' bytes as given, whatever they hold.
SongEntry textsRecord(std::string_view fileName, std::string_view title,
                      std::string_view dateTime) {
    // Copies by the views' lengths, so a NUL inside a text and the bytes after it go in as well.
    // No length is checked: each text must fit its field.
    SongEntry entry;
    entry.kind = KIND_MID;
    std::memcpy(entry.fileName, fileName.data(), fileName.size());
    std::memcpy(entry.title, title.data(), title.size());
    std::memcpy(entry.dateTime, dateTime.data(), dateTime.size());
    return entry;
}

SongEntry endRecord() {
    SongEntry entry;
    makeEndRecord(entry);
    return entry;
}

// What a build reports, in order.
struct WalkRecorder : CacheBuildObserver {
    void directoryEntered(std::string_view directory, std::string_view pattern) override {
        entered.push_back(std::string(directory) + std::string(pattern));
    }
    void walkStopped(int reason) override { stops.push_back(reason); }
    std::vector<std::string> entered;
    std::vector<int> stops;
};

// The host names of a directory, dot-files included.
std::set<std::string> hostNames(const std::filesystem::path& dir) {
    // A set makes the comparison independent of the order in which the host lists the directory.
    // Dot-files have to be in it because leftover temporaries have names that start with
    // ".orventa".
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

class CacheFiles : public ::testing::Test {
  protected:
    // With RUVEZEV unset the cache goes to startDir, the root of drive A, where the tests look for
    // it. Both the environment and songTable outlive a test, so they are set here for each one.
    CacheFiles() {
        unsetenv("RUVEZEV");
        songTable.startDir = "A:\\";
    }

    WalkRecorder observer;

    FixtureDrives drives;
    std::filesystem::path a = drives.mount('A');
    std::filesystem::path b = drives.mount('B');

    // Six songs in four formats, each with its title in a different place: at byte 25 of the SNG,
    // at byte 32 of the RCP, in meta event 0x03 of the MIDI files and after :TTL in the batch
    // file. NOTES.TXT and the .DOT directory are there to be left out.
    void writeTwoDriveTree() {
        drives.write(a / "W.SNG", test::bytesAt(std::string(200, '\0'), 25, "Wind"));
        drives.write(a / "X.MID", smfFile(metaEvent(0x03, "Alpha")));
        drives.write(a / "NOTES.TXT", "excluded");
        drives.write(a / "SUB" / "Y.RCP", test::bytesAt(std::string(66, '\0'), 32, "Why"));
        drives.write(a / "SUB" / "DEEP" / "Z.MID", smfFile(""));
        drives.write(a / ".DOT" / "HIDDEN.MID", smfFile(""));
        drives.write(b / "B1.MID", smfFile(metaEvent(0x03, "Bee")));
        drives.write(b / "B2.BAT", ":TTL Batch\r\n");
    }

    // The two files belong together by position: line n names the path of record n. They are
    // written separately here so that a test can make them disagree.
    void writeCache(std::string_view lines, std::string_view records) {
        FixtureDrives::write(a / "ORVETMP1.DTA", lines);
        FixtureDrives::write(a / "ORVETMP2.DTA", records);
    }
};

TEST_F(CacheFiles, BuildWalksEveryDriveDepthFirstOwnFilesFirst) {
    writeTwoDriveTree();
    WalkRecorder recorder;
    EXPECT_EQ(buildCache("AB", recorder), WALK_DONE);
    // The files of a directory come before those of its subdirectories, so X.MID is listed ahead
    // of SUB\Y.RCP. The .DOT directory is not entered at all.
    EXPECT_EQ(recorder.entered, (std::vector<std::string>{"A:\\*.*", "A:\\SUB\\*.*",
                                                          "A:\\SUB\\DEEP\\*.*", "B:\\*.*"}));
    EXPECT_TRUE(recorder.stops.empty());
    EXPECT_EQ(readHostFile(a / "ORVETMP1.DTA"),
              "A:\\W.SNG\r\nA:\\X.MID\r\nA:\\SUB\\Y.RCP\r\n"
              "A:\\SUB\\DEEP\\Z.MID\r\nB:\\B1.MID\r\nB:\\B2.BAT\r\n");
    const std::string records = readHostFile(a / "ORVETMP2.DTA");
    // Six songs and the end record make seven.
    ASSERT_EQ(records.size(), 7 * SONG_RECORD_BYTES);
    EXPECT_EQ(records.substr(6 * SONG_RECORD_BYTES), recordsOf({endRecord()}));
    // The file name starts at byte 2 of a record, behind the kind, with its base padded to 8
    // characters.
    EXPECT_EQ(records.substr(2, 12), "W       .SNG");
    EXPECT_EQ(hostNames(a), (std::set<std::string>{".DOT", "NOTES.TXT", "ORVETMP1.DTA",
                                                   "ORVETMP2.DTA", "SUB", "W.SNG", "X.MID"}))
        << "no temporary is left";
}

TEST_F(CacheFiles, WalkNeverEntersADirectoryItIsAlreadyIn) {
    drives.write(b / "ONE.MID", smfFile(""));
    drives.write(b / "SUB" / "TWO.MID", smfFile(""));
    drives.write(a / "OTHER" / "THREE.MID", smfFile(""));
    // LOOP1, LOOP2 and UP all lead back to the root of B, where the walk already is. Following any
    // of them would list ONE.MID again under a longer path.
    std::filesystem::create_directory_symlink(b, b / "LOOP1");
    std::filesystem::create_directory_symlink(b, b / "LOOP2");
    std::filesystem::create_directory_symlink("..", b / "SUB" / "UP");
    // A link to elsewhere is followed.
    std::filesystem::create_directory_symlink(a / "OTHER", b / "SUB" / "AWAY");
    WalkRecorder recorder;
    // Only drive B is asked for, yet OTHER on drive A is walked through AWAY, and its song gets
    // the path on B by which it was reached.
    ASSERT_EQ(buildCache("B", recorder), WALK_DONE);
    EXPECT_EQ(readHostFile(a / "ORVETMP1.DTA"),
              "B:\\ONE.MID\r\nB:\\SUB\\TWO.MID\r\nB:\\SUB\\AWAY\\THREE.MID\r\n");
    EXPECT_EQ(recorder.entered,
              (std::vector<std::string>{"B:\\*.*", "B:\\SUB\\*.*", "B:\\SUB\\AWAY\\*.*"}));
}

// Two links at every level to the one directory of the next: 2^20 ways down
// to the last. Each directory is walked once, its song under the first way;
// walking every way would reach the song limit long before the end.
TEST_F(CacheFiles, WalkEntersEachDirectoryOnceThroughADiamondOfLinks) {
    constexpr int LEVELS = 20;
    // The leading dot keeps the walk from entering this directory directly, so the levels can be
    // reached only through the X and Y links.
    const auto levels = b / ".LEVELS";
    std::string expected;
    std::string way = "B:\\";
    for (int level = 1; level <= LEVELS; ++level) {
        const auto dir = levels / ("L" + std::to_string(level));
        drives.write(dir / "S.MID", smfFile(""));
        // The links for level 1 lie in the root of B, those for a later level in the directory
        // before it. X is taken before Y, so the expected song of level 2 is B:\X\X\S.MID.
        const auto from = level == 1 ? b : levels / ("L" + std::to_string(level - 1));
        std::filesystem::create_directory_symlink(dir, from / "X");
        std::filesystem::create_directory_symlink(dir, from / "Y");
        way += "X\\";
        expected += way + "S.MID\r\n";
    }
    // Far above the 20 songs that exist and far below the number of ways to them, so a walk that
    // repeated directories would stop here instead of returning WALK_DONE.
    songTable.songLimit = 1000;
    WalkRecorder recorder;
    ASSERT_EQ(buildCache("B", recorder), WALK_DONE);
    EXPECT_EQ(readHostFile(a / "ORVETMP1.DTA"), expected);
    // The root and the 20 levels give 21 entries.
    EXPECT_EQ(recorder.entered.size(), std::size_t{LEVELS + 1});
}

TEST_F(CacheFiles, LoadWithAFilterKeepsEachRecordWithItsLine) {
    writeTwoDriveTree();
    ASSERT_EQ(buildCache("AB", observer), WALK_DONE);
    // Of the six songs the mask drops W.SNG and Y.RCP, which leaves four. The line of a dropped
    // record has to be skipped too, or X.MID would get the path of W.SNG.
    EXPECT_EQ(loadCache(0x87FF & ~(KIND_RCP | KIND_SNG)), 4);
    const char* paths[] = {"A:\\X.MID", "A:\\SUB\\DEEP\\Z.MID", "B:\\B1.MID", "B:\\B2.BAT"};
    const char* names[] = {"X       .MID", "Z       .MID", "B1      .MID", "B2      .BAT"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(paths[i]);
        const SongEntry& entry = *songTable.loadTable[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.path, paths[i]);
        EXPECT_STREQ(entry.fileName, names[i]);
        // The view holds pointers to the loaded entries themselves, not copies of them.
        EXPECT_EQ(songTable.viewTable[static_cast<std::size_t>(i)], &entry);
    }
    EXPECT_EQ(std::string(songTable.loadTable[2]->title), "Bee" + std::string(29, ' '));
    // The end record moves up to follow the last kept song, index 4 here, rather than staying at
    // its place in the file.
    EXPECT_EQ(songTable.loadTable[4]->kind, KIND_END);
    ASSERT_NE(songTable.loadTable[TABLE_SLOTS - 1], nullptr);
    EXPECT_EQ(songTable.viewCount, 4);
}

TEST_F(CacheFiles, RuvezevNamesTheCacheDirectory) {
    writeTwoDriveTree();
    const auto c = drives.mount('C');
    std::filesystem::create_directories(c / "CACHE");
    // The variable holds a host path, while cacheDirectory gives it back as a drive path that ends
    // in a backslash. It takes precedence over startDir, which still points at A.
    setenv("RUVEZEV", (c / "CACHE").c_str(), 1);
    EXPECT_EQ(cacheDirectory(), "C:\\CACHE\\");
    ASSERT_EQ(buildCache("B", observer), WALK_DONE);
    EXPECT_TRUE(std::filesystem::exists(c / "CACHE" / "ORVETMP1.DTA"));
    EXPECT_FALSE(std::filesystem::exists(a / "ORVETMP1.DTA"));
    EXPECT_EQ(loadCache(ALL_KINDS), 2);
    // The environment belongs to the whole process, and the ReadLine tests have no fixture that
    // would clear it.
    unsetenv("RUVEZEV");
}

TEST_F(CacheFiles, TreeWithoutSongsGivesOnlyTheEndRecord) {
    drives.write(b / "A.DOC", "x");
    drives.write(b / "SUB" / "B.EXE", "x");
    EXPECT_EQ(buildCache("B", observer), WALK_DONE);
    EXPECT_EQ(readHostFile(a / "ORVETMP1.DTA"), "");
    EXPECT_EQ(readHostFile(a / "ORVETMP2.DTA"), recordsOf({endRecord()}));
    // An empty cache loads as 0 songs, which is distinct from the -1 for a missing one.
    EXPECT_EQ(loadCache(ALL_KINDS), 0);
    EXPECT_EQ(songTable.loadTable[0]->kind, KIND_END);
}

TEST_F(CacheFiles, DamagedCachesLoadWhatIsWhole) {
    // Has no end record, so a case that needs one adds it.
    const std::string two =
        recordsOf({songRecord(KIND_MID, "ONE     .MID"), songRecord(KIND_RCP, "TWO     .RCP")});
    struct Texts {
        std::string fileName;
        std::string title; // its 32 bytes; the three after them are zero
        std::string dateTime;
    };
    struct Case {
        const char* label;
        std::string lines;
        std::string records;
        int loaded;
        std::optional<Texts> first = std::nullopt; // of the first song, as loaded
    };
    const std::string name = "\x89\xb9\x8a\x79    .MID";
    const std::string title = std::string(30, 'a') + "\x89\xb9";
    // Split after \x86 so that the E is not read as part of the hex escape.
    const std::string date = "1996/03/07 \x86"
                             "E 10:20:58";
    auto oneSong = [](const SongEntry& entry) { return recordsOf({entry, endRecord()}); };
    // The count loaded is the smallest of the lines, the whole records and the records before the
    // end record. In the first case three lines meet two whole records and a torn one of 5 bytes,
    // which gives 2. In the third, one line meets two records, which gives 1.
    const Case cases[] = {
        {"torn last record", "A:\\ONE.MID\r\nA:\\TWO.RCP\r\nA:\\3.MID\r\n", two + "\x04\0ABC"s, 2},
        {"more lines than records, no end record", "a\r\nb\r\nc\r\nd\r\n", two, 2},
        {"fewer lines than records", "A:\\ONE.MID\r\n", two + recordsOf({endRecord()}), 1},
        {"end record stops the load", "a\r\nb\r\nc\r\n",
         recordsOf({songRecord(KIND_MID, "ONE     .MID"), endRecord()}) + two, 1},
        {"empty files", "", "", 0},
        {"texts the build writes are kept byte for byte", "A:\\X.MID\r\n",
         oneSong(textsRecord(name, title, date)), 1, Texts{name, title, date}},
        {"title with a lone lead byte at byte 31", "A:\\X.MID\r\n",
         oneSong(textsRecord(name, std::string(31, 'T') + "\x82", date)), 1,
         Texts{name, std::string(31, 'T') + " ", date}},
        {"title shorter than 32 bytes", "A:\\X.MID\r\n",
         oneSong(textsRecord(name, "Short\0junk"s, date)), 1,
         Texts{name, "Short" + std::string(27, ' '), date}},
        {"file name ending in a lone lead byte", "A:\\X.MID\r\n",
         oneSong(textsRecord("\x82\xa0\x82", title, date)), 1, Texts{"\x82\xa0 ", title, date}},
        {"date and time of another shape", "A:\\X.MID\r\n",
         oneSong(textsRecord(name, title, "1995/06/15 -- 12:30:00")), 1, Texts{name, title, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeCache(c.lines, c.records);
        EXPECT_EQ(loadCache(ALL_KINDS), c.loaded);
        EXPECT_EQ(songTable.loadCount, c.loaded);
        // Only the cases about texts fill this in; the others check the count alone.
        if (c.first) {
            const SongEntry& entry = *songTable.loadTable[0];
            EXPECT_EQ(std::string(entry.fileName), c.first->fileName);
            // Compares the full field rather than stopping at the first NUL, so stray bytes after
            // the 32 of the title would show up.
            EXPECT_EQ(std::string(entry.title, TITLE_BYTES), c.first->title + std::string(3, '\0'));
            EXPECT_EQ(std::string(entry.dateTime), c.first->dateTime);
        }
    }
}

TEST_F(CacheFiles, MissingCacheLeavesTheTableAlone) {
    // A good load comes first, so that there is a filled table for the failed load to leave
    // untouched.
    writeCache("A:\\ONE.MID\r\n", recordsOf({songRecord(KIND_MID, "ONE     .MID"), endRecord()}));
    ASSERT_EQ(loadCache(ALL_KINDS), 1);
    std::filesystem::remove(a / "ORVETMP2.DTA");
    EXPECT_EQ(loadCache(ALL_KINDS), -1);
    EXPECT_EQ(songTable.loadCount, 1);
    EXPECT_EQ(songTable.loadTable[0]->path, "A:\\ONE.MID");
}

TEST_F(CacheFiles, StopsAtTheSongLimit) {
    // Exactly 1200: the stop is reported although no further song exists.
    for (int i = 0; i < SONG_LIMIT; ++i) {
        // An empty file is enough, as it still counts as a song of kind KIND_MID.
        drives.write(b / (std::to_string(i) + ".MID"), "");
    }
    // The program may end while the stop message waits for a key: by then
    // the new pair stands and no temporary is left beside it.
    struct StopWitness : WalkRecorder {
        explicit StopWitness(std::filesystem::path cacheDir) : dir(std::move(cacheDir)) {}
        // Looks at the disk from inside the callback, because a check after buildCache returns
        // could not tell whether the files were already in place when the stop was reported.
        void walkStopped(int reason) override {
            WalkRecorder::walkStopped(reason);
            namesAtStop = hostNames(dir);
            recordBytesAtStop = readHostFile(dir / "ORVETMP2.DTA").size();
        }
        std::filesystem::path dir;
        std::set<std::string> namesAtStop;
        std::size_t recordBytesAtStop = 0;
    } witness(a);
    EXPECT_EQ(buildCache("B", witness), WALK_SONG_LIMIT);
    EXPECT_EQ(witness.stops, std::vector<int>{WALK_SONG_LIMIT});
    // The songs are on drive B, so the cache pair is all that may be found on A.
    EXPECT_EQ(witness.namesAtStop, (std::set<std::string>{"ORVETMP1.DTA", "ORVETMP2.DTA"}));
    // The limit counts songs only; the end record comes on top, which makes 1201 records.
    EXPECT_EQ(witness.recordBytesAtStop, (SONG_LIMIT + 1) * SONG_RECORD_BYTES);
    EXPECT_EQ(readHostFile(a / "ORVETMP2.DTA").size(), (SONG_LIMIT + 1) * SONG_RECORD_BYTES);

    EXPECT_EQ(loadCache(ALL_KINDS), SONG_LIMIT);
    EXPECT_EQ(songTable.loadTable[SONG_LIMIT - 1]->kind, KIND_MID);
    EXPECT_EQ(songTable.loadTable[SONG_LIMIT]->kind, KIND_END);
}

TEST_F(CacheFiles, StopsAreReportedAsTheyHappen) {
    struct Case {
        const char* label;
        int songLimit;
        int failingWrite;
        int stop;
    };
    // A failingWrite of 0 makes no call fail, so the first case ends at its limit of 2 songs. The
    // second has room for 60 songs and fails at the first write.
    const Case cases[] = {
        {"song limit", 2, 0, WALK_SONG_LIMIT},
        {"disk full", SONG_LIMIT, 1, WALK_DISK_FULL},
    };
    // Enough records to fill the record file's buffer, whose flush then fails.
    for (int i = 0; i < 60; ++i) {
        drives.write(b / ("S" + std::to_string(i) + ".MID"), "");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        songTable.songLimit = static_cast<std::int16_t>(c.songLimit);
        WalkRecorder recorder;
        dos::FailingFileSeam failing(c.failingWrite, ENOSPC, dos::CALL_WRITE);
        int result = 0;
        {
            // The inner block takes the failing seam out again before the results are checked.
            dos::ScopedFileSeam installed(failing);
            result = buildCache("B", recorder);
        }
        EXPECT_EQ(recorder.stops, std::vector<int>{c.stop});
        EXPECT_EQ(recorder.entered, std::vector<std::string>{"B:\\*.*"});
        // After a failed write only the report is checked here. The value returned for a full disk
        // is tested on a real small file system further down.
        if (c.failingWrite == 0) {
            EXPECT_EQ(result, c.stop);
        }
    }
}

// Whatever call fails (each rename and delete of the replacement included),
// the old pair or the new pair stands, never one of each and never none; a
// failure is reported. An old file whose deletion failed after the new pair
// is in place may stay behind, hidden.
TEST_F(CacheFiles, AFailureAtAnyCallLeavesTheOldPairOrTheNewPair) {
    const std::string oldLines = "A:\\OLD.MID\r\n";
    const std::string oldRecords = recordsOf({songRecord(KIND_MID, "OLD     .MID"), endRecord()});
    writeTwoDriveTree();
    constexpr unsigned CALLS = dos::CALL_WRITE | dos::CALL_CLOSE | dos::CALL_RENAME |
                               dos::CALL_DELETE | dos::CALL_CREATE | dos::CALL_SYNC |
                               dos::CALL_REPLACE;
    // Call number 0 lets the whole build succeed while the seam counts the calls. That count
    // bounds the loop below, so the mask must be the same in both places for the numbers to mean
    // the same calls.
    dos::FailingFileSeam clean(0, 0, CALLS);
    {
        dos::ScopedFileSeam installed(clean);
        writeCache(oldLines, oldRecords);
        ASSERT_EQ(buildCache("AB", observer), WALK_DONE);
    }
    const std::string newLines = readHostFile(a / "ORVETMP1.DTA");
    const std::string newRecords = readHostFile(a / "ORVETMP2.DTA");
    // Makes sure the seam really saw the build; with a count of 0 the loop would test nothing.
    ASSERT_GT(clean.callCount(), 4);
    for (int call = 1; call <= clean.callCount(); ++call) {
        SCOPED_TRACE(testing::Message() << "failing call " << call);
        // A round may have replaced the pair, so the old one is put back before the next.
        writeCache(oldLines, oldRecords);
        dos::FailingFileSeam failing(call, EPERM, CALLS);
        int result = 0;
        {
            dos::ScopedFileSeam installed(failing);
            result = buildCache("AB", observer);
        }
        // The result decides which pair must stand. WALK_DONE is possible despite the failure,
        // when the call that failed was the deletion of an old file after the replacement.
        const bool replaced = result == WALK_DONE;
        EXPECT_TRUE(replaced || result == -1) << result;
        EXPECT_EQ(readHostFile(a / "ORVETMP1.DTA"), replaced ? newLines : oldLines);
        EXPECT_EQ(readHostFile(a / "ORVETMP2.DTA"), replaced ? newRecords : oldRecords);
        for (const std::string& name : hostNames(a)) {
            if (name.starts_with(".orventa")) {
                const std::string left = readHostFile(a / name);
                EXPECT_TRUE(replaced && (left == oldLines || left == oldRecords))
                    << "temporary left: " << name;
                // Removed so that the next round does not take it for a leftover of its own.
                std::filesystem::remove(a / name);
            }
        }
    }
}

// A cache file that may not be replaced keeps the whole old pair.
TEST_F(CacheFiles, AReadOnlyCacheFileKeepsTheOldPair) {
    const std::string oldLines = "A:\\OLD.MID\r\n";
    const std::string oldRecords = recordsOf({songRecord(KIND_MID, "OLD     .MID"), endRecord()});
    writeTwoDriveTree();
    // Each file is protected in turn, since either one alone has to hold back the replacement of
    // both. New lines beside old records would give songs the wrong paths.
    for (const char* readOnly : {"ORVETMP1.DTA", "ORVETMP2.DTA"}) {
        SCOPED_TRACE(readOnly);
        writeCache(oldLines, oldRecords);
        std::filesystem::permissions(a / readOnly, std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
        EXPECT_EQ(buildCache("AB", observer), -1);
        EXPECT_EQ(readHostFile(a / "ORVETMP1.DTA"), oldLines);
        EXPECT_EQ(readHostFile(a / "ORVETMP2.DTA"), oldRecords);
        EXPECT_EQ(loadCache(ALL_KINDS), 1);
        // Write permission has to return before writeCache can fill the file again in the next
        // round.
        std::filesystem::permissions(a / readOnly, std::filesystem::perms::owner_all);
    }
}

TEST_F(CacheFiles, DiskFullStopLeavesAUsableCacheOnARealFullFileSystem) {
    struct Case {
        const char* size;
        bool oldPair;
        int result;
    };
    // One page holds no pair of files: the build fails and leaves nothing.
    const Case cases[] = {
        {"4k", false, -1},
        {"8k", false, WALK_DISK_FULL},
        {"40k", true, WALK_DISK_FULL},
        {"100k", false, WALK_DISK_FULL},
        {"100k", true, WALK_DISK_FULL},
    };
    for (int i = 0; i < SONG_LIMIT; ++i) {
        drives.write(b / ("SONG" + std::to_string(i) + ".MID"), "");
    }
    const std::filesystem::path cacheDrive = drives.mount('C');
    // The child's small file system is mounted for the child alone, so it copies what it finds to
    // this drive for the parent to read.
    const std::filesystem::path results = drives.mount('D');
    songTable.startDir = "C:\\";
    const std::string oldLines = "B:\\OLD.MID\r\n";
    const std::string oldRecords = recordsOf({songRecord(KIND_MID, "OLD     .MID"), endRecord()});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + (c.oldPair ? " over an old pair" : ""));
        // Emptied for each case, because the files of the case before would otherwise be counted
        // as this one's.
        std::filesystem::remove_all(results);
        std::filesystem::create_directory(results);
        const pid_t child = fork();
        if (child == 0) {
            if (!test::mountSmallTmpfs(cacheDrive.string(), c.size)) {
                // _exit skips the destructors and exit handlers, which the child has inherited
                // from the parent and which must run only there.
                _exit(test::NO_OWN_MOUNT);
            }
            if (c.oldPair) {
                FixtureDrives::write(cacheDrive / "ORVETMP1.DTA", oldLines);
                FixtureDrives::write(cacheDrive / "ORVETMP2.DTA", oldRecords);
            }
            WalkRecorder recorder;
            const int result = buildCache("B", recorder);
            // The temporary stream is closed at the end of this statement. That matters because
            // _exit would not flush a stream that is still open.
            std::ofstream(results / "result") << result << ' ' << recorder.stops.size();
            // Copies whatever is on the drive, temporaries included, so that a leftover shows up
            // in the parent's check.
            for (const auto& entry : std::filesystem::directory_iterator(cacheDrive)) {
                std::filesystem::copy_file(entry.path(), results / entry.path().filename());
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == test::NO_OWN_MOUNT) {
            GTEST_SKIP() << "no user namespace with a tmpfs of its own here";
        }
        ASSERT_EQ(WEXITSTATUS(status), 0);
        int result = 0;
        std::size_t stops = 0;
        std::ifstream(results / "result") >> result >> stops;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(stops, 1u) << "the stop is reported";
        // With no pair on the drive, the child's own result file is the only thing copied or
        // written.
        if (c.result == -1) {
            EXPECT_EQ(hostNames(results), (std::set<std::string>{"result"}));
            continue;
        }
        EXPECT_EQ(hostNames(results),
                  (std::set<std::string>{"ORVETMP1.DTA", "ORVETMP2.DTA", "result"}))
            << "no temporary is left";
        std::istringstream lines(readHostFile(results / "ORVETMP1.DTA"));
        const std::string records = readHostFile(results / "ORVETMP2.DTA");
        ASSERT_EQ(records.size() % SONG_RECORD_BYTES, 0u);
        ASSERT_GE(records.size(), SONG_RECORD_BYTES);
        // One record less than the file holds, as the last is the end record.
        const std::size_t songs = records.size() / SONG_RECORD_BYTES - 1;
        EXPECT_GT(songs, 0u);
        EXPECT_LT(songs, static_cast<std::size_t>(SONG_LIMIT));
        EXPECT_EQ(records.substr(songs * SONG_RECORD_BYTES), recordsOf({endRecord()}));
        std::size_t n = 0;
        for (std::string line; std::getline(lines, line); ++n) {
            SCOPED_TRACE(line);
            // Also keeps the copy below from reading past the end of the records.
            ASSERT_LT(n, songs);
            SongRecordBytes bytes;
            std::memcpy(bytes.data(), records.data() + n * SONG_RECORD_BYTES, bytes.size());
            SongEntry entry;
            decodeSongRecord(bytes, entry);
            // Takes what stands between "B:\" and the dot. For B:\SONG7.MID the dot is at 8, so 5
            // characters are taken and 3 spaces added. The longest name, SONG1199, has exactly 8
            // and needs none.
            const std::string name = line.substr(3, line.find('.') - 3);
            EXPECT_EQ(std::string(entry.fileName),
                      name + std::string(8 - name.size(), ' ') + ".MID");
        }
        EXPECT_EQ(n, songs) << "one line a record";
    }
}

TEST(ReadLine, LinesWithoutNewlineOverlongLinesAndStrayNuls) {
    FixtureDrives drives;
    const auto root = drives.mount('A');
    // A NUL inside a line must not make the reader skip the line after it.
    FixtureDrives::write(root / "LINES.TXT",
                         "short\r\n" + std::string(200, 'L') + "\r\nnu\0l\r\nnext\r\n\r\nlast"s);
    dos::DosFile* file = dos::openFile("A:\\LINES.TXT", "r");
    ASSERT_NE(file, nullptr);
    char line[READ_LINE_BYTES];
    // Of the 200 letters 126 are kept and the rest of that line is dropped, not returned as a line
    // of its own. The empty line is a line like the others, and "last" counts although no newline
    // ends it.
    const std::string expected[] = {"short", std::string(126, 'L'), "nu", "next", "", "last"};
    for (const std::string& text : expected) {
        ASSERT_EQ(readLine(line, file), 0);
        EXPECT_EQ(std::string(line), text);
    }
    // At the end of the file the buffer is emptied as well, so it does not keep the text of the
    // line before.
    EXPECT_EQ(readLine(line, file), -1);
    EXPECT_EQ(std::string(line), "");
    dos::closeFile(file);
}

// A line no system ever writes (a cache pair of zeros, say) ends the reading
// where it passes the bound, instead of costing a scan of all of it.
TEST(ReadLine, ALineBeyondTheScanBoundEndsTheFile) {
    FixtureDrives drives;
    const auto root = drives.mount('A');
    // The first line has exactly the permitted length and is still read, cut to 126 characters.
    // The second is one byte longer, so reading ends there and "next" is not reached.
    FixtureDrives::write(root / "LINES.TXT", std::string(READ_LINE_SCAN_MAX, 'L') + "\r\n" +
                                                 std::string(READ_LINE_SCAN_MAX + 1, '\0') +
                                                 "\r\nnext\r\n");
    dos::DosFile* file = dos::openFile("A:\\LINES.TXT", "r");
    ASSERT_NE(file, nullptr);
    char line[READ_LINE_BYTES];
    ASSERT_EQ(readLine(line, file), 0);
    EXPECT_EQ(std::string(line), std::string(126, 'L'));
    EXPECT_EQ(readLine(line, file), -1);
    EXPECT_EQ(std::string(line), "");
    dos::closeFile(file);
}

} // namespace
} // namespace orventa
