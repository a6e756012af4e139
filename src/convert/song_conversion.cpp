// The table of song formats and the choice among them.
#include "convert/song_conversion.h"

#include "catalogue/song_bytes.h"
#include "convert/mcp_converter.h"
#include "convert/mmc_converter.h"
#include "convert/recomposer.h"
#include "convert/sng_converter.h"

#include <cstring>
#include <strings.h>

namespace orventa::convert {
namespace {

// Picks one row of SONG_FORMATS for a song's bytes and extension and lets that row's converter
// make the file. convertToSmf refuses in the row's own words when the row has no converter. It
// also hands the chosen row back, so that titleOfSong can read the title through the same row's
// reader. No state is kept between calls.
constexpr std::array<std::size_t, 3> SMF_OFFSETS = {0, 128, 132};
// The whole MThd chunk: 4 bytes of tag, 4 of length and three 16-bit fields.
constexpr std::size_t SMF_HEADER_BYTES = 14;

// Tries the offsets in rising order, and the first header found wins. The size is tested before
// the bytes are read: a header at 128 needs at least 142 bytes. A chunk length above 6 is accepted
// too, since the standard allows longer headers.
std::optional<std::size_t> smfOffsetOf(std::string_view bytes) {
    for (std::size_t offset : SMF_OFFSETS) {
        if (bytes.size() >= offset + SMF_HEADER_BYTES && hasBytesAt(bytes, offset, "MThd") &&
            bigEndianAt(bytes, offset + 4, 4) >= 6) {
            return offset;
        }
    }
    return std::nullopt;
}

std::optional<std::string> smfPartOf(std::string_view bytes, std::string& errorText) {
    std::optional<std::size_t> offset = smfOffsetOf(bytes);
    if (!offset) {
        errorText = "not a Standard MIDI file";
        return std::nullopt;
    }
    return std::string(bytes.substr(*offset));
}

bool holdsSmf(std::string_view bytes) {
    return smfOffsetOf(bytes).has_value();
}
bool holdsRecomposer(std::string_view bytes) {
    return recomposerVersionOf(bytes) != RecomposerVersion::None;
}
bool holdsEseq(std::string_view bytes) {
    return hasBytesAt(bytes, 11, "ESEQ");
}

constexpr std::string_view NO_DESCRIPTION =
    " songs cannot be played: no public description of their format exists";
constexpr std::string_view NOT_YET = " songs are not playable yet";

// In the order they are tried: first by content, then by extension.
constexpr SongFormat SONG_FORMATS[] = {
    {"Recomposer",
     holdsRecomposer,
     {".RCP", ".R36", ".G18", ".G36"},
     convertRcp,
     readRcpTitleFrom,
     {}},
    {"SMF", holdsSmf, {".MID", ".STD", ".MFF", ".RMF"}, smfPartOf, nullptr, {}},
    {"ESEQ", holdsEseq, {}, nullptr, nullptr, NO_DESCRIPTION},
    {"SEQ", nullptr, {".SEQ"}, nullptr, nullptr, NO_DESCRIPTION},
    {"MM2", nullptr, {".MM2"}, nullptr, nullptr, NOT_YET},
    {"MCP", nullptr, {".MCP"}, convertMcp, readMcpTitleFrom, {}},
    {"MMC", nullptr, {".MMC"}, convertMmc, readMcpTitleFrom, {}},
    {"SNG", nullptr, {".SNG"}, convertSng, readSngTitleFrom, {}},
};

// Rows with fewer than four extensions have empty slots, which are skipped so that a file without
// an extension matches no row. Equal sizes are required first, which also keeps strncasecmp inside
// both views, as neither needs a NUL at its end.
bool hasExtension(const SongFormat& format, std::string_view extension) {
    for (std::string_view listed : format.extensions) {
        if (!listed.empty() && extension.size() == listed.size() &&
            strncasecmp(extension.data(), listed.data(), listed.size()) == 0) {
            return true;
        }
    }
    return false;
}

// Two full passes, so that the content test of a later row beats the extension of an earlier one.
// A file named .MCP with an SMF header becomes SMF unless holdsRecomposer claims it first.
const SongFormat* formatOf(std::string_view bytes, std::string_view extension) {
    for (const SongFormat& format : SONG_FORMATS) {
        if (format.holds != nullptr && format.holds(bytes)) {
            return &format;
        }
    }
    // A row with a content test can still be chosen here by its extension: a .MID file without a
    // header reaches smfPartOf, which gives the reason.
    for (const SongFormat& format : SONG_FORMATS) {
        if (hasExtension(format, extension)) {
            return &format;
        }
    }
    return nullptr;
}

} // namespace

std::optional<std::string> convertToSmf(std::string_view bytes, std::string_view extension,
                                        std::string& errorText, const SongFormat** format) {
    const SongFormat* chosen = formatOf(bytes, extension);
    // Set before any refusal, so the caller learns the format even when the song cannot be
    // converted.
    if (format != nullptr) {
        *format = chosen;
    }
    if (chosen == nullptr) {
        errorText = "not a Standard MIDI file";
        return std::nullopt;
    }
    if (chosen->convert == nullptr) {
        // The reasons begin with a blank because the name goes in front: "MM2 songs are not
        // playable yet".
        errorText = std::string(chosen->name) + std::string(chosen->whyNot);
        return std::nullopt;
    }
    return chosen->convert(bytes, errorText);
}

std::string titleOfSong(const SongFormat& format, std::string_view bytes,
                        std::string_view dosPath) {
    if (format.readTitle == nullptr) {
        return {};
    }
    HeadBytes head(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    TitleBuffer title = {};
    format.readTitle(head, dosPath, title);
    // The buffer starts zeroed, so a reader that writes nothing gives an empty title; strnlen also
    // bounds a title that fills it without a NUL.
    return std::string(title, strnlen(title, sizeof title));
}

} // namespace orventa::convert
