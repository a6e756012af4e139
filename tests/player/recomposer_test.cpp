// Recomposer songs through TiMidity++: known by their signature, converted
// in a directory of their own under TMP that goes when the song has played,
// and sent to the synthesizer as a Standard MIDI file is, the switches on
// top. A song that yields no notes is not playable, in one line.
#include "platform/dos/dos_fixture.h"
#include "player/player.h"
#include "player/recomposer_song.h"
#include "player/timidity_conversion.h"
#include "rcp_builder.h"
#include "rendered_report.h"
#include "smf_builder.h"
#include "wav_summary.h"

#include <algorithm>
#include <map>

namespace orventa::player {
namespace {

using dos::testing::DosFixture;
using dos::testing::ScopedEnv;
using testing::g36Header;
using testing::putBig;
using testing::rcpWith;
using testing::renderedReport;
using testing::smfWith;
using testing::summaryOf;

struct HeardNote {
    uint32_t startTick;
    int channel;
    int key;
    uint32_t lengthTicks;
};

// The notes of a report with their lengths, by start and channel.
std::vector<HeardNote> heardNotes(const PlaybackReport& report) {
    std::vector<HeardNote> heard;
    std::map<std::pair<int, int>, std::size_t> sounding;
    for (const SentNote& sent : report.notesSent) {
        std::pair<int, int> which{sent.channel, sent.key};
        if (sent.on) {
            sounding[which] = heard.size();
            heard.push_back({sent.tick, sent.channel, sent.key, 0});
        } else if (auto it = sounding.find(which); it != sounding.end()) {
            heard[it->second].lengthTicks = sent.tick - heard[it->second].startTick;
            sounding.erase(it);
        }
    }
    std::stable_sort(heard.begin(), heard.end(), [](const HeardNote& a, const HeardNote& b) {
        return a.startTick != b.startTick ? a.startTick < b.startTick : a.channel < b.channel;
    });
    return heard;
}

class RecomposerTest : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        makeDir("TMP");
        makeDir("OUT");
        makeDir("MUSIC");
        ASSERT_EQ(dos::changeDirectory("A:\\MUSIC"), 0);
    }
    void requireTimidity() {
        if (timidityPath().empty()) {
            GTEST_SKIP() << "timidity is not installed";
        }
        if (soundFontPath().empty()) {
            GTEST_SKIP() << "no sound font installed";
        }
    }
    bool tmpIsEmpty() const { return std::filesystem::is_empty(host("TMP")); }

    ScopedEnv tmp{"TMP", nullptr};
    ScopedEnv audio{"ORVENTA_AUDIO", "none"};
    ScopedEnv log{"ORVENTA_PLAYER_LOG", nullptr};
};

TEST_F(RecomposerTest, TheNotesReachTheSynthesizerInOrderWithTheirLengths) {
    requireTimidity();
    ScopedEnv tmpHere("TMP", host("TMP").c_str());
    // A melody on channel 1 over a long note on channel 2, 48 ticks a quarter.
    std::string rcp = rcpWith(
        {{0, {{60, 48, 40}, {64, 48, 20}, {67, 96, 90}}}, {1, {{48, 192, 180}}}}, "Two channels");
    makeFile("MUSIC/SONG.RCP", rcp);
    ConvertedSong converted;
    std::string errorText;
    ASSERT_EQ(
        converted.convert(timidityPath(), host("MUSIC/SONG.RCP"), conversionRoot(), errorText), 0)
        << errorText;
    EXPECT_FALSE(tmpIsEmpty()); // the conversion is under TMP while the song plays

    for (int transpose : {0, 3}) {
        SCOPED_TRACE(transpose);
        std::vector<std::string> args;
        if (transpose != 0) {
            args.push_back("/KT" + std::to_string(transpose));
        }
        std::vector<HeardNote> heard = heardNotes(renderedReport(converted.smfBytes, args));
        ASSERT_EQ(heard.size(), 4u);
        // Whatever the converted file's resolution, the RCP's ticks scale by one factor.
        uint32_t scale = heard[0].lengthTicks / 40;
        ASSERT_GT(scale, 0u);
        const HeardNote expected[] = {
            {0, 0, 60 + transpose, 40 * scale},
            {0, 1, 48 + transpose, 180 * scale},
            {48 * scale, 0, 64 + transpose, 20 * scale},
            {96 * scale, 0, 67 + transpose, 90 * scale},
        };
        // TiMidity++ times the events in samples and back: a tick either way.
        for (std::size_t i = 0; i < heard.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(heard[i].channel, expected[i].channel);
            EXPECT_EQ(heard[i].key, expected[i].key);
            EXPECT_NEAR(heard[i].startTick, expected[i].startTick, 1);
            EXPECT_NEAR(heard[i].lengthTicks, expected[i].lengthTicks, 1);
        }
    }
    // The screen shows the catalogue's title, not one of the converted file.
    EXPECT_EQ(recomposerTitle(rcp, "A:\\MUSIC\\SONG.RCP"), "Two channels" + std::string(20, ' '));
}

TEST_F(RecomposerTest, ASongPlaysByItsSignatureWhateverItsNameAndLeavesNothingInTmp) {
    requireTimidity();
    ScopedEnv tmpHere("TMP", host("TMP").c_str());
    ScopedEnv out("ORVENTA_AUDIO", ("wav:" + host("OUT")).c_str());
    ScopedEnv logTo("ORVENTA_PLAYER_LOG", host("player.log").c_str());
    makeFile("MUSIC/TUNE.DAT", rcpWith({{0, {{60, 48, 40}, {67, 48, 40}}}}));
    makeFile("MUSIC/WIDE.R36", rcpWith({{0, {{60, 48, 40}}}}, "Wide", 120, 48, 36));
    EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "/KT2", "TUNE.DAT"}), PLAYED);
    EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "/L2", "WIDE.R36"}), PLAYED);
    EXPECT_GT(summaryOf(readHost("OUT/TUNE.wav")).peak, 300); // not silent
    // Played twice: two notes of half a second and the dying sound.
    EXPECT_GT(summaryOf(readHost("OUT/WIDE.wav")).frames, SAMPLE_RATE);
    EXPECT_TRUE(tmpIsEmpty());
    EXPECT_EQ(readHost("player.log"), "0\tA:\\MUSIC\\TUNE.DAT\t/E /KT2\t/E /KT2\n"
                                      "0\tA:\\MUSIC\\WIDE.R36\t/E /L2\t/E /L2\n");
}

TEST_F(RecomposerTest, ADamagedSongIsNotPlayableInOneLine) {
    requireTimidity();
    ScopedEnv tmpHere("TMP", host("TMP").c_str());
    ScopedEnv out("ORVENTA_AUDIO", ("wav:" + host("OUT")).c_str());
    std::string rcp = rcpWith({{0, {{60, 48, 40}}}});
    std::string g36 = g36Header();
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"NOSIGN.RCP", std::string(0x600, ' '), "not a Recomposer song: its signature is missing"},
        {"HEADCUT.RCP", rcp.substr(0, 0x200), "the file ends inside its header"},
        {"HEADONLY.RCP", rcp.substr(0, 0x586 + 0x10), "no notes could be read from it"},
        {"CUTTRACK.RCP", rcp.substr(0, 0x586 + 0x2C + 2), "no notes could be read from it"},
        {"HEADCUT.G36", g36.substr(0, 0x300), "the file ends inside its header"},
        {"HEADONLY.G36", g36 + std::string(0x10, '\0'), "no notes could be read from it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFile(std::string("MUSIC/") + c.name, c.bytes);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", c.name}), NOT_PLAYABLE);
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // A failed conversion keeps TiMidity++'s messages where the line says.
        std::size_t logAt = said.find("messages: ");
        if (logAt != std::string::npos) {
            std::string logPath = said.substr(logAt + 10, said.rfind(')') - logAt - 10);
            EXPECT_TRUE(std::filesystem::is_regular_file(logPath)) << logPath;
        }
    }
}

TEST_F(RecomposerTest, WithoutTimidityTheAnswerNamesThePackage) {
    makeDir("EMPTYBIN");
    ScopedEnv path("PATH", host("EMPTYBIN").c_str());
    makeFile("MUSIC/SONG.RCP", rcpWith({{0, {{60, 48, 40}}}}));
    ::testing::internal::CaptureStderr();
    {
        ScopedEnv wav("ORVENTA_AUDIO", ("wav:" + host("OUT")).c_str());
        EXPECT_EQ(runPlayer("PELUXV4.EXE", {"/E", "SONG.RCP"}), NOT_PLAYABLE);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "orventa: A:\\MUSIC\\SONG.RCP: Recomposer songs are not playable yet: install "
              "timidity to play them\n");
}

TEST(TimidityOutput, ShortTimeSignaturesAreMendedAndNothingElse) {
    std::string whole = smfWith({{0, 60, 0, 96}, {0, 64, 96, 96}});
    // The time signature as TiMidity++ writes it: length 4, two bytes.
    std::string cut = whole;
    std::size_t at = cut.find(std::string("\xFF\x58\x04\x04\x02\x18\x08", 7));
    ASSERT_NE(at, std::string::npos);
    cut.erase(at + 5, 2);
    std::string length;
    putBig(length, static_cast<uint32_t>(cut.size() - 22), 4);
    cut.replace(18, 4, length);
    ASSERT_EQ(readSmf(cut)->noteCount, 0u); // unreadable past the signature

    EXPECT_EQ(mendTimeSignatures(cut), whole);
    EXPECT_EQ(mendTimeSignatures(whole), whole);
    for (std::size_t size = 0; size < cut.size(); ++size) {
        SCOPED_TRACE(size);
        std::string mended = mendTimeSignatures(cut.substr(0, size));
        EXPECT_LE(mended.size(), size + 2);
    }
}

} // namespace
} // namespace orventa::player
