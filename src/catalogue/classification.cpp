// The kind decision for a directory entry and the title text helpers.
#include "catalogue/classification.h"

#include "catalogue/title_readers.h"
#include "platform/codepage/sjis_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace orventa {

// Decides whether a directory entry is a song and builds the record shown for it. classifyFile
// takes the kind from the extension alone, then lets one title reader open the file; a nonzero
// answer from that reader turns the file away. Only after that does classifyFile write
// songTable.scanResult, so the caller must copy the record before the next file is classified. The
// title helpers further down give a cleared, NUL-terminated buffer, and classifyFile cuts and pads
// it to the fixed width.
const char* const KIND_LABELS[16] = {"SNG", "STD", "MID",  "MFF", "MMC", "MM2", "MCP", "RCP",
                                     "SEQ", "RMF", "ESEQ", "xxx", "xxx", "xxx", "xxx", "BAT"};

namespace {

// An extension here may have at most LISTED_EXTENSION_MAX bytes, dot included, since
// kindFromExtension turns longer ones away before it compares any key.
struct SongExtension {
    std::string_view extension;
    FormatKind kind;
};

// In the order the kind decision tries them.
constexpr std::array<SongExtension, 10> SONG_EXTENSIONS = {{
    {".SNG", KIND_SNG},
    {".STD", KIND_STD},
    {".MID", KIND_MID},
    {".MFF", KIND_MFF},
    {".MMC", KIND_MMC},
    {".MM2", KIND_MM2},
    {".MCP", KIND_MCP},
    {".RCP", KIND_RCP},
    {".SEQ", KIND_SEQ},
    {".RMF", KIND_RMF},
}};

// Files never opened as songs (.BAT is taken up again afterwards).
constexpr std::array<std::string_view, 73> EXCLUDED_EXTENSIONS = {
    ".EXE", ".COM", ".BIN", ".ASM", ".C",   ".BAS", ".BUN", ".JWS", ".JXW", ".TBL", ".FRM",
    ".H",   ".TXT", ".OBJ", ".MAP", ".TAG", ".DOC", ".MAK", ".CPP", ".SYS", ".BAK", ".DIC",
    ".TAN", ".SCN", ".SET", ".OVL", ".ORG", ".ENV", ".DEF", ".DRV", ".HLP", ".LIB", ".VAF",
    ".BAT", ".COD", ".LZH", ".PRC", ".LOG", ".DTA", ".TMP", ".AZM", ".MAG", ".OLD", ".JPG",
    ".NEW", ".DAT", ".TTL", ".CHR", ".MIL", ".PRJ", ".ERR", ".LNK", ".FON", ".SML", ".CMD",
    ".PRO", ".RES", ".CAS", ".IDX", ".LST", ".IMG", ".ART", ".DST", ".ARV", ".SCP", ".NTB",
    ".JEX", ".1",   ".2",   ".3",   ".4",   ".K3",  ".SWP"};

// Each entry must be exactly four bytes, because readerNumber steps by four, and the order fixes
// the case numbers of callReader. It differs from SONG_EXTENSIONS: .RCP stands at offset 20 and so
// is reader 6, but it is the eighth song extension.
constexpr std::string_view READER_LIST = ".SNG.STD.MID.MFF.MM2.RCP.MCP.MMC.SEQ.RMF.BAT";

constexpr std::uint8_t ATTR_DIRECTORY = 0x10;
constexpr std::uint8_t ATTR_VOLUME_LABEL = 0x08;

// No listed extension is longer than a dot and three letters.
constexpr std::size_t LISTED_EXTENSION_MAX = 4;

// An extension of up to four bytes as one number, its length above them, so
// that each list entry costs one integer comparison.
constexpr std::uint64_t extensionKey(std::string_view extension) {
    // The length goes in first and ends up above the text: ".C" gives 0x022E43. Letters are raised
    // to capitals, so ".mid" and ".MID" share a key.
    std::uint64_t key = extension.size();
    for (char c : extension) {
        key = (key << 8) | static_cast<unsigned char>(codepage::upperAscii(c));
    }
    return key;
}

// Built at compile time and parallel to SONG_EXTENSIONS: kindFromExtension uses the index of a
// matching key to fetch the kind.
constexpr auto SONG_KEYS = [] {
    std::array<std::uint64_t, SONG_EXTENSIONS.size()> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = extensionKey(SONG_EXTENSIONS[i].extension);
    }
    return keys;
}();

constexpr auto EXCLUDED_KEYS = [] {
    std::array<std::uint64_t, EXCLUDED_EXTENSIONS.size()> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = extensionKey(EXCLUDED_EXTENSIONS[i]);
    }
    return keys;
}();

// The song file name "%-8s%-4s" (each part up to its first NUL), cut to the
// field, without the cost of a format call per file.
void formatFileName(char (&buffer)[FILE_NAME_BYTES], std::string_view base, std::string_view ext) {
    // The widths are minimums, as in printf: SONG and .MID give "SONG    .MID", while a base of
    // ten bytes leaves only two for the extension. The n + 1 test keeps the last byte free for the
    // NUL.
    std::size_t n = 0;
    auto put = [&](std::string_view text, std::size_t width) {
        text = text.substr(0, text.find('\0'));
        for (std::size_t i = 0; i < std::max(text.size(), width) && n + 1 < FILE_NAME_BYTES; ++i) {
            buffer[n++] = i < text.size() ? text[i] : ' ';
        }
    };
    put(base, 8);
    put(ext, 4);
    buffer[n] = '\0';
}

// Two decimal digits; every field of a DOS date and time but the year is
// below 100.
char* putTwoDigits(char* out, unsigned value) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
}

// Reader 0, an extension outside READER_LIST, falls to the default and is tried as ESEQ data.
int callReader(int reader, const std::string& fullPath, std::string_view extension,
               TitleBuffer& title) {
    switch (reader) {
    case 1:
        return readSngTitle(fullPath, extension, title);
    case 2:
    case 3:
    case 4:
        return readSmfTitle(fullPath, extension, title);
    case 5:
        return readMm2Title(fullPath, extension, title);
    case 6:
        return readRcpTitle(fullPath, extension, title);
    case 7:
    case 8:
        return readMcpTitle(fullPath, extension, title);
    case 9:
        return readSeqTitle(fullPath, extension, title);
    case 10:
        return readRmfTitle(fullPath, extension, title);
    case 11:
        return readBatTitle(fullPath, extension, title);
    default:
        return readEseqTitle(fullPath, title);
    }
}

} // namespace

FormatKind kindFromExtension(std::string_view extension) {
    if (extension.size() > LISTED_EXTENSION_MAX) {
        // An extension that is too long, missing or unknown does not rule a file out: it counts as
        // ESEQ until the reader has looked at the content.
        return KIND_ESEQ;
    }
    const std::uint64_t key = extensionKey(extension);
    for (std::size_t i = 0; i < SONG_KEYS.size(); ++i) {
        if (key == SONG_KEYS[i]) {
            return SONG_EXTENSIONS[i].kind;
        }
    }
    for (std::uint64_t excluded : EXCLUDED_KEYS) {
        if (key == excluded) {
            // .BAT stands in the excluded list yet is a kind of its own; every other match gives
            // 0, which classifyFile takes as no song.
            return key == extensionKey(".BAT") ? KIND_BAT : 0;
        }
    }
    return KIND_ESEQ;
}

int readerNumber(std::string_view extension) {
    if (extension.empty()) {
        return 0;
    }
    for (std::size_t offset = 0; offset < READER_LIST.size(); offset += 4) {
        if (READER_LIST.substr(offset, 4) == extension) {
            return static_cast<int>(offset / 4) + 1;
        }
    }
    return 0;
}

int classifyFile(std::string_view directory, std::string_view name, std::uint16_t date,
                 std::uint16_t time, std::uint8_t attributes) {
    if ((attributes & (ATTR_DIRECTORY | ATTR_VOLUME_LABEL)) != 0) {
        // Hidden and system files are not turned away here.
        return -1;
    }
    // The two parts are joined as they are, hence the backslash the directory must end in. The
    // extension is a view, so fullPath and parts must stay unchanged while it is used.
    std::string fullPath(directory);
    fullPath += name;
    const codepage::PathParts parts = codepage::splitPath(fullPath);
    const std::string_view extension = parts.ext;

    TitleBuffer title = {};
    const FormatKind kind = kindFromExtension(extension);
    if (kind == 0) {
        return -1;
    }
    if (callReader(readerNumber(extension), fullPath, extension, title) != 0) {
        return -1;
    }

    SongEntry& result = songTable.scanResult;
    std::fill(std::begin(result.title), std::end(result.title), '\0');
    // The cut comes before the padding: it bounds the length to 32, which keeps the fill inside
    // the text field. A title "ABC" then gets 29 spaces.
    cutTitle(title);
    const std::size_t length = std::strlen(title);
    std::fill(title + length, title + TITLE_TEXT_BYTES, ' ');
    title[TITLE_TEXT_BYTES] = '\0';

    result.kind = kind;
    std::memcpy(result.title, title, TITLE_BYTES);
    formatDateTime(result.dateTime, date, time);
    formatFileName(result.fileName, parts.name, extension);
    return 0;
}

void titleFromFileName(TitleBuffer& title, std::string_view fullPath) {
    // The cut counts bytes and may split a two-byte character; classifyFile mends that with its
    // later cutTitle.
    const std::string_view name = codepage::fileNameOf(fullPath).substr(0, TITLE_TEXT_BYTES);
    std::fill(std::begin(title), std::end(title), '\0');
    std::copy(name.begin(), name.end(), title);
}

void titleOrFileName(TitleBuffer& title, std::string_view text, std::string_view fullPath) {
    // Without a NUL, find gives npos and the minimum is 32. Empty text and text of spaces alone
    // both lead to the file name.
    text = text.substr(0, std::min(text.find('\0'), TITLE_TEXT_BYTES));
    if (text.find_first_not_of(' ') == std::string_view::npos) {
        titleFromFileName(title, fullPath);
        return;
    }
    // The buffer is cleared before the copy, so text must not point into title.
    std::fill(std::begin(title), std::end(title), '\0');
    std::copy(text.begin(), text.end(), title);
}

void cutTitle(TitleBuffer& title) {
    codepage::cutField(title, TITLE_TEXT_BYTES, codepage::TITLE_CUT_LEAD_BYTES,
                       codepage::SplitCharacter::blank);
}

void formatDateTime(char (&buffer)[DATE_TIME_BYTES], std::uint16_t date, std::uint16_t time) {
    // The year is the top seven bits counted from 1980, then four bits of month and five of day:
    // 0x5A21 gives 2025/01/01. Nothing is checked, so a zero date reads 1980/00/00.
    const unsigned year = (date >> 9) + 1980u;
    char* out = putTwoDigits(buffer, year / 100);
    out = putTwoDigits(out, year % 100);
    *out++ = '/';
    out = putTwoDigits(out, (date >> 5) & 0x0Fu);
    *out++ = '/';
    out = putTwoDigits(out, date & 0x1Fu);
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // would become part of it. These four bytes bring the text to 22, which with the NUL fills
    // DATE_TIME_BYTES exactly.
    constexpr std::string_view DATE_TIME_GAP = " \x86"
                                               "E ";
    out = std::copy(DATE_TIME_GAP.begin(), DATE_TIME_GAP.end(), out);
    out = putTwoDigits(out, time >> 11);
    *out++ = ':';
    out = putTwoDigits(out, (time >> 5) & 0x3Fu);
    *out++ = ':';
    // DOS stores seconds in steps of two, so 29 reads 58; even the largest value, 31, gives 62 and
    // stays within two digits.
    out = putTwoDigits(out, (time & 0x1Fu) * 2u);
    *out = '\0';
}

} // namespace orventa
