// Option files beside the marked songs and autoplay.bat in listDir, byte
// for byte; what a failure leaves; the option files read back as a song's
// switches.
#include "play/autoplay_batch.h"
#include "play/option_files.h"
#include "play/switch_source.h"
#include "play_fixture.h"

namespace orventa {
namespace {

namespace fs = std::filesystem;
using test::PlayFixture;

using OptionFiles = PlayFixture;

// SetUp leaves the default options live, and these yield the single switch /E, so each expected
// file is that line and the closing END. The option file takes the song's directory and base name
// with .OPT for the extension: B:\SMF\TUNE.MID gives B:\SMF\TUNE.OPT.
TEST_F(OptionFiles, EveryMarkedSongGetsTheLiveSwitches) {
    listSongs({{"A:\\MUSIC\\SONG1.MID"},
               {"A:\\MUSIC\\SKIP.MID", false},
               {"A:\\MUSIC\\GO.BAT"},
               {"B:\\SMF\\TUNE.MID"}});
    EXPECT_EQ(writeOptionFiles(), 0);
    EXPECT_EQ(readHost("A:\\MUSIC\\SONG1.OPT"), "/E\r\nEND\r\n");
    EXPECT_EQ(readHost("A:\\MUSIC\\GO.OPT"), "/E\r\nEND\r\n") << "a batch file gets one too";
    EXPECT_EQ(readHost("B:\\SMF\\TUNE.OPT"), "/E\r\nEND\r\n");
    EXPECT_FALSE(exists("A:\\MUSIC\\SKIP.OPT"));
}

TEST_F(OptionFiles, ASongKeepsItsSwitchesWhenTheOptionsChange) {
    // The RCP song is unmarked, so the file comes from the MID alone; the later lookup for the RCP
    // finds it through the base name SONG1.
    listSongs({{"A:\\MUSIC\\SONG1.MID"}, {"A:\\MUSIC\\SONG1.RCP", false}});
    settingsState.liveOptions.slots[slot::noReset] = 1;
    EXPECT_EQ(writeOptionFiles(), 0);
    EXPECT_EQ(readHost("A:\\MUSIC\\SONG1.OPT"), "/E\r\n/R\r\nEND\r\n");

    // The defaults yield /E alone, so the /R found below can only come from the file and not from
    // the live options.
    settingsState.liveOptions = settingsState.defaultOptions;
    settingsState.liveOptions.slots[slot::optFileMode] = 0;
    const SongFile rcp{"A:", "\\MUSIC\\", "SONG1", ".RCP"};
    SwitchList switches = switchesFor(rcp);
    // END closes the list and is not counted. The entries are read only if the count holds.
    ASSERT_EQ(switches.count, 2) << "two songs of one base name share the file";
    EXPECT_EQ(switches.entries[0], "/E");
    EXPECT_EQ(switches.entries[1], "/R");
}

TEST_F(OptionFiles, TheFirstFileThatCannotBeWrittenEndsTheRun) {
    // Files are written in display order, so SONG1 is done before SONG2 fails, and SONG3 is not
    // reached.
    listSongs({{"A:\\MUSIC\\SONG1.MID"}, {"A:\\MUSIC\\SONG2.MID"}, {"A:\\MUSIC\\SONG3.MID"}});
    // This text differs from the live switches, so a rewritten or truncated file would show.
    writeHost("A:\\MUSIC\\SONG2.OPT", "/KT-2\r\nEND\r\n");
    fs::permissions(host("A:\\MUSIC\\SONG2.OPT"), fs::perms::owner_read);
    pc98::startHeadless("RETURN"); // closes the message
    EXPECT_EQ(writeOptionFiles(), 1);
    EXPECT_EQ(readHost("A:\\MUSIC\\SONG1.OPT"), "/E\r\nEND\r\n");
    EXPECT_EQ(readHost("A:\\MUSIC\\SONG2.OPT"), "/KT-2\r\nEND\r\n");
    EXPECT_FALSE(exists("A:\\MUSIC\\SONG3.OPT"));
}

TEST_F(OptionFiles, NoMarkedSongWritesNothing) {
    listSongs({{"A:\\MUSIC\\SONG1.MID", false}});
    EXPECT_EQ(writeOptionFiles(), 0);
    EXPECT_FALSE(exists("A:\\MUSIC\\SONG1.OPT"));
}

using AutoplayBatch = PlayFixture;

TEST_F(AutoplayBatch, BytesOfTheFile) {
    struct Case {
        const char* name;
        std::vector<Song> songs;
        const char* listDir;
        const char* keys;
        int result;
        const char* file;
        const char* lines; // nullptr: no file written
    };
    // The typed title is padded with blanks in the :TTL line, so an empty one leaves blanks only.
    // A % is doubled, because the command interpreter takes a single one in a batch file as the
    // start of a parameter: 100%.MID becomes 100%%.MID. The last cd goes to startDir without its
    // closing backslash.
    const Case cases[] = {
        {"a title, a song and a batch file",
         {{"A:\\MUSIC\\SONG1.MID"}, {"A:\\MUSIC\\GO.BAT"}},
         "A:\\MUSIC",
         "MY SPACE BEST RETURN",
         0,
         "A:\\MUSIC\\autoplay.bat",
         ":TTLMY BEST                         \nECHO OFF\nA:\ncd A:\\MUSIC\npeluxv4.exe /E "
         "SONG1.MID\n"
         "if ERRORLEVEL 2 goto FINISH\nA:\ncd A:\\MUSIC\nGO.BAT\nif ERRORLEVEL 2 goto FINISH\n"
         ":FINISH\nA:\ncd A:\\TOOLS\n:END\n"},
        {"an empty title in a root, a % in a name",
         {{"B:\\100%.MID"}},
         "A:\\",
         "RETURN",
         0,
         "A:\\autoplay.bat",
         ":TTL                                \nECHO OFF\nB:\ncd B:\\\npeluxv4.exe /E 100%%.MID\n"
         "if ERRORLEVEL 2 goto FINISH\n:FINISH\nA:\ncd A:\\TOOLS\n:END\n"},
        {"ESC writes nothing",
         {{"A:\\MUSIC\\SONG1.MID"}},
         "A:\\MUSIC",
         "X ESC",
         27,
         "A:\\MUSIC\\autoplay.bat",
         nullptr},
        {"no marked song asks nothing",
         {{"A:\\MUSIC\\SONG1.MID", false}},
         "A:\\MUSIC",
         "",
         0,
         "A:\\MUSIC\\autoplay.bat",
         nullptr},
    };
    // Version 1 puts peluxv4.exe in the player lines; the 0 from SetUp gives peluxv3.exe.
    settingsState.playerVersion = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listSongs(c.songs);
        songTable.listDir = c.listDir;
        std::error_code ignored;
        // Three cases share A:\MUSIC\autoplay.bat. Without the removal, those that expect no file
        // would find the one the first case wrote.
        fs::remove(host(c.file), ignored);
        pc98::startHeadless(c.keys);
        EXPECT_EQ(writeAutoplayBatch(), c.result);
        if (c.lines == nullptr) {
            EXPECT_FALSE(exists(c.file));
        } else {
            EXPECT_EQ(readHost(c.file), dosText(c.lines));
        }
    }
}

TEST_F(AutoplayBatch, AFileThatCannotBeReplacedStaysAsItWas) {
    listSongs({{"A:\\MUSIC\\SONG1.MID"}});
    writeHost("A:\\MUSIC\\autoplay.bat", "OLD\r\n");
    fs::permissions(host("A:\\MUSIC\\autoplay.bat"), fs::perms::owner_read);
    pc98::startHeadless("RETURN RETURN"); // the title, then the message
    // A failed write gives 1, distinct from the 27 of a title left with ESC.
    EXPECT_EQ(writeAutoplayBatch(), 1);
    EXPECT_EQ(readHost("A:\\MUSIC\\autoplay.bat"), "OLD\r\n");
}

} // namespace
} // namespace orventa
