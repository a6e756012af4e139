// A play list of short songs, played by the launcher (with a stand-in list
// program that hands it the list) against `fluidsynth` given the same files
// and sound font in one call, the baseline:
// - played in real time: ORVENTA_AUDIO=null against FluidSynth's file driver
//   (which keeps to real time) writing raw sound; the time each song beyond
//   the first adds beyond the sound it renders, and the CPU of the list;
// - rendered: wav:DIR against `fluidsynth -F`, the wall time each further
//   song adds and the CPU of the list;
// - the peak RSS of one song rendered, against `fluidsynth -F` on it.
// A program's sound is the frames it rendered (the WAV files, FluidSynth's
// raw output); the time beyond it is the wall time less the sound, taken
// for SONGS songs and for one, so that the start of either counts once.
// Rendered figures are medians of RUNS runs; the real-time ones of one.
#include "player/player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int SONGS = 21;
constexpr int RUNS = 3;
constexpr double BYTES_PER_SECOND = 44100.0 * 4;

// A quarter note's chord at 120 bpm, on a program of its own (a song of the
// list must not sound like the one before).
std::string benchSong(int number) {
    std::string track("\x00\xFF\x51\x03\x07\xA1\x20\x00\xC0", 9);
    track += static_cast<char>(number * 5 % 112);
    for (int key : {60, 64, 67}) {
        track += std::string("\x00\x90", 2) + static_cast<char>(key + number % 5) + "\x60";
    }
    track += std::string("\x83\x60\x80", 3) + static_cast<char>(60 + number % 5) + '\0';
    for (int key : {64, 67}) {
        track += std::string("\x00", 1) + static_cast<char>(key + number % 5) + '\0';
    }
    track += std::string("\x00\xFF\x2F\x00", 4);
    std::string smf("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0MTrk", 18);
    for (int shift = 24; shift >= 0; shift -= 8) {
        smf += static_cast<char>(track.size() >> shift & 0xFF);
    }
    return smf + track;
}

std::string songName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "SONG%02d.MID", number);
    return name;
}

struct Run {
    double wallSeconds = -1;
    double cpuSeconds = 0;
    double peakRssMiB = 0;
};

// Runs argv in dir with env added (an empty value unsets), its output
// discarded; the child's times and peak RSS (of it and of what it waited
// for).
Run runTimed(const std::vector<std::string>& argv, const std::string& dir,
             const std::vector<std::pair<std::string, std::string>>& env) {
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        for (const auto& [name, value] : env) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        if (chdir(dir.c_str()) == 0) {
            execvp(args[0], args.data());
        }
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    Run run;
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 127) {
        return run;
    }
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                     usage.ru_stime.tv_usec / 1e6;
    run.peakRssMiB = usage.ru_maxrss / 1024.0;
    return run;
}

class Bench {
  public:
    explicit Bench(const fs::path& rootDir) : root(rootDir) {
        for (const char* dir : {"bin", "drive", "out"}) {
            fs::create_directories(root / dir);
        }
        // The launcher finds the list program beside its own executable.
        fs::copy_file(ORVENTA_LAUNCHER, root / "bin/orventa");
        fs::copy_file(BENCH_CORE, root / "bin/orventa-core");
        for (int n = 1; n <= SONGS; ++n) {
            std::ofstream(root / "drive" / songName(n), std::ios::binary) << benchSong(n);
        }
    }

    // The launcher playing the first count songs as a play list.
    Run ours(int count, const std::string& audio) {
        clearOut();
        std::string list = "NOREPMODE\nNORANDMODE\n";
        for (int n = 1; n <= count; ++n) {
            list += "DR:A:\\\npeluxv4.exe /E " + songName(n) + "\n";
        }
        std::ofstream(root / "list", std::ios::binary) << list << "DR:A:\\\nEND:\n";
        return runTimed({(root / "bin/orventa").string()}, (root / "drive").string(),
                        {{"ORVENTA_DRIVES", "A=" + (root / "drive").string()},
                         {"ORVENTA_AUDIO", audio},
                         {"ORVENTA_SCREEN", "headless"},
                         {"ORVENTA_PLAYER_LOG", ""},
                         {"BENCH_PLAY_LIST", (root / "list").string()},
                         {"TMP", ""},
                         {"TEMP", ""}});
    }

    // fluidsynth on the first count songs: rendered with -F, else in real
    // time through its file driver; its raw sound goes to root/out/sound.
    Run fluidsynth(int count, bool realTime) {
        clearOut();
        std::string sound = (root / "out/sound").string();
        std::vector<std::string> argv = {"fluidsynth", "-ni", "-q", "-T", "raw"};
        if (realTime) {
            argv.insert(argv.end(), {"-a", "file", "-o", "audio.file.name=" + sound, "-o",
                                     "audio.file.type=raw"});
        } else {
            argv.insert(argv.end(), {"-F", sound});
        }
        argv.push_back(orventa::player::soundFontPath());
        for (int n = 1; n <= count; ++n) {
            argv.push_back(songName(n));
        }
        return runTimed(argv, (root / "drive").string(), {});
    }

    // Seconds of sound in root/out: the WAV files' frames or the raw sound.
    double soundSeconds() const {
        double bytes = 0;
        for (const auto& entry : fs::directory_iterator(root / "out")) {
            bool wav = entry.path().extension() == ".wav";
            bytes += static_cast<double>(entry.file_size()) - (wav ? 44 : 0);
        }
        return bytes / BYTES_PER_SECOND;
    }

  private:
    void clearOut() {
        fs::remove_all(root / "out");
        fs::create_directories(root / "out");
    }

    fs::path root;
};

struct Figures {
    Run list;           // all the songs
    Run one;            // the first song alone
    double listSound{}; // seconds of sound of each
    double oneSound{};
    // What each song after the first adds beyond its sound, in ms.
    double perExtraSongMs() const {
        return ((list.wallSeconds - listSound) - (one.wallSeconds - oneSound)) / (SONGS - 1) * 1000;
    }
    // The wall time each song after the first adds, in ms.
    double perSongMs() const { return (list.wallSeconds - one.wallSeconds) / (SONGS - 1) * 1000; }
};

Run medianRun(std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.wallSeconds < b.wallSeconds; });
    Run middle = runs[runs.size() / 2];
    std::vector<double> cpu;
    for (const Run& run : runs) {
        cpu.push_back(run.cpuSeconds);
    }
    std::sort(cpu.begin(), cpu.end());
    middle.cpuSeconds = cpu[cpu.size() / 2];
    return middle;
}

template <typename Play> Figures measure(Bench& bench, int runs, Play play) {
    Figures figures;
    std::vector<Run> list, one;
    for (int i = 0; i < runs; ++i) {
        one.push_back(play(1));
        figures.oneSound = bench.soundSeconds();
        list.push_back(play(SONGS));
        figures.listSound = bench.soundSeconds();
    }
    figures.list = medianRun(list);
    figures.one = medianRun(one);
    return figures;
}

bool failed(const Figures& figures) {
    return figures.list.wallSeconds < 0 || figures.one.wallSeconds < 0;
}

} // namespace

int main() {
    if (orventa::player::soundFontPath().empty()) {
        std::printf("play_list_bench: no sound font installed\n");
        return 0;
    }
    fs::path root = fs::temp_directory_path() / ("orventa-play-list-" + std::to_string(getpid()));
    Bench bench(root);
    std::string wav = "wav:" + (root / "out").string();
    Figures oursWav = measure(bench, RUNS, [&](int n) { return bench.ours(n, wav); });
    Figures theirsWav = measure(bench, RUNS, [&](int n) { return bench.fluidsynth(n, false); });
    // The player renders the same frames in real time as to WAV files.
    Figures oursLive = measure(bench, 1, [&](int n) { return bench.ours(n, "null"); });
    oursLive.listSound = oursWav.listSound;
    oursLive.oneSound = oursWav.oneSound;
    Figures theirsLive = measure(bench, 1, [&](int n) { return bench.fluidsynth(n, true); });
    fs::remove_all(root);
    if (failed(oursWav) || failed(oursLive)) {
        std::printf("play_list_bench: the launcher did not run\n");
        return 0;
    }
    if (failed(theirsWav) || failed(theirsLive)) {
        std::printf("play_list_bench: fluidsynth is not installed\n");
        return 0;
    }
    std::printf("a play list of %d songs (sound font %s)\n", SONGS,
                orventa::player::soundFontPath().c_str());
    std::printf("  played in real time (ORVENTA_AUDIO=null; fluidsynth -a file)\n");
    std::printf("    sound of the list            %7.2f s, fluidsynth %7.2f s\n",
                oursLive.listSound, theirsLive.listSound);
    std::printf("    per extra song beyond sound  %7.1f ms, fluidsynth %7.1f ms\n",
                oursLive.perExtraSongMs(), theirsLive.perExtraSongMs());
    std::printf("    CPU of the list              %7.3f s, fluidsynth %7.3f s, ratio %5.2f\n",
                oursLive.list.cpuSeconds, theirsLive.list.cpuSeconds,
                oursLive.list.cpuSeconds / theirsLive.list.cpuSeconds);
    std::printf("  rendered (wav:DIR; fluidsynth -F)\n");
    std::printf("    per extra song               %7.1f ms, fluidsynth %7.1f ms\n",
                oursWav.perSongMs(), theirsWav.perSongMs());
    std::printf("    CPU of the list              %7.3f s, fluidsynth %7.3f s, ratio %5.2f\n",
                oursWav.list.cpuSeconds, theirsWav.list.cpuSeconds,
                oursWav.list.cpuSeconds / theirsWav.list.cpuSeconds);
    std::printf("  peak RSS of one song rendered  %7.1f MiB, fluidsynth %7.1f MiB, ratio %5.2f\n",
                oursWav.one.peakRssMiB, theirsWav.one.peakRssMiB,
                oursWav.one.peakRssMiB / theirsWav.one.peakRssMiB);
    return 0;
}
