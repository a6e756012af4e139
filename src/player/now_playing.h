// The player's screen while a song plays, in the system's style on the
// PC-9801 text screen: the title, the file, elapsed and total time with a
// progress bar, the switches applied and those not applied here, and a
// 16-channel activity display fed by the notes sent to the synthesizer.
#pragma once

#include "player/player_switches.h"

#include <array>
#include <cstdint>
#include <string>

namespace orventa::player {

struct NowPlayingText {
    std::string sjisTitle;
    std::string dosPath;
    std::string applied; // switches, blank-separated
    std::string notApplied;
};

// Starts the screen layer and draws the frame; 0, or -1 when no terminal.
int openNowPlaying(const NowPlayingText& text);
// Elapsed and total seconds, and the notes begun per channel since the last
// update; shown at once.
void updateNowPlaying(double elapsed, double total, const std::array<uint32_t, CHANNELS>& notes);
// The line under the box: a prompt for the key wait after play.
void showAfterPlayPrompt();
// The next key within timeoutMs, or 0.
uint16_t pollPlayerKey(int timeoutMs);
uint16_t waitPlayerKey();
// Gives the terminal back.
void closeNowPlaying();

} // namespace orventa::player
