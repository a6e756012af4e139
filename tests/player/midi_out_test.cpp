// A song played to a MIDI port of the test's own on a JACK server of its
// own: the reset the switches ask for and its pause, the notes with the
// switches applied at their times, SysEx whole, the port left quiet at the
// end, and the one-line errors when there is no such port.
#include "platform/dos/dos_fixture.h"
#include "player/midi_port.h"
#include "player/player.h"
#include "smf_builder.h"
#include "support/jack_server.h"

#include <algorithm>
#include <unistd.h>

namespace orventa::player {
namespace {

using dos::testing::DosFixture;
using dos::testing::ScopedEnv;
using testing::smfWith;

// Given to the player through ORVENTA_MIDI_RESET_MS and compared with the measured gap, so the two
// cannot drift apart.
constexpr int RESET_PAUSE_MS = 150;
constexpr double TOLERANCE_MS = 10; // timing proper is the benchmark's

// The byte before F7 is a checksum that brings address and data to a multiple of 128: 0x40 + 0x00
// + 0x7F + 0x00 + 0x41 = 0x100. Changing an address or data byte means working it out again.
const MidiMessage GS_RESET = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
const MidiMessage GM_SYSTEM_ON = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

// Leaves out the arrival times, so that whole lists of messages can be compared for equality.
std::vector<MidiMessage> bytesOf(const std::vector<test::ReceivedMidi>& received) {
    std::vector<MidiMessage> bytes;
    for (const test::ReceivedMidi& message : received) {
        bytes.push_back(message.bytes);
    }
    return bytes;
}

class MidiOutTest : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        // The skip returns before a receiver is made, so receiver stays null on a machine where no
        // server can run.
        if (!jack.running()) {
            GTEST_SKIP() << jack.whyNot;
        }
        receiver = std::make_unique<test::MidiReceiver>();
    }
    void TearDown() override {
        // The receiver is a client of the JACK server and has to go first. Left to the destructors
        // it would go last, because jack is declared after it and members are destroyed in reverse
        // order.
        receiver.reset();
        DosFixture::TearDown();
    }

    std::unique_ptr<test::MidiReceiver> receiver;
    ScopedEnv audio{"ORVENTA_AUDIO", "midi:orventa-receiver"};
    ScopedEnv screen{"ORVENTA_SCREEN", "headless"};
    ScopedEnv pause{"ORVENTA_MIDI_RESET_MS", std::to_string(RESET_PAUSE_MS).c_str()};
    ScopedEnv log{"ORVENTA_PLAYER_LOG", nullptr};
    test::JackServer jack;
};

TEST_F(MidiOutTest, TheResetThenTheNotesWithTheSwitchesAtTheirTimes) {
    // 5 ms a tick; channel 2 is muted, the rhythm channel keeps its keys.
    makeFile("SONG.MID",
             smfWith({{0, 60, 0, 20}, {1, 62, 20, 20}, {2, 64, 40, 20}, {9, 36, 60, 20}}, "Song",
                     480000));
    struct Case {
        const char* label;
        std::vector<std::string> args;
        // Left empty when the switches ask for no reset; nothing is then expected ahead of the
        // notes.
        MidiMessage reset;
    };
    const Case cases[] = {
        {"GS", {"/E", "/KT2", "/M2", "SONG.MID"}, GS_RESET},
        {"GM", {"/E", "/GSD", "/KT2", "/M2", "SONG.MID"}, GM_SYSTEM_ON},
        {"no reset", {"/E", "/R", "/KT2", "/M2", "SONG.MID"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new receiver holds no messages from the case before, so the counts and positions below
        // are those of one run.
        receiver = std::make_unique<test::MidiReceiver>();
        ASSERT_EQ(runPlayer("PELUXV3.EXE", c.args), PLAYED);
        std::vector<MidiMessage> expected;
        if (!c.reset.empty()) {
            expected.push_back(c.reset);
        }
        // Position of the first note: 1 after a reset message, 0 without one.
        const std::size_t first = expected.size();
        // /KT2 raises keys by 2, so 60 arrives as 62 and 64 as 66, while 36 on the rhythm channel
        // stays. /M2 counts channels from 1, so the note missing here is the one on channel 1, key
        // 62.
        for (MidiMessage note : {MidiMessage{0x90, 62, 100},
                                 {0x80, 62, 0},
                                 {0x92, 66, 100},
                                 {0x82, 66, 0},
                                 {0x99, 36, 100},
                                 {0x89, 36, 0}}) {
            expected.push_back(note);
        }
        for (const MidiMessage& off : test::controllersOff()) {
            expected.push_back(off);
        }
        ASSERT_TRUE(receiver->waitFor(expected.size()));
        std::vector<test::ReceivedMidi> got = receiver->received();
        EXPECT_EQ(bytesOf(got), expected);
        // Guards the positions read below, as a failed EXPECT_EQ on the lists does not end the
        // test.
        ASSERT_GE(got.size(), first + 6);
        const double start = got[first].ms;
        // Times are taken from the first note, so start-up and the reset pause do not count. The
        // muted note leaves its gap from 100 to 200 ms; at 300 ms one note ends and the next
        // begins.
        const double intended[] = {0, 100, 200, 300, 300, 400};
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(got[first + i].ms - start, intended[i], TOLERANCE_MS);
        }
        if (first > 0) {
            // Only a lower bound, with 1 ms of slack: a longer wait after the reset is no failure
            // here.
            EXPECT_GE(start - got[0].ms, RESET_PAUSE_MS - 1) << "the module's pause";
        }
    }
}

TEST_F(MidiOutTest, SysexInTheSongPassesWhole) {
    // In a file, F0 is followed by a length, here 8, which counts the bytes from 43 up to and
    // including F7. The size 23 is given because the zero bytes would otherwise end the string.
    std::string track("\x00\xF0\x08\x43\x10\x4C\x00\x00\x7E\x00\xF7"
                      "\x00\x90\x3C\x64\x10\x80\x3C\x00\x00\xFF\x2F\x00",
                      23);
    std::string smf("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x00\x00", 21);
    // The header text stops after three zero bytes of the track's length; this adds the fourth,
    // 23. It works only while the track is shorter than 256 bytes.
    makeFile("XG.MID", smf + static_cast<char>(track.size()) + track);
    ASSERT_EQ(runPlayer("PELUXV3.EXE", {"/E", "/R", "XG.MID"}), PLAYED);
    // The SysEx, a note-on and a note-off, then two controllers for each channel. With /R no reset
    // comes first, so the SysEx is message 0.
    ASSERT_TRUE(receiver->waitFor(3 + 2 * CHANNELS));
    std::vector<MidiMessage> got = bytesOf(receiver->received());
    // The file's length byte is gone and F7 is kept: nine bytes in one message.
    EXPECT_EQ(got[0], (MidiMessage{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
    EXPECT_EQ(got[1], (MidiMessage{0x90, 0x3C, 0x64}));
}

TEST_F(MidiOutTest, APortThatIsNotThereIsOneLineNamingWhatThereIs) {
    makeFile("SONG.MID", smfWith({{0, 60, 0, 20}}));
    // Takes the place of the fixture's value, so the player asks for a port that the test's server
    // does not have.
    ScopedEnv wrong{"ORVENTA_AUDIO", "midi:UM-ONE"};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runPlayer("PELUXV3.EXE", {"/E", "SONG.MID"}), NO_OUTPUT);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no MIDI port \"UM-ONE\""), std::string::npos) << said;
    EXPECT_NE(said.find("orventa --ports lists orventa-receiver:in (JACK)"), std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // The one port there is must not be used in place of the one asked for.
    EXPECT_TRUE(receiver->received().empty());
}

// Uses no fixture, because MidiOutTest would start a JACK server of its own.
TEST(MidiOutNoServerTest, WithNoSequencerAndNoServerThePlayerHasNoOutput) {
    if (access("/dev/snd/seq", F_OK) == 0) {
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    }
    // The process number makes a server name that nothing should be running under, so a JACK
    // server already up on the machine is not found.
    ScopedEnv server{"JACK_DEFAULT_SERVER", ("orventa-none-" + std::to_string(getpid())).c_str()};
    MidiPortList list = listMidiPorts();
    EXPECT_TRUE(list.ports.empty());
    EXPECT_EQ(list.missing, "no ALSA sequencer (/dev/snd/seq), no JACK server");
    MidiPort port;
    std::string errorText;
    EXPECT_EQ(port.open("14:0", errorText), NO_OUTPUT);
    // The reason in list.missing comes back at the end of the error text, so a change to its
    // wording has to be made in both places.
    EXPECT_EQ(errorText, "no MIDI port \"14:0\" (ORVENTA_AUDIO=midi:PORT); orventa --ports lists "
                         "none: no ALSA sequencer (/dev/snd/seq), no JACK server");
}

} // namespace
} // namespace orventa::player
