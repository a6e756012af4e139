// readLine on a DOS text stream.
#include "catalogue/read_line.h"

#include "platform/dos/dos.h"

#include <cstring>

namespace orventa {

int readLine(char (&buffer)[READ_LINE_BYTES], dos::DosFile* file) {
    if (dos::readLine(buffer, static_cast<int>(READ_LINE_BYTES), file) == nullptr) {
        buffer[0] = '\0';
        return -1;
    }
    const std::size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\n') {
        buffer[length - 1] = '\0';
        return 0;
    }
    // No newline: either the last line of the file or an overlong one.
    for (int byte = dos::readChar(file); byte != -1 && byte != '\n'; byte = dos::readChar(file)) {
    }
    return 0;
}

} // namespace orventa
