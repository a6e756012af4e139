// The loudness the player gives real songs: each Standard MIDI file of a
// folder (ORVENTA_BENCH_CORPUS, else ../shared/corpus beside the checkout)
// rendered at full speed to its end, its peak taken, at the player's default
// gain and at FluidSynth's own default of 0.2 (the baseline: what the player
// gave before it set a gain). Prints the median peak of the songs that sound,
// in dBFS, the songs that reach full scale, and the ratio of the medians.
#include "player/player.h"
#include "player/player_switches.h"
#include "player/smf_file.h"
#include "player/synth_playback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace orventa::player {
namespace {

constexpr double FLUIDSYNTH_GAIN = 0.2;
// Beyond this the song is cut: no corpus song comes near it, and it bounds
// a song that never ends.
constexpr long long FRAMES_MAX = 30LL * 60 * SAMPLE_RATE;

// The loudest sample of the song rendered with gain; -1 when it is no SMF.
int peakOf(const std::string& bytes, double gain) {
    std::optional<SmfInfo> info = readSmf(bytes);
    if (!info) {
        return -1;
    }
    Synthesizer synthesizer;
    SongPlayback playback(synthesizer);
    std::string errorText;
    if (playback.open(soundFontPath(), std::string_view(bytes).substr(info->offset), *info,
                      parsePlayerSwitches({"/E", "BENCH.MID"}), gain, errorText) != 0) {
        return -1;
    }
    playback.startRendering();
    int16_t block[1024];
    int peak = 0;
    for (long long frames = 0; !playback.rungOut() && frames < FRAMES_MAX; frames += 512) {
        playback.render(block, 512);
        for (int16_t sample : block) {
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
    }
    return peak;
}

double dbfs(int peak) {
    return 20 * std::log10(std::max(peak, 1) / 32768.0);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace
} // namespace orventa::player

int main() {
    using namespace orventa::player;
    const char* chosen = std::getenv("ORVENTA_BENCH_CORPUS");
    std::filesystem::path corpus =
        chosen != nullptr ? std::filesystem::path(chosen) : std::filesystem::path(CORPUS_DIR);
    std::error_code error;
    if (soundFontPath().empty() || !std::filesystem::is_directory(corpus, error)) {
        std::printf("loudness_bench: no sound font, or no corpus at %s (ORVENTA_BENCH_CORPUS)\n",
                    corpus.c_str());
        return 0;
    }
    std::vector<double> ours, baseline;
    int songs = 0, silent = 0, clippedOurs = 0, clippedBaseline = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus, error)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (!entry.is_regular_file() || ext != ".mid") {
            continue;
        }
        std::optional<std::string> bytes = readSongFile(entry.path().string());
        int peak = bytes ? peakOf(*bytes, GAIN_DEFAULT) : -1;
        if (peak < 0) {
            continue;
        }
        ++songs;
        int basePeak = peakOf(*bytes, FLUIDSYNTH_GAIN);
        // A song without a note that sounds says nothing about loudness.
        if (basePeak <= 8) {
            ++silent;
            continue;
        }
        ours.push_back(dbfs(peak));
        baseline.push_back(dbfs(basePeak));
        clippedOurs += peak >= 32767 ? 1 : 0;
        clippedBaseline += basePeak >= 32767 ? 1 : 0;
    }
    double mine = median(ours), theirs = median(baseline);
    std::printf("Peaks of the songs of %s (%d songs, %d without sound), sound font %s\n",
                corpus.c_str(), songs, silent, soundFontPath().c_str());
    std::printf("  median peak, gain %.2f (FluidSynth's default, baseline) %7.1f dBFS, %d at full "
                "scale\n",
                FLUIDSYNTH_GAIN, theirs, clippedBaseline);
    std::printf("  median peak, gain %.2f (the player's default)           %7.1f dBFS, %d at full "
                "scale\n",
                GAIN_DEFAULT, mine, clippedOurs);
    std::printf("  ratio of the median peaks                                %7.2f (%+.1f dB)\n",
                std::pow(10, (mine - theirs) / 20), mine - theirs);
    return 0;
}
