// Start-up of a play, timed to the first sound (the first sample that is not
// silent), against `fluidsynth -ni` started on the same file and sound font,
// timed to the first such sample on its raw output:
// - end to end: the launcher and orventa-core in a pseudo-terminal, from the
//   RETURN typed on the list (the core writes the play file and ends, the
//   launcher reads it and calls the player) to the first sound in the WAV
//   the player renders, which is a pipe the bench reads;
// - the player call alone, in process (sound font, song, synthesizer).
// Everything renders at full speed, so only the start-up counts. Median of 9
// runs each.
#include "player/first_sound_bench.h"
#include "player/player.h"
#include "player/player_switches.h"
#include "player/smf_file.h"
#include "player/synth_playback.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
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

double adapterMs(const std::string& songPath) {
    auto start = Clock::now();
    std::ifstream in(songPath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string song = bytes.str();
    std::optional<SmfInfo> info = readSmf(song);
    PlayerSwitches switches = parsePlayerSwitches({"/E", "BENCH.MID"});
    Synthesizer synthesizer;
    SongPlayback playback(synthesizer);
    std::string errorText;
    if (!info ||
        playback.open(soundFontPath(), song, *info, switches, GAIN_DEFAULT, errorText) != 0) {
        return -1;
    }
    bench::renderToFirstSound(playback);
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
        if (bench::sounding(samples, static_cast<std::size_t>(n) / 2)) {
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

// The launcher in a pseudo-terminal of 80 x 25 on a folder that holds the
// song; the player renders into wavDir.
class LauncherSession {
  public:
    LauncherSession(const std::string& folder, const std::string& wavDir) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid = forkpty(&master, nullptr, nullptr, &size);
        if (pid == 0) {
            unsetenv("TMP");
            unsetenv("TEMP");
            unsetenv("ORVENTA_SCREEN");
            unsetenv("ORVENTA_PLAYER_LOG");
            setenv("ORVENTA_DRIVES", ("A=" + folder).c_str(), 1);
            setenv("ORVENTA_AUDIO", ("wav:" + wavDir).c_str(), 1);
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            if (chdir(folder.c_str()) == 0) {
                execl(ORVENTA_LAUNCHER, ORVENTA_LAUNCHER, static_cast<char*>(nullptr));
            }
            _exit(127);
        }
    }
    ~LauncherSession() {
        if (master >= 0) {
            close(master); // the hang-up ends whatever still runs
        }
        if (pid > 0) {
            waitpid(pid, nullptr, 0);
        }
    }
    LauncherSession(const LauncherSession&) = delete;
    LauncherSession& operator=(const LauncherSession&) = delete;

    bool started() const { return pid > 0; }
    // Reads the screen output until it holds text and then stays quiet for
    // quietMs; false after timeoutMs.
    bool waitForScreen(const std::string& text, int quietMs, int timeoutMs) {
        auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        bool seen = false;
        while (Clock::now() < end) {
            pollfd in{master, POLLIN, 0};
            if (poll(&in, 1, quietMs) == 0) {
                if (seen) {
                    return true;
                }
                continue;
            }
            char buffer[4096];
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) {
                return false;
            }
            output.append(buffer, static_cast<std::size_t>(n));
            seen = seen || output.find(text) != std::string::npos;
        }
        return false;
    }
    void type(const std::string& keys) {
        output.clear();
        if (write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
            std::fprintf(stderr, "play_start_bench: the keys were not typed\n");
        }
    }

  private:
    int master = -1;
    pid_t pid = -1;
    std::string output;
};

// The RETURN on the list to the first sound of the song under the bar. The
// WAV's temporary file is a pipe: the player writes into it as it renders
// (and cannot finish the file, so its call fails after the song).
double endToEndMs(const std::string& folder) {
    std::string wavDir = folder + "/wav";
    std::filesystem::create_directories(wavDir);
    std::string pipePath = wavDir + "/BENCH.wav.part";
    std::filesystem::remove(pipePath);
    if (mkfifo(pipePath.c_str(), 0600) != 0) {
        return -1;
    }
    int sound = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    LauncherSession session(folder, wavDir);
    double ms = -1;
    if (sound >= 0 && session.started() &&
        session.waitForScreen("Pelux Utility REVIVIV", 300, 10000)) {
        session.type("\r");
        auto start = Clock::now();
        int16_t samples[4096];
        std::size_t header = 44;
        while (Clock::now() - start < std::chrono::seconds(10)) {
            pollfd in{sound, POLLIN, 0};
            poll(&in, 1, 100);
            ssize_t n = read(sound, samples, sizeof samples);
            if (n <= 0) {
                continue; // no writer yet (EOF) or nothing written yet
            }
            std::size_t skip = std::min(header, static_cast<std::size_t>(n));
            header -= skip;
            if (bench::sounding(samples + skip / 2, (static_cast<std::size_t>(n) - skip) / 2)) {
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
        }
        // The rest of the song, so that the player goes on to its end.
        fcntl(sound, F_SETFL, 0);
        while (read(sound, samples, sizeof samples) > 0) {
        }
        if (session.waitForScreen("Pelux Utility REVIVIV", 300, 10000)) {
            session.type("\x1b");
            session.waitForScreen("Yes", 300, 5000);
            session.type("y");
        }
    }
    if (sound >= 0) {
        close(sound);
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
    std::string folder = "/tmp/orventa-play-start-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    std::string songPath = folder + "/BENCH.MID";
    std::ofstream(songPath, std::ios::binary) << benchSong();
    std::vector<double> endToEnd, adapter, baseline;
    for (int i = 0; i < RUNS; ++i) {
        endToEnd.push_back(endToEndMs(folder));
        adapter.push_back(adapterMs(songPath));
        baseline.push_back(fluidsynthMs(songPath));
    }
    std::filesystem::remove_all(folder);
    double whole = median(endToEnd), ours = median(adapter), theirs = median(baseline);
    std::printf("play start to first sound (sound font %s)\n", soundFontPath().c_str());
    if (whole < 0) {
        std::printf("  RETURN on the list, end to end  failed\n");
    } else {
        std::printf("  RETURN on the list, end to end  %7.1f ms\n", whole);
    }
    std::printf("  player call, in process         %7.1f ms\n", ours);
    if (theirs < 0) {
        std::printf("  fluidsynth -ni                  not installed\n");
        return 0;
    }
    std::printf("  fluidsynth -ni, a process       %7.1f ms\n", theirs);
    if (whole >= 0) {
        std::printf("  ratio end to end / fluidsynth   %7.2f\n", whole / theirs);
    }
    std::printf("  ratio player call / fluidsynth  %7.2f\n", ours / theirs);
    return 0;
}
