// The head of a song file, read through the DOS layer in binary mode.
#include "catalogue/file_head.h"

#include "platform/dos/dos.h"

namespace orventa {

std::optional<std::span<const unsigned char>> readFileHead(std::string_view fullPath,
                                                           std::span<unsigned char> buffer) {
    dos::DosFile* file = dos::openFile(fullPath, "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    const std::size_t count = dos::readFile(buffer.data(), buffer.size(), file);
    dos::closeFile(file);
    return buffer.first(count);
}

} // namespace orventa
