// The exit codes of a player call, as the batch files test them with
// IF ERRORLEVEL: 0 and 1 go on, 2 or more stop the batch.
#pragma once

namespace orventa {

constexpr int PLAYED = 0;       // played to the end, or SPACE: the next song
constexpr int NOT_PLAYABLE = 1; // missing, damaged, a format not playable (yet)
constexpr int STOPPED = 2;      // ESC: the batch goes to its end
constexpr int NO_OUTPUT = 3;    // no audio output or sound font: the batch stops

} // namespace orventa
