// Recomposer songs are outside input: any bytes convert to a bounded SMF or
// are refused with one line, in bounded time, without reading past the data.
#include "convert/recomposer.h"
#include "convert/smf_writer.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string errorText;
    std::optional<std::string> smf = orventa::convert::convertRcp(bytes, errorText);
    if (smf ? !smf->starts_with("MThd") || smf->size() > orventa::convert::SMF_MAX_BYTES
            : errorText.empty() || errorText.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
