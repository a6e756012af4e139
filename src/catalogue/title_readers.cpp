// The title readers of every song format, on the head bytes of a file. A
// position past the bytes read is a zero byte, as in a short file.
#include "catalogue/title_readers.h"

#include "catalogue/file_head.h"
#include "platform/codepage/sjis_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace orventa {

namespace {

// A twin sees no more than its reader would have read from the file.
HeadBytes limitHead(HeadBytes head, std::size_t headBytes) {
    // The smaller of the two sizes is taken because first() needs a count no larger than the span;
    // a short head passes through whole.
    return head.first(std::min(head.size(), headBytes));
}

// Up to 32 title bytes taken from the head, with their length.
struct TitleText {
    // Bytes past length stay NUL until padWithSpaces fills them; readBatTitleFrom copies the whole
    // array and counts on that.
    std::array<char, TITLE_TEXT_BYTES> bytes = {};
    std::size_t length = 0;

    // The view points into this object, so it must be used before the object goes away or changes.
    std::string_view view() const { return {bytes.data(), length}; }
};

// The length is the requested count cut to TITLE_TEXT_BYTES, even when the head ends earlier; the
// missing positions come in as NUL bytes. A count of 40 gives 32 bytes, a count of 5 gives 5.
TitleText takeBytes(HeadBytes head, std::size_t offset, std::size_t count) {
    TitleText text;
    text.length = std::min(count, TITLE_TEXT_BYTES);
    for (std::size_t i = 0; i < text.length; ++i) {
        text.bytes[i] = static_cast<char>(byteAt(head, offset + i));
    }
    return text;
}

// NUL bytes inside the field are kept and counted in the length, unlike with takeUntilNul.
TitleText takeFixed(HeadBytes head, const layout::FixedTitle& place) {
    return takeBytes(head, place.offset, place.readLength);
}

// The bytes before the first NUL, at most count of them.
TitleText takeUntilNul(HeadBytes head, std::size_t offset, std::size_t count) {
    TitleText text;
    const std::size_t limit = std::min(count, TITLE_TEXT_BYTES);
    // The end of the head also ends the text, since byteAt gives zero there. The limit is tested
    // first, so bytes is never written past its end.
    while (text.length < limit && byteAt(head, offset + text.length) != 0) {
        text.bytes[text.length] = static_cast<char>(byteAt(head, offset + text.length));
        ++text.length;
    }
    return text;
}

// Brings the text to the full 32 bytes; a text of 30 bytes gains two spaces, an empty one becomes
// all spaces.
void padWithSpaces(TitleText& text) {
    std::fill(text.bytes.begin() + static_cast<std::ptrdiff_t>(text.length), text.bytes.end(), ' ');
    text.length = TITLE_TEXT_BYTES;
}

void controlBytesToSpaces(TitleText& text) {
    for (std::size_t i = 0; i < text.length; ++i) {
        // Where char is signed, a Shift-JIS byte from 0x80 up would be negative and pass the <=
        // 0x1F test, so the comparison is made on the unsigned value.
        const auto byte = static_cast<unsigned char>(text.bytes[i]);
        if (byte <= 0x1F || byte == 0x7F) {
            text.bytes[i] = ' ';
        }
    }
}

// Blanks everything from the first CR or LF to the end of the text and leaves the length alone. It
// has to run before controlBytesToSpaces, which would turn the line end into a space and so keep
// the text behind it: "SONG\r\nREM" must become "SONG" and spaces, not "SONG  REM".
void lineEndCut(TitleText& text) {
    const auto end = text.bytes.begin() + static_cast<std::ptrdiff_t>(text.length);
    const auto cut =
        std::find_if(text.bytes.begin(), end, [](char c) { return c == '\r' || c == '\n'; });
    std::fill(cut, end, ' ');
}

int acceptWithFileName(std::string_view fullPath, TitleBuffer& title) {
    titleFromFileName(title, fullPath);
    return 0;
}

int handOver(const TitleText& text, std::string_view fullPath, TitleBuffer& title) {
    titleOrFileName(title, text.view(), fullPath);
    return 0;
}

// Only the file's extension is raised to capitals, so the candidates must be written in capitals,
// with their dot. The sizes are compared first because std::equal reads as many characters of the
// extension as the candidate has.
bool isOneOf(std::string_view extension, std::initializer_list<std::string_view> own) {
    return std::any_of(own.begin(), own.end(), [&](std::string_view candidate) {
        return candidate.size() == extension.size() &&
               std::equal(candidate.begin(), candidate.end(), extension.begin(),
                          [](char a, char b) { return a == codepage::upperAscii(b); });
    });
}

using HeadReader = int (*)(HeadBytes, std::string_view, TitleBuffer&);

// Reads the head of the file and hands it to the reader; 1 when the
// extension is not the reader's or the file does not open.
int readWith(HeadReader reader, std::size_t headBytes, std::string_view fullPath,
             std::string_view extension, std::initializer_list<std::string_view> own,
             TitleBuffer& title) {
    if (!isOneOf(extension, own)) {
        return 1;
    }
    // Sized for the ESEQ head; headBytes must not exceed that, as the span built from pointer and
    // count checks nothing.
    std::array<unsigned char, ESEQ_HEAD_BYTES> buffer;
    const auto head = readFileHead(fullPath, std::span(buffer.data(), headBytes));
    if (!head) {
        return 1;
    }
    return reader(*head, fullPath, title);
}

} // namespace

int readSmfTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title) {
    head = limitHead(head, SMF_HEAD_BYTES);
    using namespace layout;
    // The header is looked for at the start, and failing that, one block further on. The next test
    // confirms the second place too, and looks for the track relative to the same h.
    const std::size_t h = hasSignature(head, SMF_HEADER) ? 0 : SMF_BLOCK_BYTES;
    if (!hasSignature(head, SMF_HEADER, h) || !hasSignature(head, SMF_TRACK, h)) {
        return acceptWithFileName(fullPath, title);
    }
    // q is the event's position in the head and d the same position counted from the header, so q
    // = h + d holds throughout. The walk limit applies to d and thus reaches equally far into the
    // song with or without a leading block.
    std::size_t q = h + SMF_EVENTS;
    std::size_t d = SMF_EVENTS;
    for (;;) {
        // Only an unbroken run of meta events with a zero delta time is walked; anything else ends
        // the search with the file name. Past the end of the head both bytes read as zero, so the
        // walk stops there as well.
        if (d > SMF_WALK_LIMIT || byteAt(head, q) != 0x00 || byteAt(head, q + 1) != SMF_META) {
            return acceptWithFileName(fullPath, title);
        }
        // Only one-byte lengths are read; a longer one, the title's own
        // included, would have its second byte taken for data.
        const std::size_t n = byteAt(head, q + 3);
        if (n >= SMF_LONG_LENGTH) {
            return acceptWithFileName(fullPath, title);
        }
        const unsigned char type = byteAt(head, q + 2);
        if (type == SMF_TEXT_EVENT || type == SMF_NAME_EVENT) {
            break;
        }
        // Steps over the event head and its n data bytes. Both counters must move together, and
        // the head size keeps the walk advancing even when n is 0.
        q += n + SMF_EVENT_HEAD;
        d += n + SMF_EVENT_HEAD;
    }
    // The first text or name event decides, even if its length is 0. takeBytes cuts a longer one
    // to 32 bytes.
    TitleText text = takeBytes(head, q + SMF_EVENT_HEAD, byteAt(head, q + 3));
    controlBytesToSpaces(text);
    return handOver(text, fullPath, title);
}

// No signature is checked, so the file is accepted whatever it holds. In a short file the missing
// title bytes arrive as NULs and become spaces.
int readMm2TitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title) {
    head = limitHead(head, MM2_HEAD_BYTES);
    TitleText text = takeFixed(head, layout::MM2_TITLE);
    controlBytesToSpaces(text);
    return handOver(text, fullPath, title);
}

int readRcpTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title) {
    head = limitHead(head, RCP_HEAD_BYTES);
    TitleText text = takeFixed(head, layout::RCP_TITLE);
    controlBytesToSpaces(text);
    return handOver(text, fullPath, title);
}

int readMcpTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title) {
    head = limitHead(head, MCP_HEAD_BYTES);
    TitleText text = takeFixed(head, layout::MCP_TITLE);
    controlBytesToSpaces(text);
    // The field holds 30 bytes; the padding adds the last two.
    padWithSpaces(text);
    return handOver(text, fullPath, title);
}

int readBatTitleFrom(HeadBytes head, TitleBuffer& title) {
    head = limitHead(head, BAT_HEAD_BYTES);
    // A refusal here leaves the caller's title as it was.
    if (!hasSignature(head, layout::BAT_SIGNATURE)) {
        return 1;
    }
    TitleText text = takeBytes(head, layout::BAT_TITLE_OFFSET, layout::BAT_TITLE_BYTES);
    lineEndCut(text);
    controlBytesToSpaces(text);
    std::fill(std::begin(title), std::end(title), '\0');
    // The title is copied directly instead of through handOver, so a blank line stays a blank
    // title. The fill before it leaves NULs behind the 32 bytes copied.
    std::copy(text.bytes.begin(), text.bytes.end(), title);
    return 0;
}

int readSngTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title) {
    head = limitHead(head, SNG_HEAD_BYTES);
    using namespace layout;
    if (hasSignature(head, SNG_EXTENDER)) {
        TitleText text =
            takeUntilNul(head, SNG_EXTENDER_TITLE.offset, SNG_EXTENDER_TITLE.readLength);
        // In this branch control bytes are handed on as read; only the plain layout below replaces
        // them.
        padWithSpaces(text);
        return handOver(text, fullPath, title);
    }
    TitleText text = takeUntilNul(head, SNG_PLAIN_TITLE.offset, SNG_PLAIN_TITLE.readLength);
    padWithSpaces(text);
    lineEndCut(text);
    controlBytesToSpaces(text);
    return handOver(text, fullPath, title);
}

int readSeqTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title) {
    head = limitHead(head, SEQ_HEAD_BYTES);
    // A missing signature does not refuse the file, it only means that no stored title can be
    // read.
    if (!hasSignature(head, layout::SEQ_SIGNATURE)) {
        return acceptWithFileName(fullPath, title);
    }
    TitleText text = takeFixed(head, layout::SEQ_TITLE);
    lineEndCut(text);
    controlBytesToSpaces(text);
    return handOver(text, fullPath, title);
}

int readRmfTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title) {
    head = limitHead(head, RMF_HEAD_BYTES);
    using namespace layout;
    // Header and track decide whether the file is accepted; the name event only decides where the
    // title comes from.
    if (!hasSignature(head, RMF_HEADER) || !hasSignature(head, RMF_TRACK)) {
        return 1;
    }
    if (!hasSignature(head, RMF_NAME_EVENT)) {
        return acceptWithFileName(fullPath, title);
    }
    return handOver(takeUntilNul(head, RMF_TITLE.offset, RMF_TITLE.readLength), fullPath, title);
}

int readEseqTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title) {
    head = limitHead(head, ESEQ_HEAD_BYTES);
    // Cleared before the signature test, so a refused file also leaves an empty title.
    std::fill(std::begin(title), std::end(title), '\0');
    if (!hasSignature(head, layout::ESEQ_SIGNATURE)) {
        return 1;
    }
    TitleText text;
    // A selector without a place leaves the text empty; after padding, 32 spaces are handed over
    // and the file is still accepted.
    if (const auto* place = layout::eseqPlaceOf(byteAt(head, layout::ESEQ_SELECTOR))) {
        text = takeUntilNul(head, place->offset, place->length);
    }
    padWithSpaces(text);
    return handOver(text, fullPath, title);
}

int readSmfTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title) {
    return readWith(readSmfTitleFrom, SMF_HEAD_BYTES, fullPath, extension, {".STD", ".MID", ".MFF"},
                    title);
}

int readMm2Title(std::string_view fullPath, std::string_view extension, TitleBuffer& title) {
    return readWith(readMm2TitleFrom, MM2_HEAD_BYTES, fullPath, extension, {".MM2"}, title);
}

int readRcpTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title) {
    return readWith(readRcpTitleFrom, RCP_HEAD_BYTES, fullPath, extension, {".RCP"}, title);
}

int readMcpTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title) {
    return readWith(readMcpTitleFrom, MCP_HEAD_BYTES, fullPath, extension, {".MCP", ".MMC"}, title);
}

int readBatTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title) {
    // The twin takes no path, so the lambda drops it to fit HeadReader. It must capture nothing,
    // or it would not convert to a function pointer.
    auto reader = [](HeadBytes head, std::string_view, TitleBuffer& buffer) {
        return readBatTitleFrom(head, buffer);
    };
    return readWith(reader, BAT_HEAD_BYTES, fullPath, extension, {".BAT"}, title);
}

int readSngTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title) {
    return readWith(readSngTitleFrom, SNG_HEAD_BYTES, fullPath, extension, {".SNG"}, title);
}

int readSeqTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title) {
    return readWith(readSeqTitleFrom, SEQ_HEAD_BYTES, fullPath, extension, {".SEQ"}, title);
}

int readRmfTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title) {
    return readWith(readRmfTitleFrom, RMF_HEAD_BYTES, fullPath, extension, {".RMF"}, title);
}

// There is no extension test here; the signature alone decides once the file is open.
int readEseqTitle(std::string_view fullPath, TitleBuffer& title) {
    std::array<unsigned char, ESEQ_HEAD_BYTES> buffer;
    const auto head = readFileHead(fullPath, buffer);
    if (!head) {
        return 1;
    }
    return readEseqTitleFrom(*head, fullPath, title);
}

} // namespace orventa
