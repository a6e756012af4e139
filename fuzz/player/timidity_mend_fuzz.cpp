// TiMidity++'s output is read as outside input, since the song it comes from
// is: mending any bytes only ever adds to them, and what comes out still
// reads as an SMF or not without running past its data.
#include "player/smf_file.h"
#include "player/timidity_conversion.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string mended = orventa::player::mendTimeSignatures(bytes);
    if (mended.size() < size) {
        std::abort();
    }
    orventa::player::readSmf(mended);
    return 0;
}
