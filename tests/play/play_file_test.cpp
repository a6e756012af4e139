// The play file in both forms, byte for byte, with the session state file
// written beside it; and a failure at every host call of the pair leaving
// either both files of this run or the play file from before.
#include "contract/play_files.h"
#include "listview/sort_list.h"
#include "platform/dos/file_seam.h"
#include "play/play_file.h"
#include "play/play_paths.h"
#include "play_fixture.h"

#include <cerrno>
#include <functional>

namespace orventa {
namespace {

namespace fs = std::filesystem;
using test::PlayFixture;

// Writes the play file as a play list or as a batch file from songs on mounted test drives, and
// compares it and the session state file with the expected bytes. Both writers take
// writeTestSession as a callback, so one call produces the pair. The cases work on the global
// settingsState and songTable, which the table test resets before each case. The last test makes
// one host call after another fail and checks which version of each file is left, until a run
// meets no failure.
constexpr char SESSION_TEXT[] = "SESSION 3 4\n";

// Stands for program control's writer of the session state file.
int writeTestSession(int listTop, int listRow, dos::DosFile* file) {
    // A negative result from printText becomes 1, the callback's sign of failure; 0 means that the
    // text was written.
    return dos::printText(file, "SESSION %d %d\n", listTop, listRow) < 0 ? 1 : 0;
}

class PlayFile : public PlayFixture {
  public:
    // The 3 and 4 are the list position that the callback receives, so they must agree with the
    // numbers in SESSION_TEXT.
    int writeForm(bool batch) {
        return batch ? writeBatchPlayFile(3, 4, writeTestSession)
                     : writePlayList(3, 4, writeTestSession);
    }
    // A reference into the global settings, so what a setup changes here is what the writers see.
    PlayerOptions& options() { return settingsState.liveOptions; }
};

TEST_F(PlayFile, BytesOfBothForms) {
    struct Case {
        const char* name;
        std::vector<Song> songs;
        bool batch;
        // Runs after the reset and after the songs are listed, so it can override the options,
        // startDir or a drive for its case.
        std::function<void(PlayFile&)> setup;
        int result;
        const char* lines; // "\n" for CR LF; nullptr: no file written
    };
    const auto none = [](PlayFile&) {};
    // Version 1 changes the player's name in the expected lines from peluxv3.exe to peluxv4.exe.
    const auto version4 = [](PlayFile&) { settingsState.playerVersion = 1; };
    const auto repeat = [](PlayFile& t) { t.options().slots[slot::repeatMode] = 1; };
    // Mode 0 has the option file beside the song read. Its /KT-2 takes the place of the live /E,
    // and /NEVER stands after END, so it must not show up in the play file.
    const auto withOptionFile = [](PlayFile& t) {
        t.options().slots[slot::optFileMode] = 0;
        t.writeHost("A:\\MUSIC\\SONG1.OPT", "/KT-2\r\nEND\r\n/NEVER\r\n");
    };
    const Song song1{"A:\\MUSIC\\SONG1.MID"};
    const Song go{"A:\\MUSIC\\GO.BAT"};
    const Song tune{"B:\\SMF\\TUNE.MID"};
    // In a play list each song gives a DR: line with its directory and a line that runs it:
    // A:\MUSIC\SONG1.MID gives "DR:A:\MUSIC\" and "peluxv3.exe /E SONG1.MID". The closing DR: line
    // has no backslash at its end. In the batch form the same song gives "A:", "cd A:\MUSIC", the
    // player's line and an ERRORLEVEL test.
    const Case cases[] = {
        {"the play list of two songs, one a batch file",
         {song1, go},
         false,
         version4,
         PLAY_WRITTEN,
         "NOREPMODE\nNORANDMODE\nDR:A:\\MUSIC\\\npeluxv4.exe /E SONG1.MID\nDR:A:\\MUSIC\\\nGO.BAT\n"
         "DR:A:\\MUSIC\nEND:\n"},
        {"the looping batch file in repeat mode",
         {tune},
         true,
         repeat,
         PLAY_WRITTEN,
         "ECHO OFF\n:TTLAutoplay Bat File.\n:LOOP\nB:\ncd B:\\SMF\npeluxv3.exe /E TUNE.MID\n"
         "if ERRORLEVEL 2 goto FINISH\ngoto LOOP\n:FINISH\nA:\ncd A:\\TOOLS\norventa.exe CUR\n"},
        {"three marked songs of four as a play list: the batch file is a bare name",
         {song1, {"A:\\MUSIC\\SKIP.MID", false}, go, tune},
         false,
         none,
         PLAY_WRITTEN,
         "NOREPMODE\nNORANDMODE\nDR:A:\\MUSIC\\\npeluxv3.exe /E SONG1.MID\nDR:A:\\MUSIC\\\nGO.BAT\n"
         "DR:B:\\SMF\\\npeluxv3.exe /E TUNE.MID\nDR:A:\\MUSIC\nEND:\n"},
        {"the same songs looping: the batch file is left out",
         {song1, {"A:\\MUSIC\\SKIP.MID", false}, go, tune},
         true,
         none,
         PLAY_WRITTEN,
         "ECHO OFF\n:TTLAutoplay Bat File.\nA:\ncd A:\\MUSIC\npeluxv3.exe /E SONG1.MID\n"
         "if ERRORLEVEL 2 goto FINISH\nB:\ncd B:\\SMF\npeluxv3.exe /E TUNE.MID\n"
         "if ERRORLEVEL 2 goto FINISH\n:FINISH\nA:\ncd A:\\TOOLS\norventa.exe CUR\n"},
        {"an option file in use up to END; a song without one gets the live switches",
         {song1, tune},
         false,
         withOptionFile,
         PLAY_WRITTEN,
         "NOREPMODE\nNORANDMODE\nDR:A:\\MUSIC\\\npeluxv3.exe /KT-2 SONG1.MID\nDR:B:\\SMF\\\n"
         "peluxv3.exe /E TUNE.MID\nDR:A:\\MUSIC\nEND:\n"},
        {"option files not in use are never read",
         {song1},
         false,
         [&](PlayFile& t) {
             withOptionFile(t);
             // Must follow withOptionFile, which sets the mode to 0. The option file then exists
             // but is not in use, so /E is expected and not /KT-2.
             t.options().slots[slot::optFileMode] = 1;
         },
         PLAY_WRITTEN,
         "NOREPMODE\nNORANDMODE\nDR:A:\\MUSIC\\\npeluxv3.exe /E SONG1.MID\nDR:A:\\MUSIC\nEND:\n"},
        {"an option file's unsafe, broken and long lines are dropped; a 0x7C trail byte is no pipe",
         {song1},
         true,
         [](PlayFile& t) {
             t.options().slots[slot::optFileMode] = 0;
             // Three of the ten switches survive. The bytes 83 7C are one Shift-JIS character,
             // though 7C alone would be a pipe; /P% is kept with its percent sign doubled; and the
             // slash with 18 digits, 19 bytes, is the longest line that passes, as the one with 19
             // digits is dropped. /L followed by 81 goes because the lead byte has no second byte.
             t.writeHost(
                 "A:\\MUSIC\\SONG1.OPT",
                 "/A|B\r\n/A>B\r\n/\"Q\r\n/T\tAB\r\n/\xED\rZ\r\n/L\x81\r\n/\x83\x7C\r\n/P%\r\n/"
                 "123456789012345678\r\n/1234567890123456789\r\nEND\r\n");
         },
         PLAY_WRITTEN,
         "ECHO OFF\n:TTLAutoplay Bat File.\nA:\ncd A:\\MUSIC\n"
         "peluxv3.exe /\x83\x7C /P%% /123456789012345678 SONG1.MID\n"
         "if ERRORLEVEL 2 goto FINISH\n:FINISH\nA:\ncd A:\\TOOLS\norventa.exe CUR\n"},
        {"repeat mode and a shuffled list",
         {tune},
         false,
         [&](PlayFile& t) {
             repeat(t);
             // Only the shuffled order gives RANDOMMODE; the next case sorts by title and expects
             // NORANDMODE.
             t.options().slots[slot::orderMode] = ORDER_SHUFFLED;
         },
         PLAY_WRITTEN,
         "REPEATMODE\nRANDOMMODE\nDR:B:\\SMF\\\npeluxv3.exe /E TUNE.MID\nDR:A:\\MUSIC\nEND:\n"},
        {"a sorted list",
         {tune},
         false,
         [](PlayFile& t) { t.options().slots[slot::orderMode] = ORDER_TITLE; },
         PLAY_WRITTEN,
         "NOREPMODE\nNORANDMODE\nDR:B:\\SMF\\\npeluxv3.exe /E TUNE.MID\nDR:A:\\MUSIC\nEND:\n"},
        {"all-drive mode comes back with ALL",
         {tune},
         true,
         [](PlayFile&) { settingsState.allDriveMode = 1; },
         PLAY_WRITTEN,
         "ECHO OFF\n:TTLAutoplay Bat File.\nB:\ncd B:\\SMF\npeluxv3.exe /E TUNE.MID\n"
         "if ERRORLEVEL 2 goto FINISH\n:FINISH\nA:\ncd A:\\TOOLS\norventa.exe ALL\n"},
        {"a song and startDir at a root keep the backslash",
         {{"B:\\ROOT.MID"}},
         true,
         [](PlayFile&) { songTable.startDir = "A:\\"; },
         PLAY_WRITTEN,
         "ECHO OFF\n:TTLAutoplay Bat File.\nB:\ncd B:\\\npeluxv3.exe /E ROOT.MID\n"
         "if ERRORLEVEL 2 goto FINISH\n:FINISH\nA:\ncd A:\\\norventa.exe CUR\n"},
        {"a % in a name is doubled in the batch file",
         {{"A:\\P%C\\100%.MID"}},
         true,
         [](PlayFile& t) {
             // startDir is both where the two files are written and where the batch file returns
             // to. Its percent sign is doubled in the text, "cd A:\T%%", but the directory on disk
             // keeps a single one.
             songTable.startDir = "A:\\T%\\";
             // The directory has to exist before the writer puts its files there.
             fs::create_directories(t.host("A:\\T%"));
         },
         PLAY_WRITTEN,
         "ECHO OFF\n:TTLAutoplay Bat File.\nA:\ncd A:\\P%%C\npeluxv3.exe /E 100%%.MID\n"
         "if ERRORLEVEL 2 goto FINISH\n:FINISH\nA:\ncd A:\\T%%\norventa.exe CUR\n"},
        {"and kept in the play list",
         {{"A:\\P%C\\100%.MID"}},
         false,
         none,
         PLAY_WRITTEN,
         "NOREPMODE\nNORANDMODE\nDR:A:\\P%C\\\npeluxv3.exe /E 100%.MID\nDR:A:\\MUSIC\nEND:\n"},
        {"songs on a drive that is not ready or gone from the disk are left out",
         {{"C:\\X.MID", true, false}, {"A:\\MUSIC\\GONE.MID", true, false}, tune},
         false,
         [](PlayFile& t) { dos::mountDrive('C', (t.roots[0] / "NO-FLOPPY").string(), true); },
         PLAY_WRITTEN,
         "NOREPMODE\nNORANDMODE\nDR:B:\\SMF\\\npeluxv3.exe /E TUNE.MID\nDR:A:\\MUSIC\nEND:\n"},
        {"a loop over batch files alone is not written", {go}, true, repeat, PLAY_NO_SONG, nullptr},
        {"without repeat it ends at once",
         {go},
         true,
         none,
         PLAY_WRITTEN,
         "ECHO OFF\n:TTLAutoplay Bat File.\n:FINISH\nA:\ncd A:\\TOOLS\norventa.exe CUR\n"},
        {"no marked song", {{"A:\\MUSIC\\SONG1.MID", false}}, false, none, PLAY_NO_SONG, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings and the song table are global and keep what the last case did to them, so
        // each case starts again from the same values.
        settingsState.liveOptions = settingsState.defaultOptions;
        settingsState.playerVersion = 0;
        settingsState.allDriveMode = 0;
        songTable.startDir = "A:\\TOOLS\\";
        std::error_code ignored;
        // Files left by the last case would make a case that expects none fail, or hide that
        // nothing was written.
        fs::remove(host(std::string("A:\\TOOLS\\") + PLAY_FILE_NAME), ignored);
        fs::remove(host(std::string("A:\\TOOLS\\") + SESSION_FILE_NAME), ignored);
        // Several cases use SONG1.MID; an option file left beside it could change their switches.
        fs::remove(host("A:\\MUSIC\\SONG1.OPT"), ignored);
        listSongs(c.songs);
        c.setup(*this);
        EXPECT_EQ(writeForm(c.batch), c.result);
        // Read after the setup, which may have moved startDir to another directory.
        const std::string dir = songTable.startDir;
        // With no song to play neither file may appear, so the session state file is not written
        // on its own.
        if (c.lines == nullptr) {
            EXPECT_FALSE(exists(dir + PLAY_FILE_NAME));
            EXPECT_FALSE(exists(dir + SESSION_FILE_NAME));
        } else {
            EXPECT_EQ(readHost(dir + PLAY_FILE_NAME), dosText(c.lines));
            EXPECT_EQ(readHost(dir + SESSION_FILE_NAME), dosText(SESSION_TEXT));
        }
    }
}

TEST_F(PlayFile, LiesInTmpElseTempElseStartDir) {
    fs::create_directories(roots[1] / "T");
    // TEMP holds a host path. roots[1] is drive B:, so the same directory comes back from
    // playFilePath in its DOS form, B:\T\.
    setenv("TEMP", (roots[1] / "T").c_str(), 1);
    listSongs({{"B:\\SMF\\TUNE.MID"}});
    EXPECT_EQ(playFilePath(), (std::string("B:\\T\\") + PLAY_FILE_NAME));
    EXPECT_EQ(writePlayList(0, 0, writeTestSession), PLAY_WRITTEN);
    EXPECT_TRUE(exists(std::string("B:\\T\\") + PLAY_FILE_NAME));
    EXPECT_TRUE(exists(std::string("B:\\T\\") + SESSION_FILE_NAME));
    // The variable belongs to the whole process; left set, it would move the files of later tests
    // away from startDir.
    unsetenv("TEMP");
}

// Fails each host call in turn: a play run leaves both files of this run, or
// the play file from before with no session state file of this run beside
// it, and never a temporary.
TEST_F(PlayFile, AFailureAtEveryCallLeavesNoMismatchedPair) {
    // The old texts differ from anything this run writes, so a comparison tells which run a file
    // comes from.
    const std::string oldPlay = "OLD PLAY\r\n";
    const std::string oldSession = "OLD SESSION\r\n";
    const std::string playPath = std::string("A:\\TOOLS\\") + PLAY_FILE_NAME;
    const std::string sessionPath = std::string("A:\\TOOLS\\") + SESSION_FILE_NAME;
    const std::string newSession = dosText(SESSION_TEXT);
    // Opening the songs and option files only reads; a failure there leaves
    // a song out, which the byte tables show.
    const unsigned calls = dos::CALL_MUTATING & ~dos::CALL_OPEN;
    listSongs({{"A:\\MUSIC\\SONG1.MID"}, {"B:\\SMF\\TUNE.MID"}});
    for (bool batch : {false, true}) {
        bool sessionFailureSeen = false;
        bool playFailureSeen = false;
        // There is no upper bound: n grows until it exceeds the number of counted calls in a run.
        // The failure is then never reached, and the loop ends on a complete run.
        for (int n = 1;; ++n) {
            SCOPED_TRACE((batch ? "batch, call " : "play list, call ") + std::to_string(n));
            // Both files are put back each round, since an earlier round may have replaced or
            // removed them.
            writeHost(playPath, oldPlay);
            writeHost(sessionPath, oldSession);
            dos::FailingFileSeam failing(n, ENOSPC, calls);
            int result;
            {
                // The inner scope takes the failing seam away before the checks, so that it covers
                // the write alone.
                dos::ScopedFileSeam seam(failing);
                result = writeForm(batch);
            }
            // A name that starts with a dot counts as a temporary here, and none may remain
            // whichever call failed.
            for (const std::string& name : namesIn("A:\\TOOLS")) {
                EXPECT_NE(name[0], '.') << "a temporary is left: " << name;
            }
            const std::string play = readHost(playPath);
            // A missing session file reads as empty text, which equals neither the old nor the new
            // one.
            const std::string session = exists(sessionPath) ? readHost(sessionPath) : "";
            // No call failed, so the pair must be complete and new, and there is no later call to
            // try.
            if (!failing.failed()) {
                EXPECT_EQ(result, PLAY_WRITTEN);
                EXPECT_NE(play, oldPlay);
                EXPECT_EQ(session, newSession);
                break;
            }
            if (result == PLAY_WRITTEN) {
                // A failed close of a song file that was only read.
                EXPECT_NE(play, oldPlay);
                EXPECT_EQ(session, newSession);
                continue;
            }
            // From here on the run reported a failure, and for either kind the play file must be
            // the old one.
            EXPECT_EQ(play, oldPlay);
            if (result == PLAY_SESSION_NOT_WRITTEN) {
                sessionFailureSeen = true;
                // When the session text could not be written, the old pair stays whole.
                EXPECT_EQ(session, oldSession);
            } else {
                ASSERT_EQ(result, PLAY_FILE_NOT_WRITTEN);
                playFailureSeen = true;
                // The old session file may be kept or be gone, but the new one must not stand
                // beside the old play file.
                EXPECT_NE(session, newSession);
            }
        }
        // Both kinds of failure must have occurred in each form; otherwise the loop could pass
        // without ever reaching one of the two branches.
        EXPECT_TRUE(sessionFailureSeen);
        EXPECT_TRUE(playFailureSeen);
    }
}

} // namespace
} // namespace orventa
