// orventa --to-smf: the SMF of a converted song or a copy of a song's SMF
// part, written whole; a song that does not convert, or a write that fails
// at any call, leaves the target as it was and no temporary beside it.
#include "convert/recomposer.h"
#include "launcher/song_export.h"
#include "platform/dos/dos_fixture.h"
#include "platform/dos/file_seam.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace orventa::launcher {
namespace {

using namespace std::string_literals;

// The smallest file that serves: a header for one track, and a track of four bytes that holds only
// its end mark. The s suffix matters, since a plain C string would end at the first zero byte.
const std::string SMF = "MThd\0\0\0\x06\0\0\0\x01\0\x30MTrk\0\0\0\x04\0\xFF\x2F\0"s;

// A version 2 song of one track and one note.
std::string oneNoteRcp() {
    // The header is 0x586 bytes of blanks with a few fields set, and the track follows directly
    // after it.
    std::string rcp(0x586, ' ');
    // The length 32 is given because the text ends in two zero bytes, which a string built without
    // a length would lose.
    rcp.replace(0, 32, std::string("RCM-PC98V2.0(C)COME ON MUSIC\r\n\0\0", 32));
    rcp[0x1C0] = 48;
    rcp[0x1C1] = 120;
    rcp[0x1E6] = 1;
    rcp[0x1E7] = 0;
    // The first byte, 0x34, is the track's own length of 52: 8 + 36 + 4 + 4 bytes. Whoever adds an
    // event has to raise it.
    std::string track =
        "\x34\0\x01\0\0\0\0\0"s + std::string(36, ' ') + "\x3C\x30\x28\x64"s + "\xFE\0\0\0"s;
    return rcp + track;
}

class SongExportTest : public dos::testing::DosFixture {
  protected:
    // Counts every entry, whatever its name, so a temporary file left behind shows up without the
    // test knowing what it is called.
    std::size_t filesIn(const std::string& dir) const {
        return static_cast<std::size_t>(std::distance(
            std::filesystem::directory_iterator(host(dir)), std::filesystem::directory_iterator()));
    }
};

TEST_F(SongExportTest, SongsOfEveryPlayableFormatBecomeStandardMidiFiles) {
    std::string rcp = oneNoteRcp();
    std::string errorText;
    // The converter's own output is what the export is compared with, so this test covers the way
    // to the file and not the conversion.
    std::optional<std::string> expected = convert::convertRcp(rcp, errorText);
    ASSERT_TRUE(expected) << errorText;
    struct Case {
        const char* name;
        std::string bytes;
        std::string smf;
    };
    // BLOCK.STD has 128 bytes in front of its SMF part, and these must not reach the target.
    // PLAIN.MID comes out byte for byte. All three write to the same OUT.mid, so the later ones
    // also replace an existing file.
    const Case cases[] = {
        {"SONG.RCP", rcp, *expected},
        {"BLOCK.STD", std::string(128, '\0') + SMF, SMF},
        {"PLAIN.MID", SMF, SMF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFile(std::string("IN/") + c.name, c.bytes);
        std::string why;
        EXPECT_EQ(exportSongAsSmf(host("IN/") + c.name, host("OUT.mid"), why), 0) << why;
        EXPECT_EQ(readHost("OUT.mid"), c.smf);
    }
}

TEST_F(SongExportTest, ASongThatDoesNotConvertLeavesTheTargetAsItWas) {
    makeFile("OUT/KEEP.mid", "old bytes");
    makeFile("GEITAS.SEQ", "SEQ\r\n"s);
    // The cut at 0x590 leaves 10 of the track's 52 bytes, so the header is whole and the fault
    // lies inside track 1.
    makeFile("CUT.RCP", oneNoteRcp().substr(0, 0x590));
    struct Case {
        std::string song;
        std::string says;
    };
    const Case cases[] = {
        {host("GEITAS.SEQ"), host("GEITAS.SEQ") + ": SEQ songs cannot be played: no public "
                                                  "description of their format exists"},
        {host("CUT.RCP"),
         host("CUT.RCP") + ": a damaged Recomposer song: the file ends inside track 1"},
        {host("MISSING.MID"), host("MISSING.MID") + ": cannot open the song"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        std::string why;
        EXPECT_EQ(exportSongAsSmf(c.song, host("OUT/KEEP.mid"), why), 1);
        EXPECT_EQ(why, c.says);
        EXPECT_EQ(readHost("OUT/KEEP.mid"), "old bytes");
        EXPECT_EQ(filesIn("OUT"), 1u);
    }
}

TEST_F(SongExportTest, AWriteThatFailsAtAnyCallLosesNothing) {
    makeFile("SONG.MID", SMF);
    makeFile("OUT/KEEP.mid", "old bytes");
    // Calls are numbered from 1, so a failing call of 0 never comes: this seam only counts what a
    // successful export needs.
    dos::FailingFileSeam counting(0, 0);
    {
        // The inner block takes the counting seam out again before the loop installs failing ones,
        // so the count stays fixed while the loop reads it.
        dos::ScopedFileSeam installed(counting);
        std::string why;
        ASSERT_EQ(exportSongAsSmf(host("SONG.MID"), host("OUT/NEW.mid"), why), 0) << why;
    }
    // Guards the loop below, which would pass without testing anything if the export did not go
    // through the seam.
    ASSERT_GT(counting.callCount(), 3);
    // Each turn lets one call fail, from the first to the last. This relies on replacing KEEP.mid
    // taking at least as many calls as creating NEW.mid did; with fewer, the last turns would meet
    // no failure and return 0.
    for (int call = 1; call <= counting.callCount(); ++call) {
        SCOPED_TRACE(call);
        dos::FailingFileSeam failing(call, ENOSPC);
        dos::ScopedFileSeam installed(failing);
        std::string why;
        EXPECT_EQ(exportSongAsSmf(host("SONG.MID"), host("OUT/KEEP.mid"), why), 1);
        EXPECT_EQ(why, host("OUT/KEEP.mid") + ": cannot write it: No space left on device");
        EXPECT_EQ(readHost("OUT/KEEP.mid"), "old bytes");
        EXPECT_EQ(filesIn("OUT"), 2u); // KEEP.mid and NEW.mid, no temporary
    }
}

// The command line: the option's own codes, and the core never started.
TEST_F(SongExportTest, TheCommandEndsWithZeroOneOrTwoInOneLine) {
    makeFile("SONG.MID", SMF);
    struct Case {
        std::string args;
        int code;
        std::string output;
    };
    const Case cases[] = {
        {"--to-smf SONG.MID OUT.mid", 0, ""},
        {"--to-smf GONE.MID OUT.mid", 1, "orventa: GONE.MID: cannot open the song\n"},
        {"--to-smf SONG.MID", 2,
         "orventa: --to-smf takes a song and a file to write\n"
         "usage: orventa --to-smf SONG OUT.mid\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The drive table names a directory that does not exist, and the option must work all the
        // same. Standard error is joined to the output, so the empty text of the first case means
        // silence on both.
        std::string command = "cd '" + host("") + "' && env ORVENTA_DRIVES=A=/nonexistent " +
                              ORVENTA_LAUNCHER + " " + c.args + " 2>&1";
        std::FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[512];
        // Reads to the end of the output before pclose, so that the launcher can write everything
        // and finish by itself.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, n);
        }
        int status = pclose(pipe);
        // An end by a signal becomes -1, which matches none of the expected codes.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.code);
        EXPECT_EQ(output, c.output);
    }
    // Still the result of the first case: the two failing commands after it have not touched the
    // file.
    EXPECT_EQ(readHost("OUT.mid"), SMF);
}

} // namespace
} // namespace orventa::launcher
