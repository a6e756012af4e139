// Shift-JIS aware splitting and joining of DOS paths.
#include "catalogue/path_text.h"

#include "platform/codepage/codepage.h"

namespace orventa {

namespace {

// Index just past the last separator outside a two-byte character, and
// whether the text ends in a backslash.
struct SeparatorScan {
    std::size_t componentStart = 0;
    bool endsInBackslash = false;
};

SeparatorScan scanSeparators(std::string_view path) {
    SeparatorScan scan;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        scan.endsInBackslash = false;
        if (codepage::isSjisLeadByte(byte)) {
            ++i;
        } else if (byte == '\\' || byte == ':') {
            scan.componentStart = i + 1;
            scan.endsInBackslash = byte == '\\';
        }
    }
    return scan;
}

} // namespace

std::string_view lastComponent(std::string_view path) {
    return path.substr(scanSeparators(path).componentStart);
}

std::string_view extensionOf(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : fileName.substr(dot);
}

std::string withBackslash(std::string_view directory) {
    std::string joined(directory);
    if (!scanSeparators(directory).endsInBackslash) {
        joined += '\\';
    }
    return joined;
}

} // namespace orventa
