// A 16-bit stereo WAV file written whole or not at all: the frames go to a
// temporary file beside the target, which replaces the target only when every
// write, the header and the close succeeded.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace orventa::player {

class WavFile {
  public:
    WavFile() = default;
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // 0, or -1 when the temporary file cannot be made.
    int open(const std::string& hostPath, int sampleRate);
    void write(const int16_t* stereo, int frames);
    // 0 when the file is in place; -1 (and no file, the old one kept) else.
    int commit();

  private:
    std::string target;
    std::string temporary;
    std::FILE* file = nullptr;
    uint32_t frames = 0;
    int rate = 0;
    bool failed = false;
};

} // namespace orventa::player
