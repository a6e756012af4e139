// A song playing to a MIDI port, at a receiving port of the test's own on a
// JACK server of its own: stopped mid-song by ESC on the player's screen in
// a real terminal under tmux and by SIGTERM to the launcher, each time the
// notes still sounding get their note-offs, then every channel All Sound
// Off and Reset All Controllers; pause and seek do the same, then set again
// what the song had set; the volume keys send Master Volume.
#include "launcher_fixture.h"
#include "player/smf_builder.h"
#include "support/jack_server.h"
#include "support/test_support.h"
#include "support/tmux_session.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace orventa::launcher {
namespace {

using namespace testing;
using Bytes = std::vector<uint8_t>;
using Messages = std::vector<Bytes>;

const Bytes GS_RESET = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
// What the song sets at its start: channel 1's volume, channel 4's pan.
const Messages SONG_CONTROLLERS = {{0xB0, 7, 90}, {0xB3, 10, 30}};
const Messages NOTES_ON = {{0x90, 62, 100}, {0x93, 69, 100}};
const Messages NOTES_OFF = {{0x80, 62, 0}, {0x83, 69, 0}};

// One message a line in hex, so that a failure shows where they part.
std::string hexOf(const Messages& messages) {
    std::string text;
    char digits[4];
    for (const Bytes& message : messages) {
        for (uint8_t byte : message) {
            std::snprintf(digits, sizeof digits, "%02X ", byte);
            text += digits;
        }
        text += "\n";
    }
    return text;
}

Messages joined(std::initializer_list<Messages> parts) {
    Messages all;
    for (const Messages& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class MidiStopTest : public LauncherFixture {
  protected:
    void SetUp() override {
        LauncherFixture::SetUp();
        if (!jack.running()) {
            GTEST_SKIP() << jack.whyNot;
        }
        receiver = std::make_unique<test::MidiReceiver>();
        // Two notes that only a stop ends, in a song of 20 seconds.
        std::ofstream(root / "drive/MUSIC/ONE.MID", std::ios::binary)
            << player::testing::smfWith({{0, 60, 0, 96 * 40}, {3, 67, 0, 96 * 40}}, "Song ONE",
                                        500000, 4, {{0, 7, 90, 0}, {3, 10, 30, 0}});
        setRuns({"1\nNOREPMODE\nNORANDMODE\nDR:A:\\MUSIC\\\npeluxv3.exe /E /KT2 ONE.MID\n"
                 "DR:A:\\MUSIC\nEND:\n"});
    }
    void TearDown() override {
        receiver.reset();
        LauncherFixture::TearDown();
    }

    std::string env() const {
        return "ORVENTA_DRIVES=A=" + (root / "drive").string() +
               " FAKE_CORE_DIR=" + (root / "core").string() + " JACK_DEFAULT_SERVER=" + jack.name +
               " ORVENTA_AUDIO=midi:orventa-receiver:in ORVENTA_MIDI_RESET_MS=0"
               " ORVENTA_PLAYER_LOG=" +
               (root / "player.log").string();
    }

    // The messages that come next are these, and no more for a moment.
    void expectNext(const Messages& expected) {
        std::size_t until = seen + expected.size();
        ASSERT_TRUE(receiver->waitFor(until)) << receiver->received().size() << " of " << until;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<test::ReceivedMidi> got = receiver->received();
        Messages next;
        for (std::size_t i = seen; i < got.size(); ++i) {
            next.push_back(got[i].bytes);
        }
        EXPECT_EQ(hexOf(next), hexOf(expected));
        seen = got.size();
    }

    // The reset, what the song sets at its start, the two notes.
    void expectSounding() { expectNext(joined({{GS_RESET}, SONG_CONTROLLERS, NOTES_ON})); }

    test::JackServer jack;
    std::unique_ptr<test::MidiReceiver> receiver;
    std::size_t seen = 0;
};

class MidiScreenTest : public MidiStopTest {
  protected:
    void SetUp() override {
        MidiStopTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        if (!test::TmuxSession::available()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        terminal.start(root / "run.sh", root / "drive",
                       "-u TMP -u TEMP LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color " + env(),
                       (root / "bin/orventa").string());
    }
    void TearDown() override {
        terminal.stop();
        MidiStopTest::TearDown();
    }

    int elapsedShown() const { return elapsedShownIn(terminal.pane()); }

    test::TmuxSession terminal{"orventa-midi"};
};

TEST_F(MidiScreenTest, EscLeavesTheModuleQuietAndTheLogNamesThePort) {
    ASSERT_TRUE(terminal.waitFor("Song ONE"));
    EXPECT_TRUE(terminal.waitFor("midi:orventa-receiver:in (JACK)"));
    expectSounding();
    terminal.sendKeys("Escape");
    ASSERT_TRUE(terminal.waitFor("ended 0, terminal modes same")) << terminal.pane();
    expectNext(joined({NOTES_OFF, test::controllersOff()}));
    std::vector<std::string> player = playerLog();
    ASSERT_EQ(player.size(), 1u);
    EXPECT_TRUE(player[0].starts_with("2\t")) << player[0];
    EXPECT_TRUE(player[0].ends_with("\tmidi:orventa-receiver:in (JACK)")) << player[0];
}

TEST_F(MidiScreenTest, PauseSeekAndVolumeGoOnAsTheSongWouldWithNothingLeftSounding) {
    ASSERT_TRUE(terminal.waitFor("Song ONE"));
    expectSounding();
    // One step down from the default gain: 7/8 of full.
    const Bytes softer = {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x7F, 0x6F, 0xF7};
    terminal.sendKeys("Down");
    expectNext({softer});
    terminal.sendKeys("p");
    expectNext(joined({NOTES_OFF, test::controllersOff()}));
    terminal.sendKeys("p");
    expectNext(SONG_CONTROLLERS);
    terminal.sendKeys("Right");
    expectNext(joined({test::controllersOff(), SONG_CONTROLLERS}));
    for (int i = 0; i < 100 && elapsedShown() < 11; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GE(elapsedShown(), 11);
    terminal.sendKeys("Left");
    expectNext(joined({test::controllersOff(), SONG_CONTROLLERS}));
    terminal.sendKeys("Escape");
    ASSERT_TRUE(terminal.waitFor("ended 0, terminal modes same")) << terminal.pane();
    expectNext(test::controllersOff());
}

TEST_F(MidiStopTest, PortsListsWhatAPortCanNameAndWhatIsMissingWhenThereIsNone) {
    LauncherRun listed = run("--ports", "JACK_DEFAULT_SERVER=" + jack.name);
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_NE(listed.output.find("orventa-receiver:in (JACK)\n"), std::string::npos)
        << listed.output;
    if (access("/dev/snd/seq", F_OK) == 0) {
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    }
    LauncherRun none = run("--ports", "JACK_DEFAULT_SERVER=orventa-none-" + jack.name);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.output,
              "orventa: no MIDI output port: no ALSA sequencer (/dev/snd/seq), no JACK server\n");
}

TEST_F(MidiStopTest, ASignalThatEndsTheProgramLeavesTheModuleQuiet) {
    std::string command = "cd " + (root / "drive").string() + " && exec env -u TMP -u TEMP " +
                          env() + " ORVENTA_SCREEN=headless " + (root / "bin/orventa").string() +
                          " >/dev/null 2>&1";
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    expectSounding();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    expectNext(joined({NOTES_OFF, test::controllersOff()}));
}

} // namespace
} // namespace orventa::launcher
