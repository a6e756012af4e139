// The RCM version 1 song converter over hostile bytes: it either refuses them with a
// reason or gives a Standard MIDI file within the bound, in bounded time.
#include "convert/mcp_converter.h"
#include "convert/smf_writer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<std::string> smf = orventa::convert::convertMcp(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (smf ? smf->compare(0, 4, "MThd") != 0 || smf->size() > orventa::convert::SMF_MAX_BYTES
            : error.empty() || error.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
