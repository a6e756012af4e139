// Every title reader over the same bytes, as the head of a hostile file, and
// the title cut that classification applies after it.
#include "catalogue/title_readers.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using Twin = int (*)(orventa::HeadBytes, std::string_view, orventa::TitleBuffer&);

// The batch reader takes no path, so this drops the argument to give it the signature the table
// needs.
int batTwin(orventa::HeadBytes head, std::string_view, orventa::TitleBuffer& title) {
    return orventa::readBatTitleFrom(head, title);
}

// A reader is fuzzed only if it is listed here. Order does not matter, as each starts from a
// cleared title.
constexpr Twin TWINS[] = {
    orventa::readSmfTitleFrom,
    orventa::readMm2TitleFrom,
    orventa::readRcpTitleFrom,
    orventa::readMcpTitleFrom,
    batTwin,
    orventa::readSngTitleFrom,
    orventa::readSeqTitleFrom,
    orventa::readRmfTitleFrom,
    orventa::readEseqTitleFrom,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const orventa::HeadBytes head(data, size);
    for (const Twin twin : TWINS) {
        orventa::TitleBuffer title;
        // Cleared for each reader, so the checks below never see text left by the one before.
        std::memset(title, 0, sizeof title);
        const int result = twin(head, "A:\\MUSIC\\FUZZ.MID", title);
        if (result != 0 && result != 1) {
            std::abort();
        }
        if (result == 0) {
            // Only result 0 has its title checked. The terminator must lie within the text bytes
            // plus one, and this is tested before the cut and strlen, which would otherwise work
            // on unterminated text.
            if (std::memchr(title, '\0', orventa::TITLE_TEXT_BYTES + 1) == nullptr) {
                std::abort();
            }
            orventa::cutTitle(title);
            if (std::strlen(title) > orventa::TITLE_TEXT_BYTES) {
                std::abort();
            }
        }
    }
    return 0;
}
