// DOS path text in Shift-JIS: separators count only outside two-byte
// characters, since a trail byte may be 0x5C. Internal to the catalogue.
#pragma once

#include <string>
#include <string_view>

namespace orventa {

// The last path component: what follows the last backslash or colon.
std::string_view lastComponent(std::string_view path);

// The extension of a file name with its dot, empty when it has none.
std::string_view extensionOf(std::string_view fileName);

} // namespace orventa
