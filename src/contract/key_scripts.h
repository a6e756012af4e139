// The bound on a headless key file, the same for the core's one script and
// the launcher's file of scripts: no script a test writes comes near it, and
// a device such as /dev/zero would otherwise fill the memory.
#pragma once

#include <cstddef>

namespace orventa {

inline constexpr std::size_t KEY_SCRIPT_BYTES_MAX = 16 * 1024 * 1024;
inline constexpr const char* KEY_SCRIPT_TOO_LARGE = "larger than 16 MB";

} // namespace orventa
