// Reading the head of a song file: the first bytes, once, the file closed
// again at once. Internal to the title readers.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace orventa {

// Reads up to buffer.size() bytes from the start of the file into buffer;
// the bytes read (fewer for a short file), or nullopt when the file does not
// open.
std::optional<std::span<const unsigned char>> readFileHead(std::string_view fullPath,
                                                           std::span<unsigned char> buffer);

} // namespace orventa
