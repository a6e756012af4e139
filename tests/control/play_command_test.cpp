// The play command: the exit code of each form and drive mode, the song
// under the cursor played alone when none is marked, and a play whose files
// cannot be written staying in the list without the mark it set.
#include "contract/play_files.h"
#include "control/play_command.h"
#include "list_fixture.h"
#include "listview/marks.h"
#include "platform/dos/dos.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace orventa {
namespace {

namespace fs = std::filesystem;

// Each test runs the command against a temporary directory mounted as A:, which holds one small
// file for each of the five songs in the in-memory table. A test sets marks, cursor or options,
// calls playCommand and compares what comes back: the reactions, the marks left in the table and
// the play file in root.
class PlayCommand : public ListFixture {
  protected:
    void SetUp() override {
        ListFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "orventa-play-XXXXXX").string();
        // mkdtemp writes the final name into pattern itself, so root can be taken from it only
        // after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        dos::resetDos();
        ASSERT_EQ(dos::mountDrive('A', root.string()), 0);
        // A TMP inherited from the host would send the play file away from root, where playFile
        // looks for it.
        unsetenv("TMP");
        unsetenv("TEMP");
        songTable.startDir = "A:\\";
        songTable.listDir = "A:\\";
        settingsState.allDriveMode = 0;
        fillSongTable(5);
        for (int i = 0; i < 5; ++i) {
            std::ofstream(root / ("SONG" + std::to_string(i) + ".MID")) << "MThd";
        }
    }
    void TearDown() override {
        unsetenv("TMP");
        settingsState.allDriveMode = 0;
        dos::resetDos();
        fs::remove_all(root);
        ListFixture::TearDown();
    }
    // Binary mode keeps the CR LF pairs visible to the comparison.
    std::string playFile() const {
        std::ifstream in(root / PLAY_FILE_NAME, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root;
};

TEST_F(PlayCommand, EndsWithTheCodeOfTheFormAndTheDriveMode) {
    const struct {
        int batchPlayMode;
        int allDriveMode;
        int code;
    } cases[] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 9}, {1, 1, 10}};
    // The code is 1, plus 1 for batch play, plus 8 for all-drive mode, so the last row gives 1 + 1
    // + 8 = 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.batchPlayMode) + " " + std::to_string(c.allDriveMode));
        settingsState.liveOptions.slots[slot::batchPlayMode] =
            static_cast<int16_t>(c.batchPlayMode);
        settingsState.allDriveMode = static_cast<uint16_t>(c.allDriveMode);
        markEntry(1);
        const ListReactions reactions = playCommand();
        EXPECT_EQ(reactions.flags, REACT_END_PROGRAM);
        EXPECT_EQ(reactions.exitCode, c.code);
    }
}

TEST_F(PlayCommand, WithoutMarksTheSongUnderTheCursorPlaysAlone) {
    // Row 2 below top 1 is view position 3, hence SONG3.MID in the play file and a mark at 3.
    listView.listTop = 1;
    listView.listRow = 2;
    EXPECT_EQ(playCommand().exitCode, 1);
    EXPECT_EQ(markedPositions(), std::vector<int>{3});
    EXPECT_EQ(playFile(), "NOREPMODE\r\nNORANDMODE\r\nDR:A:\\\r\npeluxv3.exe /E SONG3.MID\r\n"
                          "DR:A:\\\r\nEND:\r\n");
}

TEST_F(PlayCommand, AFailedWriteStaysInTheListWithoutItsOwnMark) {
    // No drive Z: is mounted, so the play file cannot be created there.
    setenv("TMP", "Z:\\NOWHERE", 1);
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "a song marked" : "no song marked");
        unmarkAll(songTable.viewCount);
        if (marked) {
            markEntry(4);
        }
        // The cursor is on position 1 and the user's mark on 4, so a mark the command left behind
        // would show as an extra 1.
        listView.listRow = 1;
        pc98::startHeadless("RETURN"); // closes the message
        const ListReactions reactions = playCommand();
        EXPECT_EQ(reactions.flags, REACT_NONE);
        EXPECT_EQ(markedPositions(), marked ? std::vector<int>{4} : std::vector<int>{});
    }
    EXPECT_FALSE(fs::exists(root / PLAY_FILE_NAME));
}

} // namespace
} // namespace orventa
