// The kind decision for a directory entry and the title text helpers.
#include "catalogue/classification.h"

#include "catalogue/path_text.h"
#include "catalogue/title_readers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace orventa {

const char* const KIND_LABELS[16] = {"SNG", "STD", "MID",  "MFF", "MMC", "MM2", "MCP", "RCP",
                                     "SEQ", "RMF", "ESEQ", "xxx", "xxx", "xxx", "xxx", "BAT"};

namespace {

struct SongExtension {
    const char* extension;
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
constexpr std::array<const char*, 73> EXCLUDED_EXTENSIONS = {
    ".EXE", ".COM", ".BIN", ".ASM", ".C",   ".BAS", ".BUN", ".JWS", ".JXW", ".TBL", ".FRM",
    ".H",   ".TXT", ".OBJ", ".MAP", ".TAG", ".DOC", ".MAK", ".CPP", ".SYS", ".BAK", ".DIC",
    ".TAN", ".SCN", ".SET", ".OVL", ".ORG", ".ENV", ".DEF", ".DRV", ".HLP", ".LIB", ".VAF",
    ".BAT", ".COD", ".LZH", ".PRC", ".LOG", ".DTA", ".TMP", ".AZM", ".MAG", ".OLD", ".JPG",
    ".NEW", ".DAT", ".TTL", ".CHR", ".MIL", ".PRJ", ".ERR", ".LNK", ".FON", ".SML", ".CMD",
    ".PRO", ".RES", ".CAS", ".IDX", ".LST", ".IMG", ".ART", ".DST", ".ARV", ".SCP", ".NTB",
    ".JEX", ".1",   ".2",   ".3",   ".4",   ".K3",  ".SWP"};

constexpr std::string_view READER_LIST = ".SNG.STD.MID.MFF.MM2.RCP.MCP.MMC.SEQ.RMF.BAT";

constexpr std::uint8_t ATTR_DIRECTORY = 0x10;
constexpr std::uint8_t ATTR_VOLUME_LABEL = 0x08;

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return upper(x) == upper(y); });
}

// The cut treats 0x80 as a lead byte too, unlike the text printers.
bool isTitleLeadByte(unsigned char byte) {
    return (byte >= 0x80 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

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
    for (const auto& song : SONG_EXTENSIONS) {
        if (sameIgnoringCase(extension, song.extension)) {
            return song.kind;
        }
    }
    for (const char* excluded : EXCLUDED_EXTENSIONS) {
        if (sameIgnoringCase(extension, excluded)) {
            return sameIgnoringCase(extension, ".BAT") ? KIND_BAT : 0;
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
        return -1;
    }
    std::string fullPath(directory);
    fullPath += name;
    const std::string_view fileName = lastComponent(fullPath);
    const std::string_view extension = extensionOf(fileName);
    const std::string_view baseName = fileName.substr(0, fileName.size() - extension.size());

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
    cutTitle(title);
    const std::size_t length = std::strlen(title);
    std::fill(title + length, title + TITLE_TEXT_BYTES, ' ');
    title[TITLE_TEXT_BYTES] = '\0';

    result.kind = kind;
    std::memcpy(result.title, title, TITLE_BYTES);
    formatDateTime(result.dateTime, date, time);
    const std::string base(baseName);
    const std::string ext(extension);
    std::snprintf(result.fileName, FILE_NAME_BYTES, "%-8s%-4s", base.c_str(), ext.c_str());
    return 0;
}

void titleFromFileName(TitleBuffer& title, std::string_view fullPath) {
    const std::string_view name = lastComponent(fullPath).substr(0, TITLE_TEXT_BYTES);
    std::fill(std::begin(title), std::end(title), '\0');
    std::copy(name.begin(), name.end(), title);
}

void titleOrFileName(TitleBuffer& title, std::string_view text, std::string_view fullPath) {
    text = text.substr(0, std::min(text.find('\0'), TITLE_TEXT_BYTES));
    if (text.find_first_not_of(' ') == std::string_view::npos) {
        titleFromFileName(title, fullPath);
        return;
    }
    std::fill(std::begin(title), std::end(title), '\0');
    std::copy(text.begin(), text.end(), title);
}

void cutTitle(TitleBuffer& title) {
    std::size_t i = 0;
    for (;;) {
        if (isTitleLeadByte(static_cast<unsigned char>(title[i]))) {
            if (i == TITLE_TEXT_BYTES - 1 || title[i + 1] == '\0') {
                title[i] = ' ';
                return;
            }
            i += 2;
        } else {
            i += 1;
        }
        if (i >= TITLE_TEXT_BYTES) {
            title[TITLE_TEXT_BYTES] = '\0';
            return;
        }
        if (title[i] == '\0') {
            return;
        }
    }
}

void formatDateTime(char (&buffer)[DATE_TIME_BYTES], std::uint16_t date, std::uint16_t time) {
    const unsigned year = (date >> 9) + 1980u;
    const unsigned month = (date >> 5) & 0x0Fu;
    const unsigned day = date & 0x1Fu;
    const unsigned hours = time >> 11;
    const unsigned minutes = (time >> 5) & 0x3Fu;
    const unsigned seconds = (time & 0x1Fu) * 2u;
    std::snprintf(buffer, DATE_TIME_BYTES,
                  "%04u/%02u/%02u \x86"
                  "E %02u:%02u:%02u",
                  year, month, day, hours, minutes, seconds);
}

} // namespace orventa
