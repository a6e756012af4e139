// The synthesizer that times the song renders as the clock goes, a few
// frames at a time; a stall is skipped rather than caught up, so that it
// never sends a burst of notes.
#include "player/port_play.h"

#include "contract/player_codes.h"
#include "player/midi_port.h"
#include "player/player.h"
#include "player/synth_playback.h"
#include "player/synthesizer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace orventa::player {
namespace {

// How often the clock is read.
constexpr auto TIMING_STEP = std::chrono::microseconds(250);
// Lag beyond this is a stall: a suspended machine, a starved thread.
constexpr long long STALL_FRAMES = PORT_TIMING_RATE / 50;
constexpr int BLOCK_FRAMES = 256;
// Below a JACK server's own threads (its default is 10 above the minimum).
constexpr int TIMING_PRIORITY = 5;
// The signals that end the program while a port plays: the port is
// released before the signal does what it did.
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

volatile std::sig_atomic_t endingSignal = 0;

void onEndingSignal(int sig) {
    endingSignal = sig;
}

// Catches the ending signals while it lives; a signal caught is raised again
// as the program had it when this goes.
class EndingSignals {
  public:
    EndingSignals() {
        endingSignal = 0;
        struct sigaction catcher {};
        catcher.sa_handler = onEndingSignal;
        sigemptyset(&catcher.sa_mask);
        for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
            sigaction(ENDING_SIGNALS[i], nullptr, &saved[i]);
            if (saved[i].sa_handler != SIG_IGN) {
                sigaction(ENDING_SIGNALS[i], &catcher, nullptr);
            }
        }
    }
    ~EndingSignals() {
        for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
            sigaction(ENDING_SIGNALS[i], &saved[i], nullptr);
        }
        if (endingSignal != 0) {
            raise(endingSignal);
        }
    }
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

  private:
    std::array<struct sigaction, std::size(ENDING_SIGNALS)> saved{};
};

// The thread that times the song runs ahead of ordinary ones while it
// lives, where the system lets it (the audio group's real-time limit), as
// a sound server's do; else as it was.
class TimingPriority {
  public:
    TimingPriority() {
        pthread_getschedparam(pthread_self(), &savedPolicy, &savedParam);
        sched_param raised{};
        raised.sched_priority = sched_get_priority_min(SCHED_FIFO) + TIMING_PRIORITY;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &raised);
    }
    ~TimingPriority() { pthread_setschedparam(pthread_self(), savedPolicy, &savedParam); }
    TimingPriority(const TimingPriority&) = delete;
    TimingPriority& operator=(const TimingPriority&) = delete;

  private:
    int savedPolicy = SCHED_OTHER;
    sched_param savedParam{};
};

// tickSeconds is the length of the song's first tick as it plays.
void timeByClock(SongPlayback& playback, double tickSeconds, const std::atomic<bool>& stopped) {
    TimingPriority priority;
    std::array<int16_t, BLOCK_FRAMES * 2> block;
    // The file player reads the song in its first step: taken before the
    // clock starts, the reading delays the first events no more than the
    // rest, and a long song's start comes in time rather than in a burst.
    playback.render(block.data(), 1);
    long long frames = 1;
    // It rounds its place to the nearest tick, and so sends every event
    // half a tick early but those of that first step: the clock starts half
    // a tick later to keep them in step.
    std::this_thread::sleep_for(std::chrono::duration<double>(tickSeconds / 2));
    auto start = std::chrono::steady_clock::now();
    while (!stopped.load() && endingSignal == 0 && !playback.rungOut()) {
        auto now = std::chrono::steady_clock::now();
        long long due = std::chrono::duration_cast<std::chrono::microseconds>(now - start).count() *
                        PORT_TIMING_RATE / 1000000;
        if (due - frames > STALL_FRAMES) {
            frames = due;
        }
        while (frames < due) {
            int step = static_cast<int>(std::min<long long>(due - frames, BLOCK_FRAMES));
            playback.render(block.data(), step);
            frames += step;
        }
        std::this_thread::sleep_for(TIMING_STEP);
    }
}

int playToPort(SongPlayback& playback, MidiPort& port, const SmfInfo& info,
               const PlayerSwitches& switches, double gain, const SongWatch& watch) {
    port.sendReset(switches, resetPauseMs(std::getenv("ORVENTA_MIDI_RESET_MS")));
    if (gain < GAIN_DEFAULT) {
        port.setVolume(gain);
    }
    std::atomic<bool> stopped{false};
    const double tickSeconds = secondsAt(info, 1) / tempoFactor(switches);
    playback.startRendering();
    int code = PLAYED;
    if (!watch) {
        timeByClock(playback, tickSeconds, stopped);
    } else {
        std::atomic<bool> done{false};
        std::thread timer([&] {
            timeByClock(playback, tickSeconds, stopped);
            done = true;
        });
        code = watch(playback, "midi:" + port.name(),
                     [&] { return done.load() || endingSignal != 0; });
        stopped = true;
        timer.join();
    }
    playback.stop();
    port.releaseAll();
    return code;
}

} // namespace

PortPlay playSongToPort(std::string_view wanted, std::string_view smfBytes, const SmfInfo& info,
                        const PlayerSwitches& switches, double gain, const SongWatch& watch) {
    // Raised only once the port is closed: the close waits until what was
    // sent has left.
    EndingSignals signals;
    PortPlay played;
    MidiPort port;
    played.code = port.open(wanted, played.errorText);
    if (played.code != 0) {
        return played;
    }
    played.outputName = "midi:" + port.name();
    Synthesizer timing;
    played.code = timing.startForTiming(played.errorText);
    if (played.code != 0) {
        return played;
    }
    SongPlayback playback(timing);
    played.code = playback.openForPort(port, smfBytes, info, switches, played.errorText);
    if (played.code != 0) {
        return played;
    }
    played.code = playToPort(playback, port, info, switches, gain, watch);
    played.noNoteRead = playback.endedWithoutANote();
    return played;
}

} // namespace orventa::player
