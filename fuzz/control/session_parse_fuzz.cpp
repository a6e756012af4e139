// The session state file is read back from a directory anyone can write to:
// any text must parse, and what it parses to must survive its own round trip.
#include "control/session_state.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool sameState(const orventa::SessionState& a, const orventa::SessionState& b) {
    return a.startDir == b.startDir && a.listDir == b.listDir && a.listTop == b.listTop &&
           a.listRow == b.listRow && a.pathMode == b.pathMode && a.optionSlots == b.optionSlots &&
           a.allDriveMode == b.allDriveMode && a.fixRolandDeviceId == b.fixRolandDeviceId &&
           a.channelMap == b.channelMap && a.optionFiles == b.optionFiles &&
           a.trackPlayMask == b.trackPlayMask && a.formatFilter == b.formatFilter;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    orventa::SessionState parsed = orventa::parseSessionState(text, orventa::SessionState{});
    orventa::SessionState again =
        orventa::parseSessionState(orventa::formatSessionState(parsed), orventa::SessionState{});
    if (!sameState(parsed, again)) {
        std::abort();
    }
    return 0;
}
