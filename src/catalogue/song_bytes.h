// Reading a song file's bytes: one byte, bytes that must stand at an offset,
// and big-endian numbers, as the song formats store them. A position past the
// end reads as a zero byte, as in a short file, so a reader never steps
// outside the bytes it holds. Bytes is any contiguous byte range with size()
// and [] (a string view, or the span of a file's head).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orventa {

template <class Bytes> constexpr unsigned char byteAt(const Bytes& bytes, std::size_t offset) {
    return offset < bytes.size() ? static_cast<unsigned char>(bytes[offset]) : 0;
}

// Whether text stands at offset, byte for byte.
template <class Bytes>
constexpr bool hasBytesAt(const Bytes& bytes, std::size_t offset, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (byteAt(bytes, offset + i) != static_cast<unsigned char>(text[i])) {
            return false;
        }
    }
    return true;
}

// The count bytes (1 to 4) from offset as one number, the first the highest.
template <class Bytes>
constexpr std::uint32_t bigEndianAt(const Bytes& bytes, std::size_t offset, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | byteAt(bytes, offset + static_cast<std::size_t>(i));
    }
    return value;
}

} // namespace orventa
