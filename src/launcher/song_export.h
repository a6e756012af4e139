// orventa --to-smf: a song of any format the player plays written out as a
// Standard MIDI file on a host path, whole or not at all, so that users keep
// their old songs in a form every program reads.
#pragma once

#include <string>

namespace orventa::launcher {

// 0 when outPath holds the song as an SMF; 1 with a one-line reason in why,
// outPath then as it was. Both are host paths.
int exportSongAsSmf(const std::string& songPath, const std::string& outPath, std::string& why);

} // namespace orventa::launcher
