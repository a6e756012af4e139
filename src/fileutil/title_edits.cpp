// The title edits on a song file's bytes. A position past the end of the
// file reads as a zero byte, as it does for the title readers.
#include "fileutil/title_edits.h"

#include "catalogue/title_layouts.h"
#include "platform/codepage/sjis_text.h"

#include <algorithm>
#include <cstdint>

namespace orventa {

namespace {

using namespace layout;

bool equalsUpper(std::string_view extension, std::string_view upper) {
    return extension.size() == upper.size() &&
           std::equal(upper.begin(), upper.end(), extension.begin(),
                      [](char u, char c) { return u == codepage::upperAscii(c); });
}

// Returns a reference to one of two constants. editTitle recognizes the EXTENDER layout by that
// address, so returning a copy would break its test.
const FixedTitle& sngPlaceOf(std::string_view bytes) {
    return hasSignature(bytes, SNG_EXTENDER) ? SNG_EXTENDER_TITLE : SNG_PLAIN_TITLE;
}

// The fixed place of a format that has one.
const FixedTitle* fixedPlaceOf(TitleFormat format, std::string_view bytes) {
    switch (format) {
    case TitleFormat::Mm2:
        return &MM2_TITLE;
    case TitleFormat::Rcp:
        return &RCP_TITLE;
    case TitleFormat::Mcp:
        return &MCP_TITLE;
    case TitleFormat::Sng:
        return &sngPlaceOf(bytes);
    case TitleFormat::Seq:
        return &SEQ_TITLE;
    case TitleFormat::Rmf:
        return &RMF_TITLE;
    default:
        // Smf, Bat and Eseq end up here. Callers handle these before they dereference the result.
        return nullptr;
    }
}

const EseqPlace* eseqPlaceIn(std::string_view bytes) {
    return hasSignature(bytes, ESEQ_SIGNATURE) ? eseqPlaceOf(byteAt(bytes, ESEQ_SELECTOR))
                                               : nullptr;
}

// The file grown with zero bytes to the head, the title put at offset.
std::string withTitleAt(std::string_view bytes, std::size_t head, std::size_t offset,
                        std::string_view title) {
    // Growing comes first because replace throws when offset lies past the end. As many bytes are
    // taken out as are put in, so what follows the title keeps its position. A file of 10 bytes
    // with a head of 64 becomes 64 bytes long, zero-filled around the title.
    std::string out(bytes);
    if (out.size() < head) {
        out.resize(head, '\0');
    }
    out.replace(offset, title.size(), title);
    return out;
}

TitleEdit refused(EditRefusal why) {
    return {why, {}};
}

TitleEdit edited(std::string bytes) {
    return {std::nullopt, std::move(bytes)};
}

// The four bytes from offset must already exist in the string. The shifts run 24, 16, 8, 0, and
// the cast keeps the lowest byte of each.
void putBigEndian(std::string& bytes, std::size_t offset, uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>(value >> (24 - 8 * i));
    }
}

// A text event of L bytes at delta time zero at the start of the first
// track, in place of a text or name event found there, else before the
// first event. The track length field follows the change.
TitleEdit editSmfTitle(std::string_view bytes, std::string_view title) {
    const std::size_t h = hasSignature(bytes, SMF_HEADER) ? 0 : SMF_BLOCK_BYTES;
    if (!hasSignature(bytes, SMF_HEADER, h) || !hasSignature(bytes, SMF_TRACK, h)) {
        return refused(EditRefusal::NotThisFormat);
    }
    const std::size_t events = h + SMF_EVENTS;
    const uint32_t trackLength = bigEndianAt(bytes, h + SMF_TRACK_LENGTH, 4);
    const unsigned char type = byteAt(bytes, events + 2);
    const std::size_t n = byteAt(bytes, events + 3);
    const bool replaces = bytes.size() >= events + SMF_EVENT_HEAD &&
                          byteAt(bytes, events) == 0x00 && byteAt(bytes, events + 1) == SMF_META &&
                          (type == SMF_TEXT_EVENT || type == SMF_NAME_EVENT) && n < SMF_LONG_LENGTH;
    const std::size_t dropped = replaces ? SMF_EVENT_HEAD + n : 0;
    const std::size_t added = SMF_EVENT_HEAD + title.size();
    // The length must hold the event it loses and the one it gains.
    if (trackLength < dropped || bytes.size() < events + dropped ||
        trackLength - dropped > UINT32_MAX - added) {
        return refused(EditRefusal::Damaged);
    }
    std::string out(bytes.substr(0, events));
    out.resize(events, '\0');
    putBigEndian(out, h + SMF_TRACK_LENGTH, static_cast<uint32_t>(trackLength - dropped + added));
    out += '\0';
    out += static_cast<char>(SMF_META);
    out += static_cast<char>(SMF_TEXT_EVENT);
    out += static_cast<char>(title.size());
    out += title;
    out += bytes.substr(events + dropped);
    return edited(std::move(out));
}

// The first line, through its line end, becomes ":TTL" and the title; the
// line end is kept as it was (CR LF when the file has none), and every byte
// after it is kept, a 0x1A included.
TitleEdit editBatTitle(std::string_view bytes, std::string_view title) {
    if (!hasSignature(bytes, BAT_SIGNATURE)) {
        return refused(EditRefusal::NotThisFormat);
    }
    const std::size_t lf = bytes.find('\n');
    // Without a line feed the whole file is the first line, and nothing is left to copy after it.
    const std::size_t rest = lf == std::string_view::npos ? bytes.size() : lf + 1;
    // Testing lf == 0 first keeps lf - 1 from wrapping around. A file with no line feed is not
    // lfAlone and so gets CR LF.
    const bool lfAlone = lf != std::string_view::npos && (lf == 0 || bytes[lf - 1] != '\r');
    std::string out(BAT_SIGNATURE.bytes);
    out += title;
    out += lfAlone ? "\n" : "\r\n";
    out += bytes.substr(rest);
    return edited(std::move(out));
}

} // namespace

TitleFormat titleFormatOf(std::string_view extension) {
    struct Row {
        std::string_view extension;
        TitleFormat format;
    };
    static constexpr Row ROWS[] = {
        {".MID", TitleFormat::Smf}, {".MFF", TitleFormat::Smf}, {".STD", TitleFormat::Smf},
        {".MM2", TitleFormat::Mm2}, {".RCP", TitleFormat::Rcp}, {".MCP", TitleFormat::Mcp},
        {".MMC", TitleFormat::Mcp}, {".SNG", TitleFormat::Sng}, {".SEQ", TitleFormat::Seq},
        {".RMF", TitleFormat::Rmf}, {".BAT", TitleFormat::Bat},
    };
    for (const Row& row : ROWS) {
        if (equalsUpper(extension, row.extension)) {
            return row.format;
        }
    }
    // Unknown and empty extensions count as Eseq; whether the file really is one is decided later
    // by its signature.
    return TitleFormat::Eseq;
}

std::size_t titleLengthOf(TitleFormat format, std::string_view songBytes) {
    switch (format) {
    case TitleFormat::Smf:
        return SMF_TITLE_BYTES;
    case TitleFormat::Bat:
        return BAT_TITLE_BYTES;
    case TitleFormat::Eseq: {
        const EseqPlace* place = eseqPlaceIn(songBytes);
        // A length of 0 means the place is unknown, not that the title is empty; editTitle refuses
        // such a file.
        return place != nullptr ? place->length : 0;
    }
    default:
        // Mm2, Rcp, Mcp, Sng, Seq and Rmf get here, and fixedPlaceOf has a place for each of them.
        return fixedPlaceOf(format, songBytes)->writeLength;
    }
}

std::string storedTitleOf(TitleFormat format, std::string_view songBytes) {
    std::size_t offset = 0;
    std::size_t length = 0;
    // The explicit size matters: built from the literal alone, the view would end at the NUL and
    // be empty, and no byte would stop the loop.
    std::string_view stops("\0", 1);
    if (format == TitleFormat::Bat) {
        offset = BAT_TITLE_OFFSET;
        length = BAT_TITLE_BYTES;
        stops = std::string_view("\0\r\n", 3);
    } else if (format == TitleFormat::Eseq) {
        if (const EseqPlace* place = eseqPlaceIn(songBytes)) {
            offset = place->offset;
            length = place->length;
        }
    } else if (const FixedTitle* place = fixedPlaceOf(format, songBytes)) {
        offset = place->offset;
        length = place->writeLength;
    }
    std::string text;
    // Ends at the field's end, the file's end or a stop byte, whichever comes first. An Eseq file
    // without a known place leaves offset and length at 0 and gives an empty text.
    for (std::size_t i = offset; i < offset + length && i < songBytes.size(); ++i) {
        if (stops.find(songBytes[i]) != std::string_view::npos) {
            break;
        }
        text += songBytes[i];
    }
    return text;
}

TitleEdit editTitle(TitleFormat format, std::string_view songBytes, std::string_view sjisTitle) {
    switch (format) {
    case TitleFormat::Smf:
        return editSmfTitle(songBytes, sjisTitle);
    case TitleFormat::Bat:
        return editBatTitle(songBytes, sjisTitle);
    case TitleFormat::Rmf:
        // Rmf has a fixed place as well, but three signatures must match before it joins the
        // common edit below.
        if (!hasSignature(songBytes, RMF_HEADER) || !hasSignature(songBytes, RMF_TRACK) ||
            !hasSignature(songBytes, RMF_NAME_EVENT)) {
            return refused(EditRefusal::NotThisFormat);
        }
        break;
    case TitleFormat::Eseq: {
        const EseqPlace* place = eseqPlaceIn(songBytes);
        if (place == nullptr) {
            return refused(EditRefusal::NotThisFormat);
        }
        // Returns here because an EseqPlace is not a FixedTitle and fixedPlaceOf would give
        // nullptr for this format.
        return edited(withTitleAt(songBytes, ESEQ_WRITE_HEAD, place->offset, sjisTitle));
    }
    default:
        break;
    }
    const FixedTitle& place = *fixedPlaceOf(format, songBytes);
    std::string out = withTitleAt(songBytes, place.writeHead, place.offset, sjisTitle);
    // The EXTENDER layout ends its title with a NUL.
    if (&place == &SNG_EXTENDER_TITLE) {
        // This index is one past the title, so writeHead has to reach beyond it: a short file is
        // grown no further than that.
        out[place.offset + place.writeLength] = '\0';
    }
    return edited(std::move(out));
}

} // namespace orventa
