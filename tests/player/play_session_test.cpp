// The songs of one play on the one synthesizer it keeps: each sounds as it
// would on a synthesizer of its own and a changed sound font loads; and a
// song of which no note would sound is not played.
#include "platform/dos/dos_fixture.h"
#include "player/player.h"
#include "rcp_builder.h"
#include "smf_builder.h"
#include "wav_summary.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace orventa::player {
namespace {

using dos::testing::DosFixture;
using dos::testing::ScopedEnv;
using testing::Control;
using testing::Program;
using testing::rcpWith;
using testing::smfWith;
using testing::summaryOf;

class PlaySessionTest : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        if (soundFontPath().empty()) {
            GTEST_SKIP() << "no sound font installed";
        }
        makeDir("OUT");
        makeDir("ALONE");
        audio.emplace("ORVENTA_AUDIO", ("wav:" + host("OUT")).c_str());
        // The first song leaves a program, a low volume and a held pedal.
        makeFile("FIRST.MID", smfWith({{0, 60, 0, 96}}, "First", 500000, 4,
                                      {{0, 7, 20, 0}, {0, 64, 127, 0}}, {{0, 48, 0}}));
        makeFile("SECOND.MID", smfWith({{0, 64, 0, 96}, {0, 67, 96, 96}}, "Second"));
        ASSERT_EQ(dos::changeDirectory("A:\\"), 0);
    }

    std::optional<ScopedEnv> audio;
    ScopedEnv log{"ORVENTA_PLAYER_LOG", nullptr};
};

// The largest difference of two WAV files' samples, over the shorter.
int largestDifference(const std::string& a, const std::string& b) {
    auto sampleAt = [](const std::string& bytes, std::size_t at) {
        return static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    int largest = 0;
    for (std::size_t at = 44; at + 1 < std::min(a.size(), b.size()); at += 2) {
        largest = std::max(largest, std::abs(sampleAt(a, at) - sampleAt(b, at)));
    }
    return largest;
}

// The chorus and the reverb modulate on from song to song, so the samples
// differ a little; a program, a volume or a pedal left over would change
// them outright, or the length.
TEST_F(PlaySessionTest, EachSongSoundsAsOnASynthesizerOfItsOwn) {
    {
        PlaySession session;
        // A long reverb too; the second song sends no reset of its own.
        EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "/RM1", "/RL7", "/RT7", "FIRST.MID"}), PLAYED);
        EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "/R", "SECOND.MID"}), PLAYED);
    }
    EXPECT_GT(summaryOf(readHost("OUT/FIRST.wav")).peak, 300);
    ScopedEnv alone("ORVENTA_AUDIO", ("wav:" + host("ALONE")).c_str());
    EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "/R", "SECOND.MID"}), PLAYED);
    std::string inPlay = readHost("OUT/SECOND.wav");
    std::string ownSynthesizer = readHost("ALONE/SECOND.wav");
    testing::WavSummary own = summaryOf(ownSynthesizer);
    EXPECT_GT(own.peak, 300);
    EXPECT_NEAR(summaryOf(inPlay).peak, own.peak, own.peak / 20);
    EXPECT_NEAR(summaryOf(inPlay).frames, own.frames, own.frames / 10);
    EXPECT_LT(largestDifference(inPlay, ownSynthesizer), own.peak / 20);
}

TEST_F(PlaySessionTest, AChangedSoundFontLoadsForTheSongThatNamesIt) {
    std::string font = soundFontPath();
    std::filesystem::copy_file(font, host("copy.sf2"));
    struct Case {
        std::string font;
        int code;
    };
    const Case cases[] = {
        {font, PLAYED},
        {host("none.sf2"), NO_OUTPUT}, // not the font kept from the song before
        {host("copy.sf2"), PLAYED},
        {font, PLAYED},
    };
    PlaySession session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        ScopedEnv chosen("ORVENTA_SOUNDFONT", c.font.c_str());
        std::filesystem::remove(host("OUT/SECOND.wav"));
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "SECOND.MID"}), c.code);
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("does not load") != std::string::npos, c.code == NO_OUTPUT) << said;
        EXPECT_EQ(summaryOf(readHost("OUT/SECOND.wav")).peak > 300, c.code == PLAYED);
    }
}

TEST_F(PlaySessionTest, ASongWithoutANoteIsNotPlayable) {
    makeFile("SILENT.MID", smfWith({}, "Only a tempo", 500000, 4, {{0, 7, 100, 0}}));
    makeFile("EMPTY.RCP", rcpWith({{0, {}}}));
    // Cut short by a byte: FluidSynth refuses the track whole.
    std::string tune = smfWith({{0, 60, 0, 96}, {0, 64, 96, 96}});
    makeFile("CUT.MID", tune.substr(0, tune.size() - 1));
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says; // nullptr: nothing
    };
    const Case cases[] = {
        {{"SILENT.MID"}, NOT_PLAYABLE, "the song holds no note: nothing to play"},
        {{"EMPTY.RCP"}, NOT_PLAYABLE, "the song holds no note: nothing to play"},
        // The silence the switches ask for is played, as any song is.
        {{"/M1", "SECOND.MID"}, PLAYED, nullptr},
        {{"CUT.MID"},
         NOT_PLAYABLE,
         "FluidSynth reads no note of the damaged song: nothing to play"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"/E"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(args.back() + " " + args[1]);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runPlayer("PELUXV4.EXE", args), c.code);
        std::string said = ::testing::internal::GetCapturedStderr();
        std::string wav = "OUT/" + args.back().substr(0, args.back().find('.')) + ".wav";
        EXPECT_EQ(hostExists(wav), c.code == PLAYED) << wav;
        if (c.says == nullptr) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}

} // namespace
} // namespace orventa::player
