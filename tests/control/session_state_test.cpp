// The session state file on a drive: its place from TMP, TEMP or startDir,
// a write that fails, and reading it back (deleted, listDir made current).
#include "catalogue/song_table.h"
#include "contract/play_files.h"
#include "control/session_state.h"
#include "listview/list_view.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_seam.h"
#include "play/play_paths.h"
#include "settings/player_options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace orventa {
namespace {

namespace fs = std::filesystem;

// Each test gets a temporary tree mounted as A:, with its SUB directory mounted a second time as
// B:. The state passes between a session file and the globals songTable, listView and
// settingsState, so a test sets the globals, writes or edits a file, reads it back and checks the
// globals again. The current drive and directory count too, since reading a session makes its
// listDir current.
class SessionStateFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orventa-session-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "START");
        fs::create_directories(root / "T");
        fs::create_directories(root / "E");
        fs::create_directories(root / "SUB");
        dos::resetDos();
        ASSERT_EQ(dos::mountDrive('A', root.string()), 0);
        ASSERT_EQ(dos::mountDrive('B', (root / "SUB").string()), 0);
        // With neither variable set the session file belongs in startDir, which is where
        // readBackWithListDir puts it.
        unsetenv("TMP");
        unsetenv("TEMP");
        songTable.startDir = "A:\\START\\";
        songTable.listDir = "A:\\START";
        // These globals outlive a test, so options and view start afresh here.
        buildDefaultOptions();
        settingsState.liveOptions = settingsState.defaultOptions;
        listView = ListViewState{};
    }
    void TearDown() override {
        unsetenv("TMP");
        unsetenv("TEMP");
        // The mounts are dropped before the directories under them are removed.
        dos::resetDos();
        fs::remove_all(root);
    }

    // A session file in startDir that names listDir, read back by a start.
    void readBackWithListDir(const std::string& listDir) {
        // Everything but listDir comes from the current state, so only the directory can cause a
        // refusal.
        SessionState state = captureSessionState(0, 0);
        state.listDir = listDir;
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // it is read. It has bare LF line ends, which the reader must accept as well as CR LF.
        std::ofstream(root / "START" / SESSION_FILE_NAME, std::ios::binary)
            << formatSessionState(state);
        int top = 0;
        int row = 0;
        readSessionState(top, row);
    }

    fs::path root;
};

TEST_F(SessionStateFile, LiesInTmpElseTempElseStartDir) {
    const std::string t = (root / "T").string();
    const std::string e = (root / "E").string();
    // The host name is three UTF-8 bytes, while the DOS name is 0x83 0x5C. The second byte equals
    // a backslash, so a check of the last byte alone would leave out the separator before the file
    // name.
    const std::string so = (root / "\xE3\x82\xBD").string(); // "ソ", Shift-JIS 0x83 0x5C
    fs::create_directories(so);
    const struct {
        const char* name;
        const char* tmp; // nullptr: unset
        const char* temp;
        const char* dir; // of the file
    } cases[] = {
        {"TMP first", t.c_str(), e.c_str(), "A:\\T\\"},
        {"TEMP without TMP", nullptr, e.c_str(), "A:\\E\\"},
        {"empty TMP counts as unset", "", e.c_str(), "A:\\E\\"},
        {"TMP on no drive counts as unset", "/nonexistent-orventa", e.c_str(), "A:\\E\\"},
        {"a DOS path ending in a backslash", "A:\\T\\", nullptr, "A:\\T\\"},
        {"a trail byte 0x5C is no backslash", so.c_str(), nullptr, "A:\\\x83\x5C\\"},
        {"neither: startDir", nullptr, nullptr, "A:\\START\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set or cleared for each row, so none inherits a value from the row
        // before.
        for (auto [name, value] : {std::pair{"TMP", c.tmp}, std::pair{"TEMP", c.temp}}) {
            if (value != nullptr) {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        }
        // Apart from the row that gives a DOS path, the variables hold host paths, and the result
        // must be the matching path on a mounted drive.
        EXPECT_EQ(sessionStatePath(), c.dir + std::string(SESSION_FILE_NAME));
    }
}

TEST_F(SessionStateFile, WrittenAndReadBackThenDeletedAndListDirCurrent) {
    setenv("TEMP", (root / "T").c_str(), 1);
    // The root of a mounted drive, because a listDir that cannot be made current would be refused
    // on reading.
    songTable.listDir = "B:\\";
    listView.pathMode = 1;
    settingsState.liveOptions.slots[slot::keyTranspose] = -14;
    settingsState.liveOptions.channelMap[0] = '\0';
    settingsState.liveOptions.trackPlayMask = 0x00FF;
    // Opened in text mode, which is what turns each newline into the CR LF looked for below.
    dos::DosFile* file = dos::openFile(sessionStatePath(), "w");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(writeSessionState(50, 6, file), 0);
    ASSERT_EQ(dos::closeFile(file), 0);

    std::ifstream written(root / "T" / SESSION_FILE_NAME, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\r\n65522\r\n"), std::string::npos) << "CR LF lines, -14 unsigned";

    // The globals are put back first, so the values checked after the read can only have come from
    // the file.
    songTable.listDir = "A:\\START";
    listView.pathMode = 0;
    buildDefaultOptions();
    settingsState.liveOptions = settingsState.defaultOptions;
    int top = 0;
    int row = 0;
    readSessionState(top, row);
    EXPECT_EQ(top, 50);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(listView.pathMode, 1);
    EXPECT_EQ(settingsState.liveOptions.slots[slot::keyTranspose], -14);
    EXPECT_STREQ(settingsState.liveOptions.channelMap, "");
    EXPECT_EQ(settingsState.liveOptions.trackPlayMask, 0x00FF);
    EXPECT_STREQ(settingsState.liveOptions.phoFile, "<<Default>>");
    EXPECT_FALSE(fs::exists(root / "T" / SESSION_FILE_NAME));
    EXPECT_EQ(songTable.listDir, "B:\\");
    // Drives count from 0 for A:, so 1 is B:.
    EXPECT_EQ(dos::currentDrive(), 1);

    int keptTop = 3;
    int keptRow = 4;
    // The first read deleted the file, so this one finds none and must leave its arguments alone.
    readSessionState(keptTop, keptRow);
    EXPECT_EQ(keptTop, 3) << "no file: nothing changes";
    EXPECT_EQ(keptRow, 4);
}

TEST_F(SessionStateFile, AListDirThatCannotBeMadeCurrentIsRefused) {
    // 3 + 199 = 202 characters, more than the 128 the session reader keeps.
    const std::string tooLong = "A:\\" + std::string(199, '7');
    const struct {
        const char* name;
        std::string listDir;
    } cases[] = {
        {"a directory that is gone", "A:\\NOPE"},
        {"longer than a DOS directory", tooLong},
        {"a drive that does not exist", "Q:\\"},
        {"no drive at all", "\x01\x02garbage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with A:\START current. An attempt that switched the drive or directory
        // and then failed would be seen in the checks below.
        ASSERT_EQ(dos::setCurrentDrive(0), 0);
        ASSERT_EQ(dos::changeDirectory("A:\\START"), 0);
        songTable.listDir = "A:\\START";
        readBackWithListDir(c.listDir);
        EXPECT_EQ(songTable.listDir, "A:\\START");
        EXPECT_EQ(dos::currentDrive(), 0);
        EXPECT_EQ(dos::getCurrentDirectory(0), "A:\\START");
    }
}

TEST_F(SessionStateFile, AListDirIsTakenAsDosReportsItOnceCurrent) {
    // This SUB lies inside START and is not the one mounted as B:, so the first two rows show
    // which directory was resolved.
    fs::create_directories(root / "START" / "SUB");
    const struct {
        const char* written;
        const char* listDir;
    } cases[] = {
        {"A:\\START\\..\\START\\.\\SUB", "A:\\START\\SUB"},
        {"a:\\start\\sub", "A:\\START\\SUB"},
        {"B:\\", "B:\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // The text in the file is only a request: dots are resolved and letters become capitals in
        // the listDir that is kept.
        readBackWithListDir(c.written);
        EXPECT_EQ(songTable.listDir, c.listDir);
    }
}

TEST_F(SessionStateFile, ADisplayModeOtherThanZeroOrOneIsRefused) {
    // 65534 is what a hand-edited -2 turns into when the file is parsed.
    for (uint16_t edited : {2, 65534}) {
        SCOPED_TRACE(edited);
        listView.pathMode = 1;
        SessionState state = captureSessionState(0, 0);
        state.pathMode = edited;
        int top = 0;
        int row = 0;
        applySessionState(state, top, row);
        EXPECT_EQ(listView.pathMode, 1);
    }
}

TEST_F(SessionStateFile, AFailedWriteIsReported) {
    // Opened before the seam is in place, so the failure hits the writing and not the opening.
    dos::DosFile* file = dos::openFile(sessionStatePath(), "w");
    ASSERT_NE(file, nullptr);
    dos::FailingFileSeam failing(1, ENOSPC, dos::CALL_WRITE);
    int result;
    {
        dos::ScopedFileSeam seam(failing);
        // The error may be reported by the write or only by the close, so both results are joined
        // while the seam is still active.
        result = writeSessionState(0, 0, file);
        result |= dos::closeFile(file) != 0 ? 1 : 0;
    }
    // Shows that the injected error was really reached, so the result of 1 has the intended cause.
    EXPECT_TRUE(failing.failed());
    EXPECT_EQ(result, 1);
}

} // namespace
} // namespace orventa
