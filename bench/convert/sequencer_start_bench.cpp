// The start of a play of a three-minute song (8 tracks of eighth notes at 120
// bpm) as a Recomposer, an RCM version 1, a Micro Musician and a Ballade song,
// timed from
// reading the file to the first sound the synthesizer renders, against the
// start of the same song as a Standard MIDI file (the plain baseline: the SMF
// the conversion gives, on disk). Each takes the player's path: the bytes
// through the converters' front, then the sound font, the synthesizer and
// the first blocks. Median of 9 runs each, taken in turn.
#include "convert/song_builders.h"
#include "convert/song_conversion.h"
#include "player/first_sound_bench.h"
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
using namespace convert::testing;
constexpr int RUNS = 9;
constexpr int TRACKS = 8;
constexpr int EIGHTHS = 3 * 60 * 2 * 2; // three minutes at 120 bpm

int keyOf(int track, int i) {
    return 48 + track * 4 + i % 12;
}

std::string eighths(int track) {
    std::string events;
    for (int i = 0; i < EIGHTHS; ++i) {
        events += ev(keyOf(track, i), 24, 20, 100);
    }
    return events;
}

std::string rcpSong() {
    std::vector<player::testing::RcpTrack> tracks;
    for (int t = 0; t < TRACKS; ++t) {
        player::testing::RcpTrack track{t, {}};
        for (int i = 0; i < EIGHTHS; ++i) {
            track.notes.push_back({keyOf(t, i), 24, 20});
        }
        tracks.push_back(track);
    }
    return player::testing::rcpWith(tracks, "Three minutes");
}

std::string mcpSong() {
    McpSong song;
    for (int t = 0; t < TRACKS; ++t) {
        song.tracks[static_cast<std::size_t>(t)] = eighths(t);
    }
    return mcpFile(song);
}

std::string mmcSong() {
    MmcSong song;
    for (int t = 0; t < TRACKS; ++t) {
        song.tracks[static_cast<std::size_t>(t)] = eighths(t);
    }
    return mmcFile(song);
}

std::string sngSong() {
    SngSong song;
    for (int t = 0; t < TRACKS; ++t) {
        SngPart part{4, "", "", SNG_CONTROLS_END};
        for (int i = 0; i < EIGHTHS; ++i) {
            part.notes += sngNote(keyOf(t, i), 20, 24);
        }
        part.notes += SNG_NOTES_END;
        song.parts.push_back(part);
    }
    return sngFile(song);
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
        std::fprintf(stderr, "sequencer_start_bench: %s: %s\n", songPath.c_str(),
                     errorText.c_str());
        return -1;
    }
    bench::renderToFirstSound(playback);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double conversionMs(const std::string& song, const char* extension) {
    auto start = Clock::now();
    std::string errorText;
    bool converted = convert::convertToSmf(song, extension, errorText).has_value();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return converted ? ms : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Format {
    const char* name;
    const char* extension;
    std::string song;
};

} // namespace
} // namespace orventa::player

int main() {
    using namespace orventa;
    using namespace orventa::player;
    if (soundFontPath().empty()) {
        std::printf("sequencer_start_bench: no sound font installed\n");
        return 0;
    }
    std::string root = "/tmp/orventa-sequencer-start-" + std::to_string(getpid());
    std::filesystem::create_directories(root);
    std::printf("play start to first sound, a 3-minute song (%d tracks, %d notes; sound font %s)\n",
                TRACKS, TRACKS * EIGHTHS, soundFontPath().c_str());
    const Format formats[] = {{"Recomposer", ".RCP", rcpSong()},
                              {"RCM version 1", ".MCP", mcpSong()},
                              {"Micro Musician", ".MMC", mmcSong()},
                              {"Ballade", ".SNG", sngSong()}};
    for (const Format& format : formats) {
        std::string errorText;
        std::optional<std::string> smf =
            convert::convertToSmf(format.song, format.extension, errorText);
        if (!smf) {
            std::printf("  %s: %s\n", format.name, errorText.c_str());
            continue;
        }
        std::string songPath = root + "/LONG" + format.extension;
        std::string smfPath = root + "/LONG.MID";
        std::ofstream(songPath, std::ios::binary) << format.song;
        std::ofstream(smfPath, std::ios::binary) << *smf;
        std::vector<double> fromSong, fromSmf, converting;
        for (int i = 0; i < RUNS; ++i) {
            fromSmf.push_back(startMs(smfPath));
            fromSong.push_back(startMs(songPath));
            converting.push_back(conversionMs(format.song, format.extension));
        }
        double ours = median(fromSong), baseline = median(fromSmf);
        std::printf("  %-15s the song as an SMF (baseline) %7.1f ms, as itself %7.1f ms "
                    "(conversion %5.2f ms), ratio %5.2f\n",
                    format.name, baseline, ours, median(converting), ours / baseline);
    }
    std::filesystem::remove_all(root);
    return 0;
}
