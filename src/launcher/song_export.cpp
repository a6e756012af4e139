// The SMF goes into a temporary beside the target, created exclusively,
// written, synced and closed (each call checked) and renamed over it; on any
// failure the temporary goes and the target keeps its bytes.
#include "launcher/song_export.h"

#include "convert/song_conversion.h"
#include "platform/dos/file_seam.h"
#include "player/smf_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace orventa::launcher {
namespace {

namespace fs = std::filesystem;

// Reads a song, converts it in memory and only then touches the target's directory, so a song that
// cannot be read or converted leaves nothing behind. replaceWhole writes through a temporary named
// here: /out/a.mid in process 42 gives /out/.a.mid.orventa-42.tmp. It must lie in the target's own
// directory, because a rename works only within one file system. Failures travel up as errno,
// which exportSongAsSmf turns into text.
std::string temporaryBeside(const fs::path& target) {
    return (target.parent_path() /
            ("." + target.filename().string() + ".orventa-" + std::to_string(getpid()) + ".tmp"))
        .string();
}

bool writeAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = dos::fileSeam().writeHost(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A write of 0 bytes sets no errno, so EIO gives the caller a reason to show.
            errno = n == 0 ? EIO : errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// 0, or -1 with errno set.
int replaceWhole(const std::string& outPath, const std::string& bytes) {
    std::string temporary = temporaryBeside(outPath);
    int fd = dos::fileSeam().createHost(temporary.c_str(), 0666);
    if (fd < 0) {
        return -1;
    }
    bool ok = writeAll(fd, bytes) && dos::fileSeam().syncHost(fd) == 0;
    // Kept before the close, which may set errno itself: after a full disk the user should read
    // that reason.
    int saved = errno;
    // closeHost stands first in the condition so that the descriptor is closed after a failed
    // write too.
    if (dos::fileSeam().closeHost(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && dos::fileSeam().replaceHost(temporary.c_str(), outPath.c_str()) == 0) {
        return 0;
    }
    // If ok still holds, the rename is what failed and errno is its reason. The value is put back
    // after the delete, which may change errno.
    saved = ok ? errno : saved;
    dos::fileSeam().deleteHost(temporary.c_str());
    errno = saved;
    return -1;
}

} // namespace

int exportSongAsSmf(const std::string& songPath, const std::string& outPath, std::string& why) {
    std::error_code error;
    if (fs::is_regular_file(songPath, error) &&
        fs::file_size(songPath, error) > player::SONG_BYTES_MAX) {
        why = songPath + ": larger than any song (" + std::to_string(player::SONG_BYTES_MAX >> 20) +
              " MB)";
        return 1;
    }
    // A directory or a pipe is not read at all and ends in the same message as a file that does
    // not open.
    std::optional<std::string> bytes =
        fs::is_regular_file(songPath, error) ? player::readSongFile(songPath) : std::nullopt;
    if (!bytes) {
        why = songPath + ": cannot open the song";
        return 1;
    }
    std::string errorText;
    std::optional<std::string> smf =
        convert::convertToSmf(*bytes, fs::path(songPath).extension().string(), errorText);
    if (!smf) {
        why = songPath + ": " + errorText;
        return 1;
    }
    if (replaceWhole(outPath, *smf) != 0) {
        why = outPath + ": cannot write it: " + std::strerror(errno);
        return 1;
    }
    return 0;
}

} // namespace orventa::launcher
