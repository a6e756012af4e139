// The player's synthesizer run to the end of a song at full speed, for tests
// of what reaches it.
#pragma once

#include "player/player.h"
#include "player/synth_playback.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orventa::player::testing {

// The notes sent to the synthesizer while the song renders to its end.
inline PlaybackReport renderedReport(const std::string& smf, const std::vector<std::string>& args) {
    PlayerSwitches switches = parsePlayerSwitches(args);
    std::optional<SmfInfo> info = readSmf(smf);
    Synthesizer synthesizer;
    SongPlayback playback(synthesizer);
    std::string errorText;
    EXPECT_EQ(playback.open(soundFontPath(), smf, *info, switches, GAIN_DEFAULT, errorText), 0)
        << errorText;
    playback.startRendering();
    int16_t block[1024];
    for (int guard = 0; playback.playing() && guard < 100000; ++guard) {
        playback.render(block, 512);
    }
    return playback.report();
}

} // namespace orventa::player::testing
