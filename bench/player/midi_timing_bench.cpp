// The timing of a song sent to a MIDI port: 200 notes 50 ms apart, played by
// the player (ORVENTA_AUDIO=midi:PORT) to a receiving port on a JACK server
// of the bench's own (the dummy driver, 32 frames a period at 48 kHz), each
// note-on's arrival against its intended time. The baseline is a plain loop
// that sleeps until each note's time and sends it through RtMidi to the same
// port. A constant latency is no deviation: times count from the median
// offset of arrival from intention.
#include "platform/dos/dos.h"
#include "player/player.h"
#include "player/player_switches.h"
#include "player/smf_builder.h"
#include "support/jack_server.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace orventa::player {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int NOTES = 200;
constexpr int SPACING_MS = 50;
constexpr int PERIOD_FRAMES = 32;

// 96 ticks a quarter at 480000 microseconds a quarter: 5 ms a tick.
std::string timingSong() {
    std::vector<testing::Note> notes;
    for (int i = 0; i < NOTES; ++i) {
        notes.push_back({0, 60, static_cast<uint32_t>(i * SPACING_MS / 5), 5});
    }
    return testing::smfWith(notes, "Timing", 480000);
}

struct Deviation {
    double meanMs = -1;
    double worstMs = -1;
};

Deviation deviationOf(const std::vector<test::ReceivedMidi>& received) {
    std::vector<double> offsets;
    for (const test::ReceivedMidi& message : received) {
        if (message.bytes.size() == 3 && message.bytes[0] == 0x90) {
            offsets.push_back(message.ms - static_cast<double>(offsets.size() * SPACING_MS));
        }
    }
    if (offsets.size() != NOTES) {
        return {};
    }
    std::vector<double> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    const double latency = sorted[NOTES / 2];
    Deviation result{0, 0};
    for (double offset : offsets) {
        double deviation = std::fabs(offset - latency);
        result.meanMs += deviation / NOTES;
        result.worstMs = std::max(result.worstMs, deviation);
    }
    return result;
}

Deviation playerDeviation(const std::string& folder) {
    test::MidiReceiver receiver;
    dos::resetDos();
    if (dos::mountDrive('A', folder) != 0) {
        return {};
    }
    setenv("ORVENTA_AUDIO", (std::string("midi:") + test::MidiReceiver::PORT_NAME).c_str(), 1);
    setenv("ORVENTA_SCREEN", "headless", 1);
    if (runPlayer("PELUXV3.EXE", {"/E", "/R", "TIMING.MID"}) != PLAYED) {
        return {};
    }
    receiver.waitFor(2 * NOTES + 2 * CHANNELS);
    return deviationOf(receiver.received());
}

Deviation baselineDeviation() {
    test::MidiReceiver receiver;
    RtMidiOut out(RtMidi::UNIX_JACK, "orventa-baseline");
    for (unsigned i = 0; i < out.getPortCount(); ++i) {
        if (out.getPortName(i) == test::MidiReceiver::PORT_NAME) {
            out.openPort(i, "out");
        }
    }
    const unsigned char on[] = {0x90, 0x3C, 0x64};
    const unsigned char off[] = {0x80, 0x3C, 0x00};
    // The connection holds from one of the server's cycles on: a note sent
    // at once may leave before it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto start = Clock::now();
    for (int i = 0; i < NOTES; ++i) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(i * SPACING_MS));
        out.sendMessage(on, sizeof on);
        std::this_thread::sleep_until(start + std::chrono::milliseconds(i * SPACING_MS + 25));
        out.sendMessage(off, sizeof off);
    }
    receiver.waitFor(2 * NOTES);
    return deviationOf(receiver.received());
}

} // namespace
} // namespace orventa::player

int main() {
    using namespace orventa::player;
    orventa::test::JackServer jack(PERIOD_FRAMES);
    if (!jack.running()) {
        std::printf("midi_timing_bench: %s\n", jack.whyNot.c_str());
        return 0;
    }
    std::string folder = "/tmp/orventa-midi-timing-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/TIMING.MID", std::ios::binary) << timingSong();
    Deviation ours = playerDeviation(folder);
    Deviation plain = baselineDeviation();
    std::filesystem::remove_all(folder);
    std::printf("MIDI port timing: %d notes %d ms apart, JACK dummy driver, %d frames at %d Hz "
                "(%.2f ms a period)\n",
                NOTES, SPACING_MS, PERIOD_FRAMES, orventa::test::JackServer::SAMPLE_RATE,
                jack.periodMs());
    if (ours.meanMs < 0 || plain.meanMs < 0) {
        std::printf("  the notes did not all arrive\n");
        return 0;
    }
    std::printf("  player, mean deviation        %6.3f ms, worst %6.3f ms\n", ours.meanMs,
                ours.worstMs);
    std::printf("  plain sender, mean deviation  %6.3f ms, worst %6.3f ms\n", plain.meanMs,
                plain.worstMs);
    std::printf("  ratio player / plain          %6.2f mean, %6.2f worst\n",
                ours.meanMs / plain.meanMs, ours.worstMs / plain.worstMs);
    return 0;
}
