// Song files are outside input: any bytes must read as an SMF or not, and a
// file that reads must give bars and times without running past its data.
#include "player/smf_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<orventa::player::SmfInfo> info = orventa::player::readSmf(bytes);
    if (!info) {
        return 0;
    }
    if (info->title.size() > 32 || info->offset + 14 > size) {
        std::abort();
    }
    for (int bar : {1, 2, 17, 9999}) {
        std::optional<uint32_t> tick = orventa::player::tickOfBar(*info, bar);
        if (tick && *tick > info->lastTick) {
            std::abort();
        }
    }
    if (orventa::player::secondsAt(*info, info->lastTick) < 0) {
        std::abort();
    }
    return 0;
}
