// The start of a play of a Recomposer song of three minutes (8 tracks of
// eighth notes at 120 bpm), timed from reading the file to the first sound
// the synthesizer renders, against the start of the same song as a Standard
// MIDI file (the plain baseline: the SMF the conversion gives, on disk). Both
// take the player's path: the song's bytes through the converters' front,
// then the sound font, the synthesizer and the first blocks. Median of 9
// runs each, taken in turn.
#include "convert/song_conversion.h"
#include "player/player.h"
#include "player/player_switches.h"
#include "player/rcp_builder.h"
#include "player/smf_file.h"
#include "player/synth_playback.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace orventa::player {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int RUNS = 9;
constexpr int TRACKS = 8;
constexpr int EIGHTHS = 3 * 60 * 2 * 2; // three minutes at 120 bpm

std::string threeMinuteSong() {
    std::vector<testing::RcpTrack> tracks;
    for (int channel = 0; channel < TRACKS; ++channel) {
        testing::RcpTrack track{channel, {}};
        for (int i = 0; i < EIGHTHS; ++i) {
            track.notes.push_back({48 + channel * 4 + i % 12, 24, 20});
        }
        tracks.push_back(track);
    }
    return testing::rcpWith(tracks, "Three minutes");
}

bool sounding(const int16_t* samples, std::size_t count) {
    return std::any_of(samples, samples + count, [](int16_t s) { return s > 8 || s < -8; });
}

// The file read, made an SMF and played to its first sound; -1 on failure.
double startMs(const std::string& songPath) {
    auto start = Clock::now();
    std::optional<std::string> bytes = readSongFile(songPath);
    std::string errorText;
    std::optional<std::string> smf =
        bytes ? convert::convertToSmf(*bytes, std::filesystem::path(songPath).extension().string(),
                                      errorText)
              : std::nullopt;
    std::optional<SmfInfo> info = smf ? readSmf(*smf) : std::nullopt;
    PlayerSwitches switches = parsePlayerSwitches({"/E", "BENCH"});
    Synthesizer synthesizer;
    SongPlayback playback(synthesizer);
    if (!info ||
        playback.open(soundFontPath(), *smf, *info, switches, GAIN_DEFAULT, errorText) != 0) {
        std::fprintf(stderr, "rcp_start_bench: %s: %s\n", songPath.c_str(), errorText.c_str());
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

double conversionMs(const std::string& rcp) {
    auto start = Clock::now();
    std::string errorText;
    bool converted = convert::convertToSmf(rcp, ".RCP", errorText).has_value();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return converted ? ms : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace
} // namespace orventa::player

int main() {
    using namespace orventa;
    using namespace orventa::player;
    if (soundFontPath().empty()) {
        std::printf("rcp_start_bench: no sound font installed\n");
        return 0;
    }
    std::string root = "/tmp/orventa-rcp-start-" + std::to_string(getpid());
    std::filesystem::create_directories(root);
    std::string rcp = threeMinuteSong();
    std::string errorText;
    std::optional<std::string> smf = convert::convertToSmf(rcp, ".RCP", errorText);
    if (!smf) {
        std::printf("rcp_start_bench: %s\n", errorText.c_str());
        return 0;
    }
    std::string rcpPath = root + "/LONG.RCP";
    std::string smfPath = root + "/LONG.MID";
    std::ofstream(rcpPath, std::ios::binary) << rcp;
    std::ofstream(smfPath, std::ios::binary) << *smf;
    std::vector<double> fromRcp, fromSmf, converting;
    for (int i = 0; i < RUNS; ++i) {
        fromSmf.push_back(startMs(smfPath));
        fromRcp.push_back(startMs(rcpPath));
        converting.push_back(conversionMs(rcp));
    }
    std::filesystem::remove_all(root);
    double ours = median(fromRcp), baseline = median(fromSmf);
    std::printf("play start to first sound, a 3-minute song (%d tracks, %d notes; sound font %s)\n",
                TRACKS, TRACKS * EIGHTHS, soundFontPath().c_str());
    std::printf("  the song as an SMF (baseline)    %8.1f ms\n", baseline);
    std::printf("  the song as a Recomposer song    %8.1f ms\n", ours);
    std::printf("  of which the conversion          %8.2f ms\n", median(converting));
    std::printf("  ratio Recomposer / SMF           %8.2f\n", ours / baseline);
    return 0;
}
