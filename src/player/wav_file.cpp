/*
 * Samples are streamed into a ".part" file behind a blank header, because the sizes in the header
 * are known only at the end. The calls go open, then write as often as needed, then commit, which
 * seeks back, fills in the header and renames the file over the target. Every step reports to
 * noteFailure, whose flag stays set, so one failed write is enough to make commit delete the
 * temporary file instead of renaming it.
 */
#include "player/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace orventa::player {
namespace {

// Low byte first whatever the host's byte order: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void putLittle(unsigned char* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

constexpr uint32_t HEADER_BYTES = WAV_HEADER_BYTES;

} // namespace

WavFile::~WavFile() {
    // commit clears the pointer, so a file still open here was never committed and is dropped.
    if (file != nullptr) {
        std::fclose(file);
        unlink(temporary.c_str());
    }
}

int WavFile::open(const std::string& hostPath, int sampleRate) {
    target = hostPath;
    temporary = hostPath + ".part";
    rate = sampleRate;
    file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = errno;
        return -1;
    }
    unsigned char header[HEADER_BYTES] = {};
    noteFailure(std::fwrite(header, 1, sizeof header, file) != sizeof header);
    return 0;
}

int WavFile::write(const int16_t* stereo, int given) {
    if (file == nullptr || failed) {
        return -1;
    }
    // Frames past the limit are cut without an error: with framesMax 10 and frames 8, a call with
    // 5 writes 2 and returns 0.
    int count =
        static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(given), framesMax - frames));
    unsigned char bytes[4096];
    for (int done = 0; done < count;) {
        int chunk = std::min(count - done, static_cast<int>(sizeof bytes / 4));
        for (int i = 0; i < chunk * 2; ++i) {
            putLittle(bytes + 2 * i, static_cast<uint16_t>(stereo[2 * done + i]), 2);
        }
        noteFailure(std::fwrite(bytes, 4, chunk, file) != static_cast<std::size_t>(chunk));
        done += chunk;
    }
    frames += static_cast<uint32_t>(count);
    return failed ? -1 : 0;
}

void WavFile::noteFailure(bool failedNow) {
    // Only the first failure stores errno; later ones would hide the cause.
    if (failedNow && !failed) {
        error = errno;
    }
    failed = failed || failedNow;
}

int WavFile::commit() {
    if (file == nullptr) {
        return -1;
    }
    uint32_t dataBytes = frames * 4;
    unsigned char header[HEADER_BYTES];
    std::memcpy(header, "RIFF", 4);
    putLittle(header + 4, HEADER_BYTES - 8 + dataBytes, 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    putLittle(header + 16, 16, 4);
    putLittle(header + 20, 1, 2); // PCM
    putLittle(header + 22, 2, 2); // stereo
    putLittle(header + 24, static_cast<uint32_t>(rate), 4);
    putLittle(header + 28, static_cast<uint32_t>(rate) * 4, 4);
    putLittle(header + 32, 4, 2);
    putLittle(header + 34, 16, 2);
    std::memcpy(header + 36, "data", 4);
    putLittle(header + 40, dataBytes, 4);
    // An earlier failure short-circuits the rest. The fsync comes before the rename, so that the
    // target's name never passes to data not yet on disk.
    noteFailure(failed || std::fseek(file, 0, SEEK_SET) != 0 ||
                std::fwrite(header, 1, sizeof header, file) != sizeof header ||
                std::fflush(file) != 0 || fsync(fileno(file)) != 0);
    noteFailure(std::fclose(file) != 0);
    file = nullptr;
    noteFailure(!failed && std::rename(temporary.c_str(), target.c_str()) != 0);
    if (failed) {
        unlink(temporary.c_str());
        return -1;
    }
    return 0;
}

} // namespace orventa::player
