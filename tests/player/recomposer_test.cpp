// Recomposer songs in the player: known by their signature, converted in
// memory (nothing goes to TMP), and sent to the synthesizer as a Standard
// MIDI file is, the switches on top. A damaged song is not playable, in one
// line.
#include "convert/song_conversion.h"
#include "platform/dos/dos_fixture.h"
#include "player/player.h"
#include "rcp_builder.h"
#include "rendered_report.h"
#include "wav_summary.h"

#include <algorithm>
#include <map>

namespace orventa::player {
namespace {

using dos::testing::DosFixture;
using dos::testing::ScopedEnv;
using testing::g36Header;
using testing::rcpWith;
using testing::renderedReport;
using testing::summaryOf;

// One sounded note, paired from its note-on and note-off. The channel counts from 0, and
// lengthTicks stays 0 when no note-off followed.
struct HeardNote {
    uint32_t startTick;
    int channel;
    int key;
    uint32_t lengthTicks;
};

// The notes of a report with their lengths, by start and channel.
std::vector<HeardNote> heardNotes(const PlaybackReport& report) {
    std::vector<HeardNote> heard;
    // Holds, for a channel and key, the index in heard of the note still sounding. An index stays
    // valid when push_back moves the elements, where a pointer would not.
    std::map<std::pair<int, int>, std::size_t> sounding;
    for (const SentNote& sent : report.notesSent) {
        std::pair<int, int> which{sent.channel, sent.key};
        if (sent.on) {
            // A second note-on for the same key takes over the entry, so the next note-off ends
            // the later note and the earlier one keeps length 0.
            sounding[which] = heard.size();
            heard.push_back({sent.tick, sent.channel, sent.key, 0});
        } else if (auto it = sounding.find(which); it != sounding.end()) {
            // A note-off with no sounding note is passed over; otherwise the length is the
            // distance in ticks, so on at 48 and off at 68 gives 20.
            heard[it->second].lengthTicks = sent.tick - heard[it->second].startTick;
            sounding.erase(it);
        }
    }
    // Notes that start together on two channels may be sent in either order, so sorting by channel
    // within a tick lets a test compare against a fixed table. Being stable, it keeps the sending
    // order within a chord on one channel.
    std::stable_sort(heard.begin(), heard.end(), [](const HeardNote& a, const HeardNote& b) {
        return a.startTick != b.startTick ? a.startTick < b.startTick : a.channel < b.channel;
    });
    return heard;
}

class RecomposerTest : public DosFixture {
  protected:
    // The tests name their songs without a path because the current directory is A:\MUSIC; the log
    // still shows the full path.
    void SetUp() override {
        DosFixture::SetUp();
        makeDir("TMP");
        makeDir("OUT");
        makeDir("MUSIC");
        ASSERT_EQ(dos::changeDirectory("A:\\MUSIC"), 0);
    }
    void requireSoundFont() {
        if (soundFontPath().empty()) {
            GTEST_SKIP() << "no sound font installed";
        }
    }
    bool tmpIsEmpty() const { return std::filesystem::is_empty(host("TMP")); }

    // These members live for the whole test. A test that needs another value declares its own
    // ScopedEnv, which is destroyed before them.
    ScopedEnv tmp{"TMP", nullptr};
    ScopedEnv audio{"ORVENTA_AUDIO", "none"};
    ScopedEnv log{"ORVENTA_PLAYER_LOG", nullptr};
};

// Converts the song directly and renders the result, without going through runPlayer, so that
// single notes can be compared and not just the sound of a WAV file.
TEST_F(RecomposerTest, TheNotesReachTheSynthesizerInOrderWithTheirLengths) {
    requireSoundFont();
    ScopedEnv tmpHere("TMP", host("TMP").c_str());
    // A melody on channel 1 over a long note on channel 2, 48 ticks a quarter.
    std::string rcp = rcpWith(
        {{0, {{60, 48, 40}, {64, 48, 20}, {67, 96, 90}}}, {1, {{48, 192, 180}}}}, "Two channels");
    std::string errorText;
    const convert::SongFormat* format = nullptr;
    // The format found comes back through the last argument and is needed at the end of the test
    // for the title. The assertion must stop the test on failure, as *smf is read below.
    std::optional<std::string> smf = convert::convertToSmf(rcp, ".RCP", errorText, &format);
    ASSERT_TRUE(smf) << errorText;

    for (int transpose : {0, 3}) {
        SCOPED_TRACE(transpose);
        std::vector<std::string> args;
        if (transpose != 0) {
            args.push_back("/KT" + std::to_string(transpose));
        }
        // Starts are the sums of the steps before a note (0, 48, 48 + 48 = 96) and lengths are the
        // gate times. /KT3 may change the keys but neither of these.
        std::vector<HeardNote> heard = heardNotes(renderedReport(*smf, args));
        // The loop below indexes expected by the position in heard, so a count other than 4 has to
        // end the test here.
        ASSERT_EQ(heard.size(), 4u);
        const HeardNote expected[] = {
            {0, 0, 60 + transpose, 40},
            {0, 1, 48 + transpose, 180},
            {48, 0, 64 + transpose, 20},
            {96, 0, 67 + transpose, 90},
        };
        for (std::size_t i = 0; i < heard.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(heard[i].channel, expected[i].channel);
            EXPECT_EQ(heard[i].key, expected[i].key);
            EXPECT_EQ(heard[i].startTick, expected[i].startTick);
            EXPECT_EQ(heard[i].lengthTicks, expected[i].lengthTicks);
        }
    }
    // The screen shows the catalogue's title, not one of the converted file.
    EXPECT_EQ(convert::titleOfSong(*format, rcp, "A:\\MUSIC\\SONG.RCP"),
              "Two channels" + std::string(20, ' '));
}

TEST_F(RecomposerTest, ASongPlaysByItsSignatureWhateverItsNameAndLeavesNothingInTmp) {
    requireSoundFont();
    ScopedEnv tmpHere("TMP", host("TMP").c_str());
    ScopedEnv out("ORVENTA_AUDIO", ("wav:" + host("OUT")).c_str());
    ScopedEnv logTo("ORVENTA_PLAYER_LOG", host("player.log").c_str());
    makeFile("MUSIC/TUNE.DAT", rcpWith({{0, {{60, 48, 40}, {67, 48, 40}}}}));
    // At 120 bpm the 48-tick step is half a second, so /L2 gives one second of notes; a single
    // pass has just half of that before the sound dies away.
    makeFile("MUSIC/WIDE.R36", rcpWith({{0, {{60, 48, 40}}}}, "Wide", 120, 48, 36));
    EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "/KT2", "TUNE.DAT"}), PLAYED);
    EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "/L2", "WIDE.R36"}), PLAYED);
    EXPECT_GT(summaryOf(readHost("OUT/TUNE.wav")).peak, 300); // not silent
    // Played twice: two notes of half a second and the dying sound.
    EXPECT_GT(summaryOf(readHost("OUT/WIDE.wav")).frames, SAMPLE_RATE);
    EXPECT_TRUE(tmpIsEmpty());
    // Each run adds a line: the exit code, the full DOS path and two columns of switches, which
    // are equal for these songs.
    EXPECT_EQ(readHost("player.log"), "0\tA:\\MUSIC\\TUNE.DAT\t/E /KT2\t/E /KT2\n"
                                      "0\tA:\\MUSIC\\WIDE.R36\t/E /L2\t/E /L2\n");
}

TEST_F(RecomposerTest, ADamagedSongIsNotPlayableInOneLine) {
    requireSoundFont();
    ScopedEnv tmpHere("TMP", host("TMP").c_str());
    ScopedEnv out("ORVENTA_AUDIO", ("wav:" + host("OUT")).c_str());
    std::string rcp = rcpWith({{0, {{60, 48, 40}}}});
    std::string g36 = g36Header();
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // The cuts follow the file layout. 0x200 lies inside the 0x586-byte header; 0x10 more than the
    // header leaves 16 of the 44 bytes of the track header; 0x2C + 2 keeps the whole track header
    // and half of the first 4-byte event. The signature case is longer than a header, so its
    // length cannot be what is refused.
    const Case cases[] = {
        {"NOSIGN.RCP", std::string(0x600, ' '), "not a Recomposer song: its signature is missing"},
        {"HEADCUT.RCP", rcp.substr(0, 0x200), "the file ends inside its header"},
        {"HEADONLY.RCP", rcp.substr(0, 0x586 + 0x10), "the file ends inside track 1"},
        {"CUTTRACK.RCP", rcp.substr(0, 0x586 + 0x2C + 2), "the file ends inside track 1"},
        {"HEADCUT.G36", g36.substr(0, 0x300), "the file ends inside its header"},
        {"HEADONLY.G36", g36 + std::string(0x10, '\0'), "the file ends inside track 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFile(std::string("MUSIC/") + c.name, c.bytes);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", c.name}), NOT_PLAYABLE);
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // Counting line ends catches a second message, which the search for the expected words
        // would let through.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_TRUE(tmpIsEmpty());
}

} // namespace
} // namespace orventa::player
