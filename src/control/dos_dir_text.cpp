// Directory text in Shift-JIS: the backslash test and the join.
#include "control/dos_dir_text.h"

#include "platform/codepage/codepage.h"

namespace orventa {

// Tells a real closing backslash from a trail byte 0x5C by walking the characters from the start,
// and adds one where it is missing.
bool dirEndsInBackslash(std::string_view dosDir) {
    bool backslash = false;
    for (std::size_t i = 0; i < dosDir.size(); ++i) {
        const auto byte = static_cast<unsigned char>(dosDir[i]);
        backslash = byte == '\\';
        // Skips the trail byte: text ending in 83 5C gives false.
        if (codepage::isSjisLeadByte(byte)) {
            ++i;
        }
    }
    return backslash;
}

std::string dirWithBackslash(std::string_view dosDir) {
    std::string joined(dosDir);
    if (!dirEndsInBackslash(joined)) {
        joined.push_back('\\');
    }
    return joined;
}

} // namespace orventa
