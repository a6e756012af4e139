// The first sound of a song the benchmarks time: blocks rendered until one
// is heard above the noise floor, or 1000 blocks (about 12 s) of silence.
#pragma once

#include "player/synth_playback.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace orventa::bench {

// Whether the samples are heard: any beyond the noise floor.
inline bool sounding(const int16_t* samples, std::size_t count) {
    return std::any_of(samples, samples + count, [](int16_t s) { return s > 8 || s < -8; });
}

inline void renderToFirstSound(player::SongPlayback& playback) {
    playback.startRendering();
    int16_t block[1024];
    for (int i = 0; i < 1000; ++i) {
        playback.render(block, 512);
        if (sounding(block, 1024)) {
            return;
        }
    }
}

} // namespace orventa::bench
