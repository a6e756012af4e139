// The play list file: its reading, and playing it pair by pair.
#include "batch_fixture.h"
#include "launcher/play_list.h"

namespace orventa::launcher {
namespace {

using testing::BatchFixture;

// The playing tests use BatchFixture's host, which records calls and reports and hands out result
// codes. The parse tests are plain TESTs because parsePlayList needs only lines of text.
class PlayListTest : public BatchFixture {};

// Ten lines make a whole file: two mode lines, three pairs of directory and command, and the
// closing pair with END:. The second pair names a batch file, so a test that wants it to run must
// write MUSIC/GO.BAT first.
std::vector<std::string> playList(const char* repeat, const char* random) {
    return {repeat,           random,   "DR:A:\\MUSIC\\", "peluxv4.exe /E SONG1.MID",
            "DR:A:\\MUSIC\\", "GO.BAT", "DR:A:\\SMF\\",   "peluxv4.exe /KT-2 /E TUNE.MID",
            "DR:A:\\MUSIC",   "END:"};
}

TEST(PlayListParse, ModeLinesPairsAndTheEndPair) {
    std::optional<PlayList> list = parsePlayList(playList("REPEATMODE", "RANDOMMODE"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->repeat);
    EXPECT_TRUE(list->random);
    ASSERT_EQ(list->songs.size(), 3u);
    // The DR: prefix is cut off and the rest is kept as written: a song's directory keeps its
    // trailing backslash, and endDir has none because its line has none.
    EXPECT_EQ(list->songs[1].dir, "A:\\MUSIC\\");
    EXPECT_EQ(list->songs[1].command, "GO.BAT");
    EXPECT_EQ(list->endDir, "A:\\MUSIC");

    list = parsePlayList(playList("NOREPMODE", "NORANDMODE"));
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->repeat);
    EXPECT_FALSE(list->random);
}

TEST(PlayListParse, DamagedFilesReadAsFarAsTheyHold) {
    // Without both mode lines there is no list at all, and a first line that is no mode word, as
    // in the batch form, gives none either.
    EXPECT_FALSE(parsePlayList({}));
    EXPECT_FALSE(parsePlayList({"NOREPMODE"}));
    EXPECT_FALSE(parsePlayList({"ECHO OFF", ":TTLAutoplay Bat File."}));
    // The last DR: line has no partner, so it counts neither as a song nor as the end directory:
    // five lines give one song and an empty endDir.
    std::optional<PlayList> cut =
        parsePlayList({"NOREPMODE", "NORANDMODE", "DR:A:\\", "X.BAT", "DR:A:\\"});
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->songs.size(), 1u);
    EXPECT_TRUE(cut->endDir.empty());
    // Here the song's directory line lacks its DR:, so the command after it must not become a
    // song.
    std::optional<PlayList> stray =
        parsePlayList({"NOREPMODE", "NORANDMODE", "A:\\", "X.BAT", "DR:A:\\", "END:"});
    ASSERT_TRUE(stray);
    EXPECT_TRUE(stray->songs.empty());

    // Five pairs more than the limit, and no END: pair: the surplus is dropped and the list still
    // reads.
    std::vector<std::string> many = {"NOREPMODE", "NORANDMODE"};
    for (std::size_t i = 0; i < PLAY_LIST_SONGS_MAX + 5; ++i) {
        many.insert(many.end(), {"DR:A:\\", "peluxv3.exe X.MID"});
    }
    EXPECT_EQ(parsePlayList(many)->songs.size(), PLAY_LIST_SONGS_MAX);
}

TEST_F(PlayListTest, EachPairRunsInItsDirectoryAndTheEndDirectoryIsCurrentAfter) {
    writeBatch("MUSIC/GO.BAT", {"ECHO OFF", "peluxv4.exe FROMBAT.MID"});
    BatchInterpreter interpreter(host);
    BatchOutcome outcome =
        playPlayList(*parsePlayList(playList("NOREPMODE", "NORANDMODE")), interpreter, host);
    EXPECT_EQ(outcome.end, BatchEnd::Finished);
    // GO.BAT's song stands between the two direct ones, which shows that a batch file runs to its
    // end before the next pair starts. Each entry holds the program, the directory current at the
    // call, and the arguments.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"PELUXV4.EXE A:\\MUSIC /E SONG1.MID",
                                                    "PELUXV4.EXE A:\\MUSIC FROMBAT.MID",
                                                    "PELUXV4.EXE A:\\SMF /KT-2 /E TUNE.MID"}));
    EXPECT_EQ(dos::getCurrentDirectory(), "A:\\MUSIC");
}

// The core writes a song's name as it is; "%%" reads as "%" only in a batch file.
TEST_F(PlayListTest, APercentPairIsPartOfTheNameOutsideBatchFiles) {
    writeBatch("MUSIC/GO.BAT", {"peluxv4.exe 7%%.MID"});
    BatchInterpreter interpreter(host);
    playPlayList(*parsePlayList({"NOREPMODE", "NORANDMODE", "DR:A:\\MUSIC\\",
                                 "peluxv4.exe /E 5%%.MID", "DR:A:\\MUSIC\\", "GO.BAT"}),
                 interpreter, host);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"PELUXV4.EXE A:\\MUSIC /E 5%%.MID",
                                                    "PELUXV4.EXE A:\\MUSIC 7%.MID"}));
}

TEST_F(PlayListTest, AResultOfTwoStopsTheListAlsoInRepeatMode) {
    // This GO.BAT plays one song, so a full pass of the three pairs makes three calls, one code
    // used for each.
    writeBatch("MUSIC/GO.BAT", {"peluxv4.exe FROMBAT.MID"});
    struct Case {
        const char* repeat;
        std::deque<int> codes;
        std::size_t calls;
    };
    // With {0, 2} the song inside GO.BAT returns 2 and the third pair never runs: 2 calls. A 1
    // does not stop the list: 3 calls. In repeat mode the 2 comes as the sixth code, at the end of
    // the second pass: 3 + 3 = 6 calls.
    const Case cases[] = {
        {"NOREPMODE", {0, 2}, 2},
        {"NOREPMODE", {1, 1, 1}, 3},
        {"REPEATMODE", {0, 0, 0, 0, 0, 2}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        // Clears the calls recorded for the case before, which would otherwise add to this one's
        // count.
        host = {};
        host.codes = c.codes;
        dos::changeDirectory("A:\\SMF");
        BatchInterpreter interpreter(host);
        playPlayList(*parsePlayList(playList(c.repeat, "NORANDMODE")), interpreter, host);
        EXPECT_EQ(host.calls.size(), c.calls);
        // The repeated case stops in A:\SMF, so it shows that the end directory is entered after a
        // stop too.
        EXPECT_EQ(dos::getCurrentDirectory(), "A:\\MUSIC");
    }
}

TEST_F(PlayListTest, ARepeatedListThatPlaysNothingStops) {
    // No codes are queued, so each call returns 1, which does not count as a song played. Without
    // this rule a repeated list of such songs would go round for ever.
    host.defaultCode = 1;
    BatchInterpreter interpreter(host);
    BatchOutcome outcome =
        playPlayList(*parsePlayList(playList("REPEATMODE", "NORANDMODE")), interpreter, host);
    EXPECT_EQ(outcome.end, BatchEnd::Stopped);
    EXPECT_EQ(host.calls.size(), 2u); // GO.BAT is missing: reported, nothing played
    EXPECT_EQ(host.reports.back(), "stopped: the repeated play list played no song");
}

TEST_F(PlayListTest, APairOnAMissingDirectoryIsSkipped) {
    BatchInterpreter interpreter(host);
    // Only the third pair can run. The first fails on its directory, the second on its drive, and
    // each leaves one report while the list goes on.
    playPlayList(
        *parsePlayList({"NOREPMODE", "NORANDMODE", "DR:A:\\GONE\\", "peluxv3.exe X.MID", "DR:Q:\\",
                        "peluxv3.exe Y.MID", "DR:A:\\", "peluxv3.exe Z.MID", "DR:A:\\", "END:"}),
        interpreter, host);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"PELUXV3.EXE A:\\ Z.MID"}));
    EXPECT_EQ(host.reports, (std::vector<std::string>{"not run: DR:A:\\GONE (no such directory)",
                                                      "not run: DR:Q:\\ (no such drive)"}));
}

} // namespace
} // namespace orventa::launcher
