// Start-up of a play: from the player call to the first sound (the first
// block of samples that is not silent), for the adapter in process (sound
// font, song, synthesizer, first blocks), against `fluidsynth -ni` started on
// the same file and sound font, timed to the first sample that is not silent
// on its raw output. Both render at full speed, so only the start-up counts.
// Median of 9 runs each.
#include "player/player.h"
#include "player/player_switches.h"
#include "player/smf_file.h"
#include "player/synth_playback.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace orventa::player {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int RUNS = 9;

// Two bars of quarter notes, at 120 bpm.
std::string benchSong() {
    std::string track("\x00\xFF\x51\x03\x07\xA1\x20\x00\xC0\x00", 10);
    for (int key : {60, 62, 64, 65, 67, 69, 71, 72}) {
        track += std::string("\x00\x90", 2) + static_cast<char>(key) + "\x60";
        track += std::string("\x83\x60\x80", 3) + static_cast<char>(key) + std::string(1, '\0');
    }
    track += std::string("\x00\xFF\x2F\x00", 4);
    std::string smf("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0MTrk", 18);
    for (int shift = 24; shift >= 0; shift -= 8) {
        smf += static_cast<char>(track.size() >> shift & 0xFF);
    }
    return smf + track;
}

bool sounding(const int16_t* samples, std::size_t count) {
    return std::any_of(samples, samples + count, [](int16_t s) { return s > 8 || s < -8; });
}

double adapterMs(const std::string& songPath) {
    auto start = Clock::now();
    std::ifstream in(songPath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string song = bytes.str();
    std::optional<SmfInfo> info = readSmf(song);
    PlayerSwitches switches = parsePlayerSwitches({"/E", "BENCH.MID"});
    SongPlayback playback;
    std::string errorText;
    if (!info || playback.open(soundFontPath(), song, *info, switches, errorText) != 0) {
        return -1;
    }
    playback.startRendering();
    int16_t block[1024];
    for (int i = 0; i < 1000; ++i) {
        playback.render(block, 512);
        if (sounding(block, 1024)) {
            break;
        }
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double fluidsynthMs(const std::string& songPath) {
    int out[2];
    if (pipe(out) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    std::string font = soundFontPath();
    std::vector<std::string> args = {"fluidsynth", "-ni", "-q", "-T",    "raw",
                                     "-F",         "-",   font, songPath};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, "fluidsynth", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double ms = -1;
    int16_t samples[4096];
    for (ssize_t n; failed == 0 && (n = read(out[0], samples, sizeof samples)) > 0;) {
        if (sounding(samples, static_cast<std::size_t>(n) / 2)) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
    }
    close(out[0]);
    if (failed == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace
} // namespace orventa::player

int main() {
    using namespace orventa::player;
    if (soundFontPath().empty()) {
        std::printf("play_start_bench: no sound font installed\n");
        return 0;
    }
    std::string songPath = "/tmp/orventa-play-start-" + std::to_string(getpid()) + ".mid";
    std::ofstream(songPath, std::ios::binary) << benchSong();
    std::vector<double> adapter, baseline;
    for (int i = 0; i < RUNS; ++i) {
        adapter.push_back(adapterMs(songPath));
        baseline.push_back(fluidsynthMs(songPath));
    }
    std::remove(songPath.c_str());
    double ours = median(adapter), theirs = median(baseline);
    std::printf("play start to first sound (sound font %s)\n", soundFontPath().c_str());
    std::printf("  player adapter, in process  %7.1f ms\n", ours);
    if (theirs < 0) {
        std::printf("  fluidsynth -ni              not installed\n");
        return 0;
    }
    std::printf("  fluidsynth -ni, a process   %7.1f ms\n", theirs);
    std::printf("  ratio adapter / fluidsynth  %7.2f\n", ours / theirs);
    return 0;
}
