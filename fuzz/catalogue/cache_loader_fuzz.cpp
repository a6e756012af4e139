// The cache loader over hostile cache files on a temporary drive. The first
// two bytes split the input into the path file and the record file; the
// third is the low byte of the format filter.
#include "catalogue/cache_files.h"
#include "catalogue/classification.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& cacheDrive() {
    // Never destroyed: the atexit clean-up runs after static destructors.
    static const std::filesystem::path& root = *new std::filesystem::path([] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orventa-cache-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        std::atexit([] { std::filesystem::remove_all(cacheDrive()); });
        return pattern;
    }());
    return root;
}

void writeHostFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// As the list's printer pairs the bytes.
bool endsInLoneLeadByte(const char* text) {
    const size_t length = std::strlen(text);
    size_t i = 0;
    while (i + 1 < length) {
        i += orventa::codepage::PRINTER_LEAD_BYTES.contains(text[i]) ? 2 : 1;
    }
    return i + 1 == length && orventa::codepage::PRINTER_LEAD_BYTES.contains(text[i]);
}

// A loaded title is as the cut leaves it: 32 bytes, no lone lead byte.
bool isCutTitle(const orventa::SongEntry& entry) {
    orventa::TitleBuffer cut;
    std::memcpy(cut, entry.title, sizeof cut);
    orventa::cutTitle(cut);
    return std::strlen(entry.title) == orventa::TITLE_TEXT_BYTES &&
           std::memcmp(cut, entry.title, sizeof cut) == 0;
}

bool isListSafe(const orventa::SongEntry& entry) {
    const size_t dateTimeLength = std::strlen(entry.dateTime);
    return std::strlen(entry.fileName) < orventa::FILE_NAME_BYTES &&
           !endsInLoneLeadByte(entry.fileName) && isCutTitle(entry) &&
           (dateTimeLength == 0 || dateTimeLength == orventa::DATE_TIME_BYTES - 1);
}

void checkTable(int loaded) {
    const orventa::SongTable& table = orventa::songTable;
    if (loaded < 0 || loaded > orventa::SONG_LIMIT || table.loadCount != loaded ||
        table.viewCount != loaded) {
        std::abort();
    }
    for (int i = 0; i < loaded; ++i) {
        const orventa::SongEntry& entry = *table.loadTable[static_cast<size_t>(i)];
        if (table.viewTable[static_cast<size_t>(i)] != &entry || entry.kind == orventa::KIND_END ||
            !isListSafe(entry)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const size_t pathBytes = std::min<size_t>(data[0] | data[1] << 8, size - 3);
    const auto filter = static_cast<orventa::FormatKind>(0x8700 | data[2]);
    const uint8_t* rest = data + 3;

    orventa::dos::resetDos();
    orventa::dos::mountDrive('A', cacheDrive().string());
    orventa::songTable.startDir = "A:\\";
    writeHostFile(cacheDrive() / "ORVETMP1.DTA", rest, pathBytes);
    writeHostFile(cacheDrive() / "ORVETMP2.DTA", rest + pathBytes, size - 3 - pathBytes);

    checkTable(orventa::loadCache(filter));
    // A reload reuses the records of the first load.
    checkTable(orventa::loadCache(0xFFFF));
    orventa::freeSongTable();
    return 0;
}
