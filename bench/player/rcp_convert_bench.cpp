// Converting a Recomposer song of three minutes (8 tracks of eighth notes
// at 120 bpm) with TiMidity++, as the player does before it plays, against
// reading the same file (the plain baseline), and against the conversion of
// a one-note song, which is TiMidity++'s fixed cost: its start-up and its
// reading of the system's configuration. Wall time and the child's CPU
// time, median of 5 runs each.
#include "player/rcp_builder.h"
#include "player/smf_file.h"
#include "player/timidity_conversion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace orventa::player {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int RUNS = 5;
constexpr int TRACKS = 8;
// 180 seconds times 2 beats a second times 2 eighths a beat gives 720 notes a track, so the eight
// tracks hold 5760, the figure main prints for the input.
constexpr int EIGHTHS = 3 * 60 * 2 * 2; // three minutes at 120 bpm

// A conversion that fails comes back as -1 for both times and 0 notes.
struct Timing {
    double wallMs;
    double cpuMs; // of the children
    std::size_t notes;
};

std::string threeMinuteSong() {
    std::vector<testing::RcpTrack> tracks;
    for (int channel = 0; channel < TRACKS; ++channel) {
        testing::RcpTrack track{channel, {}};
        for (int i = 0; i < EIGHTHS; ++i) {
            // The first value climbs twelve steps and starts again. It runs from 48 on channel 0
            // to 48 + 28 + 11 = 87 on channel 7.
            track.notes.push_back({48 + channel * 4 + i % 12, 24, 20});
        }
        tracks.push_back(track);
    }
    return testing::rcpWith(tracks, "Three minutes");
}

// RUSAGE_CHILDREN counts only children that have ended and been waited for, and its total grows
// over the life of this process. One reading therefore means nothing alone: converting() takes one
// before and one after and subtracts. User and system time are added, so 1 s and 250000 us give
// 1250 ms.
double childCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

Timing converting(const std::string& timidity, const std::string& songPath,
                  const std::string& root) {
    // Read before the clock starts, so that this call stays out of the wall time.
    double cpuBefore = childCpuMs();
    auto start = Clock::now();
    ConvertedSong converted;
    std::string errorText;
    if (converted.convert(timidity, songPath, root, errorText) != 0) {
        std::fprintf(stderr, "rcp_convert_bench: %s\n", errorText.c_str());
        return {-1, -1, 0};
    }
    // The wall time is fixed here, before the second CPU reading and before `converted` is
    // destroyed, so neither counts in it.
    double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return {wall, childCpuMs() - cpuBefore, converted.info.noteCount};
}

double readingMs(const std::string& songPath) {
    auto start = Clock::now();
    std::optional<std::string> bytes = readSongFile(songPath);
    // `bytes` is still alive here, so freeing the buffer is not timed.
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return bytes ? ms : -1;
}

// Takes a copy, so sorting leaves the caller's run order alone. The list must not be empty. Five
// values give index 2, the true middle; an even count would give the upper of the two middle ones.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace
} // namespace orventa::player

int main() {
    using namespace orventa::player;
    std::string timidity = timidityPath();
    if (timidity.empty()) {
        std::printf("rcp_convert_bench: timidity is not installed\n");
        return 0;
    }
    // The process id keeps two benches running at once out of each other's directory.
    std::string root = "/tmp/orventa-rcp-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(root);
    std::string longPath = root + "/LONG.RCP";
    std::string shortPath = root + "/SHORT.RCP";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a conversion opens it.
    std::ofstream(longPath, std::ios::binary) << threeMinuteSong();
    std::ofstream(shortPath, std::ios::binary) << testing::rcpWith({{0, {{60, 48, 40}}}});
    std::vector<double> reading, longWall, longCpu, shortWall, shortCpu;
    std::size_t notesConverted = 0;
    // Each round takes all three measurements, so a slow spell of the machine touches them alike
    // instead of falling on one series.
    for (int i = 0; i < RUNS; ++i) {
        reading.push_back(readingMs(longPath));
        Timing full = converting(timidity, longPath, root);
        Timing fixed = converting(timidity, shortPath, root);
        notesConverted = full.notes;
        longWall.push_back(full.wallMs);
        longCpu.push_back(full.cpuMs);
        shortWall.push_back(fixed.wallMs);
        shortCpu.push_back(fixed.cpuMs);
    }
    std::filesystem::remove_all(root);
    double read = median(reading), full = median(longWall), fixed = median(shortWall);
    std::printf("Recomposer song of 3 minutes (%d tracks, %d notes) to SMF with %s\n", TRACKS,
                TRACKS * EIGHTHS, timidity.c_str());
    std::printf("  notes in the converted file        %9zu\n", notesConverted);
    std::printf("  reading the song file (baseline)   %9.3f ms\n", read);
    std::printf("  conversion, 3-minute song          %9.1f ms wall, %6.1f ms CPU\n", full,
                median(longCpu));
    std::printf("  conversion, one-note song          %9.1f ms wall, %6.1f ms CPU\n", fixed,
                median(shortCpu));
    std::printf("  ratio conversion / reading         %9.0f\n", full / read);
    std::printf("  ratio 3-minute / one-note song     %9.2f\n", full / fixed);
    return 0;
}
