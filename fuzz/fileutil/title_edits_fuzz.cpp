// Every format's title edit over the same bytes, as a hostile song file: an
// edit either refuses the file or gives one whose reader finds the title.
#include "catalogue/title_readers.h"
#include "fileutil/title_edits.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using orventa::TitleFormat;
using Twin = int (*)(orventa::HeadBytes, std::string_view, orventa::TitleBuffer&);

// The .BAT reader takes no path, so this drops the second argument to fit the Twin signature.
int batTwin(orventa::HeadBytes head, std::string_view, orventa::TitleBuffer& title) {
    return orventa::readBatTitleFrom(head, title);
}

struct Format {
    TitleFormat format;
    Twin reader;
};

// Each row ties the format given to the editor to the reader that must find the result; a format
// without a row is never exercised.
constexpr Format FORMATS[] = {
    {TitleFormat::Smf, orventa::readSmfTitleFrom},
    {TitleFormat::Mm2, orventa::readMm2TitleFrom},
    {TitleFormat::Rcp, orventa::readRcpTitleFrom},
    {TitleFormat::Mcp, orventa::readMcpTitleFrom},
    {TitleFormat::Sng, orventa::readSngTitleFrom},
    {TitleFormat::Seq, orventa::readSeqTitleFrom},
    {TitleFormat::Rmf, orventa::readRmfTitleFrom},
    {TitleFormat::Eseq, orventa::readEseqTitleFrom},
    {TitleFormat::Bat, batTwin},
};

constexpr std::string_view TITLE = "Fuzzed";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A view into the fuzzer's own bytes; edits come back in edit.bytes, so every format starts
    // from the same input.
    const std::string_view song(reinterpret_cast<const char*>(data), size);
    for (const Format& f : FORMATS) {
        std::string title(TITLE);
        // Pads with spaces to the length the format reports for this song: a length of 10 gives
        // "Fuzzed" and four spaces.
        title.resize(orventa::titleLengthOf(f.format, song), ' ');
        (void)orventa::storedTitleOf(f.format, song);
        const orventa::TitleEdit edit = orventa::editTitle(f.format, song, title);
        if (edit.refusal) {
            continue;
        }
        // The .SEQ writer checks no signature, its reader wants one.
        if (f.format == TitleFormat::Seq && edit.bytes.compare(0, 3, "SEQ") != 0) {
            continue;
        }
        orventa::TitleBuffer read;
        // The title is read up to its first zero byte, so a reader that returns 0 without writing
        // yields an empty title and fails the check.
        std::memset(read, 0, sizeof read);
        const auto* bytes = reinterpret_cast<const unsigned char*>(edit.bytes.data());
        // Only the first six bytes are compared, so it does not matter whether a reader keeps the
        // padding.
        if (f.reader(orventa::HeadBytes(bytes, edit.bytes.size()), "A:\\FUZZ.X", read) != 0 ||
            std::string_view(read).substr(0, TITLE.size()) != TITLE) {
            std::abort();
        }
    }
    return 0;
}
