// What a WAV file the player wrote holds: its length and its loudest sample.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace orventa::player::testing {

struct WavSummary {
    uint32_t frames = 0;
    int peak = 0;
};

// Takes the samples to start at byte 44; shorter input, or input without the RIFF mark, gives
// zeros.
inline WavSummary summaryOf(const std::string& bytes) {
    WavSummary summary;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) {
        return summary;
    }
    // A frame is two 16-bit samples, so 52 bytes make 2 frames.
    summary.frames = static_cast<uint32_t>((bytes.size() - 44) / 4);
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        // Low byte first; the unsigned casts keep a byte of 0x80 or more from spreading its sign.
        int16_t sample = static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) |
                                              static_cast<unsigned char>(bytes[at + 1]) << 8);
        // Widened to int so that -32768 gives 32768.
        summary.peak = std::max(summary.peak, std::abs(static_cast<int>(sample)));
    }
    return summary;
}

} // namespace orventa::player::testing
