// The player's screen while a song plays, in the system's style on the
// PC-9801 text screen: the title, the file, the output, elapsed and total
// time with a progress bar, the switches applied and those not applied
// here, the volume, and a 16-channel activity display fed by the notes sent
// to the synthesizer. Its keys are one table.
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
    std::string outputName; // the audio driver, "midi:" and the port, or "null"
    int placeNumber = 0;    // in the play list ("3/10"); 0 outside one
    int placeCount = 0;
};

struct NowPlayingState {
    double elapsedSeconds = 0;
    double totalSeconds = 0;
    std::array<uint32_t, CHANNELS> notes{}; // begun per channel since the last update
    bool paused = false;
    double gain = 0;
};

enum class PlayerAction { None, Stop, Next, Pause, Back, Forward, Louder, Softer };

// What a key does on the screen (None for any other key, and for 0).
PlayerAction playerActionOf(uint16_t key);

// Starts the screen layer and draws the frame; 0, or -1 when no terminal.
int openNowPlaying(const NowPlayingText& text);
// Shown at once.
void updateNowPlaying(const NowPlayingState& state);
// The line under the box: a prompt for the key wait after play.
void showAfterPlayPrompt();
// The next key within timeoutMs, or 0.
uint16_t pollPlayerKey(int timeoutMs);
uint16_t waitPlayerKey();
// Gives the terminal back.
void closeNowPlaying();

} // namespace orventa::player
