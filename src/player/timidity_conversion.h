// Turning a Recomposer song into a Standard MIDI file with TiMidity++
// (Debian's timidity, `-Om`). It runs from an argument vector with the
// song's absolute host path, writes into a directory of its own under the
// temporary directory, and its messages go to a log there, never to the
// terminal. Its exit code says nothing about the song (it ends with 0 when it
// read nothing), so the result is checked here.
#pragma once

#include "player/smf_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace orventa::player {

constexpr const char* TIMIDITY_PACKAGE = "timidity";

// TiMidity++ 2.14 writes a Recomposer song's time signature as a meta event
// of 4 bytes that holds only 2 (numerator, denominator), which leaves the
// rest of the track unreadable to a strict reader. This puts the 2 missing
// bytes back (24 clocks a click, 8 32nds a quarter) wherever the event reads
// well as 2 bytes and not as 4; any other byte is copied as it is.
std::string mendTimeSignatures(std::string_view smf);

// The timidity executable on the host PATH; empty when it is not installed.
std::string timidityPath();

// The host directory conversions go to: TMP, else TEMP (as the launcher
// names its private directory there), else TMPDIR, else /tmp.
std::string conversionRoot();

// One conversion; its directory goes with it, unless the conversion failed,
// when the log stays for the user to read.
class ConvertedSong {
  public:
    ConvertedSong() = default;
    ~ConvertedSong();
    ConvertedSong(const ConvertedSong&) = delete;
    ConvertedSong& operator=(const ConvertedSong&) = delete;

    // 0 with smfBytes and info set; 1 with a one-line reason in errorText.
    int convert(const std::string& timidity, const std::string& songHostPath,
                const std::string& rootHostPath, std::string& errorText);

    std::string smfBytes;
    SmfInfo info;

  private:
    std::string dir;
    bool keepLog = false;
};

} // namespace orventa::player
