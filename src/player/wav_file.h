// A 16-bit stereo WAV file written whole or not at all: the frames go to a
// temporary file beside the target, which replaces the target only when every
// write, the header and the close succeeded. The format's 32-bit sizes hold
// at most WAV_FRAMES_MAX frames (4 GB, 6 h 45 min at 44.1 kHz): frames past
// that are not written, so that the header always matches the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace orventa::player {

constexpr uint32_t WAV_HEADER_BYTES = 44;
constexpr uint32_t WAV_FRAMES_MAX = (UINT32_MAX - (WAV_HEADER_BYTES - 8)) / 4;

class WavFile {
  public:
    explicit WavFile(uint32_t limitFrames = WAV_FRAMES_MAX) : framesMax(limitFrames) {}
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // 0, or -1 when the temporary file cannot be made.
    int open(const std::string& hostPath, int sampleRate);
    // 0; -1 at the first write that fails, and for every write after it.
    int write(const int16_t* stereo, int frames);
    // The frames given reached framesMax: the rest was left out.
    bool full() const { return frames == framesMax; }
    // 0 when the file is in place; -1 (and no file, the old one kept) else.
    int commit();
    // The errno of the first call that failed.
    int errorNumber() const { return error; }

  private:
    void noteFailure(bool failedNow);

    std::string target;
    std::string temporary;
    std::FILE* file = nullptr;
    uint32_t framesMax;
    uint32_t frames = 0;
    int rate = 0;
    bool failed = false;
    int error = 0;
};

} // namespace orventa::player
