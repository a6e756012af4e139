// Shift-JIS aware splitting of DOS paths.
#include "catalogue/path_text.h"

#include "platform/codepage/codepage.h"

namespace orventa {

namespace {

// Index just past the last separator outside a two-byte character.
std::size_t componentStart(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        if (codepage::isSjisLeadByte(byte)) {
            ++i;
        } else if (byte == '\\' || byte == ':') {
            start = i + 1;
        }
    }
    return start;
}

} // namespace

std::string_view lastComponent(std::string_view path) {
    return path.substr(componentStart(path));
}

std::string_view extensionOf(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : fileName.substr(dot);
}

} // namespace orventa
