// TiMidity++ reads Debian's /etc/timidity/timidity.cfg before anything
// else, and that names a sound font which may be missing: it says so and
// goes on. An empty configuration of our own (-x "") is what it needs for
// the MIDI file output, which loads no instruments; HOME points into the
// conversion's directory so that no ~/.timidity.cfg changes the result.
#include "player/timidity_conversion.h"

#include "catalogue/song_bytes.h"
#include "platform/dos/dos.h"
#include "platform/process/process.h"
#include "player/smf_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace orventa::player {
namespace {

constexpr const char* CONVERTED_NAME = "SONG.MID";
constexpr const char* LOG_NAME = "TIMIDITY.LOG";

bool isDirectory(const std::string& path) {
    std::error_code ignored;
    // The error_code overload does not throw: a path that cannot be examined simply counts as no
    // directory.
    return !path.empty() && std::filesystem::is_directory(path, ignored);
}

// Runs the program with stdin from /dev/null and stdout and stderr to a new
// log at logPath: its exit code, 128 + the signal that ended it, or -1 with
// errorText when it did not start.
int runLogged(std::vector<std::string> args, const std::string& logPath, const std::string& home,
              std::string& errorText) {
    process::ProcessStart start;
    start.argv = std::move(args);
    start.env = {{"HOME", home}};
    start.input.kind = process::StandardStream::Kind::DevNull;
    start.output = {process::StandardStream::Kind::NewFile, logPath};
    start.errors.kind = process::StandardStream::Kind::SameAsOutput;
    return process::runProcess(start, errorText);
}

void putBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>(value >> shift & 0xFF);
    }
}

// Walks one track's events; every position is checked against the end.
class EventWalk {
  public:
    explicit EventWalk(std::string_view trackBytes) : track(trackBytes) {}

    std::size_t size() const { return track.size(); }
    int byteAt(std::size_t at) const {
        // The -1 past the end differs from every byte value, so callers can test for the end and
        // for a wrong byte in one comparison.
        return at < track.size() ? static_cast<unsigned char>(track[at]) : -1;
    }
    // The value of a variable-length number at `at`, moving `at` past it.
    std::optional<uint32_t> varLength(std::size_t& at) const { return readVarLength(track, at); }
    // Where the event that starts at `at` (its delta time first) ends, or
    // nullopt. runningStatus is the status in force before it; 0 for none.
    std::optional<std::size_t> eventEnd(std::size_t at, int& runningStatus) const {
        if (!varLength(at)) {
            return std::nullopt;
        }
        int first = byteAt(at++);
        // A meta event has a type byte between FF and its length; F0 and F7 are followed by the
        // length at once.
        if (first == 0xFF) {
            if (byteAt(at++) < 0) {
                return std::nullopt;
            }
            return payloadEnd(at);
        }
        if (first == 0xF0 || first == 0xF7) {
            return payloadEnd(at);
        }
        int dataBytes = 0;
        if (first >= 0x80) {
            runningStatus = first;
        } else if (runningStatus == 0 || first < 0) {
            return std::nullopt;
        } else {
            // Under running status the byte just read is already the first data byte. After 00 90
            // 3C 40, the event 00 3E 40 is a note too, and only 40 is still to be read.
            dataBytes = 1;
        }
        int kind = runningStatus & 0xF0;
        int needed = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        for (; dataBytes < needed; ++dataBytes) {
            int b = byteAt(at++);
            // A data byte has its top bit clear. A status byte here means the event was cut short
            // or the walk is out of step.
            if (b < 0 || b >= 0x80) {
                return std::nullopt;
            }
        }
        return at;
    }
    // A next event that begins with its own status byte reads well at `at`.
    bool wellFormedAt(std::size_t at) const {
        std::size_t statusAt = at;
        if (!varLength(statusAt) || byteAt(statusAt) < 0x80) {
            return false;
        }
        // A status of its own keeps this trial read from changing the running status of the walk
        // in mendedTrack.
        int status = 0;
        return eventEnd(at, status).has_value();
    }

  private:
    std::optional<std::size_t> payloadEnd(std::size_t at) const {
        std::optional<uint32_t> length = varLength(at);
        // The length is compared with the bytes left, not added to at first, so a huge length
        // cannot wrap. The min keeps the subtraction from going below 0.
        if (!length || *length > track.size() - std::min(at, track.size())) {
            return std::nullopt;
        }
        return at + *length;
    }

    std::string_view track;
};

// A track with its short time signatures mended.
std::string mendedTrack(std::string_view trackBytes) {
    EventWalk walk(trackBytes);
    std::string out;
    std::size_t at = 0;
    int status = 0;
    while (at < walk.size()) {
        std::size_t metaAt = at;
        if (!walk.varLength(metaAt)) {
            break;
        }
        // A time signature: FF 58 04 nn dd, then either cc bb or the next event.
        bool shortSignature = walk.byteAt(metaAt) == 0xFF && walk.byteAt(metaAt + 1) == 0x58 &&
                              walk.byteAt(metaAt + 2) == 0x04 && walk.wellFormedAt(metaAt + 5) &&
                              !walk.wellFormedAt(metaAt + 7);
        // In 00 FF 58 04 04 02 00 90 3C 40, metaAt is 1. At 6 a note starts with its own status,
        // while at 8 the bytes 3C 40 have none, so the event is short. In a full event with 18 08
        // after the 02, position 6 reads 18 08, which has no status, and the event is copied as it
        // is.
        if (shortSignature) {
            out.append(trackBytes.substr(at, metaAt + 5 - at));
            out += "\x18\x08";
            at = metaAt + 5;
            continue;
        }
        std::optional<std::size_t> end = walk.eventEnd(at, status);
        if (!end) {
            break;
        }
        out.append(trackBytes.substr(at, *end - at));
        at = *end;
    }
    // If an event could not be read, the walk stopped at its start, and everything from there on
    // is copied unmended.
    out.append(trackBytes.substr(std::min(at, trackBytes.size())));
    return out;
}

} // namespace

std::string mendTimeSignatures(std::string_view smf) {
    std::string out;
    std::size_t at = 0;
    while (at + 8 <= smf.size()) {
        std::size_t length =
            std::min<std::size_t>(bigEndianAt(smf, at + 4, 4), smf.size() - at - 8);
        std::string_view body = smf.substr(at + 8, length);
        std::string chunk = hasBytesAt(smf, at, "MTrk") ? mendedTrack(body) : std::string(body);
        out.append(smf.substr(at, 4));
        putBigEndian(out, static_cast<uint32_t>(chunk.size()));
        out += chunk;
        at += 8 + length;
    }
    out.append(smf.substr(at));
    return out;
}

std::string timidityPath() {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        std::size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        // A relative entry would find a program in the song's directory.
        if (!dir.starts_with('/')) {
            continue;
        }
        std::string candidate = std::string(dir) + "/timidity";
        std::error_code ignored;
        // The file type is tested as well because a directory can also pass the X_OK test.
        if (std::filesystem::is_regular_file(candidate, ignored) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

std::string conversionRoot() {
    for (const char* name : {"TMP", "TEMP"}) {
        if (std::optional<std::string> dosDir = dos::getEnv(name)) {
            // A DOS path with no host path becomes an empty string, which isDirectory refuses, so
            // the search goes on with the next name.
            std::string hostDir = dos::hostPathOf(*dosDir).value_or("");
            if (isDirectory(hostDir)) {
                return hostDir;
            }
        }
    }
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && tmpdir[0] == '/' && isDirectory(tmpdir)) {
        return tmpdir;
    }
    return "/tmp";
}

ConvertedSong::~ConvertedSong() {
    // dir stays empty until mkdtemp has succeeded, so there is nothing to remove before that.
    if (dir.empty()) {
        return;
    }
    std::error_code ignored;
    if (keepLog) {
        std::filesystem::remove(dir + "/" + CONVERTED_NAME, ignored);
    } else {
        std::filesystem::remove_all(dir, ignored);
    }
}

int ConvertedSong::convert(const std::string& timidity, const std::string& songHostPath,
                           const std::string& rootHostPath, std::string& errorText) {
    std::string pattern = rootHostPath + "/orventa-rcp-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        errorText = "cannot make a directory for the conversion in " + rootHostPath + ": " +
                    std::strerror(errno);
        return 1;
    }
    dir = pattern;
    std::string smfPath = dir + "/" + CONVERTED_NAME;
    std::string logPath = dir + "/" + LOG_NAME;
    int code = runLogged({timidity, "-idqq", "-x", "", "-Om", "-o", smfPath, songHostPath}, logPath,
                         dir, errorText);
    keepLog = true;
    std::string messages = " (TiMidity++'s messages: " + logPath + ")";
    if (code < 0) {
        return 1;
    }
    if (code != 0) {
        errorText = "TiMidity++ could not convert it, exit " + std::to_string(code) + messages;
        return 1;
    }
    std::optional<std::string> bytes = readSongFile(smfPath);
    if (bytes) {
        bytes = mendTimeSignatures(*bytes);
    }
    std::optional<SmfInfo> smf = bytes ? readSmf(*bytes) : std::nullopt;
    if (!smf) {
        errorText = "TiMidity++ made no Standard MIDI file of it" + messages;
        return 1;
    }
    if (smf->noteCount == 0) {
        errorText = "no notes could be read from it: a damaged or empty Recomposer song" + messages;
        return 1;
    }
    keepLog = false;
    smfBytes = std::move(*bytes);
    info = *smf;
    return 0;
}

} // namespace orventa::player
