// readLine on a DOS text stream.
#include "catalogue/read_line.h"

#include "platform/dos/dos.h"

namespace orventa {

// Byte by byte rather than through fgets, so that a stray NUL inside a line
// cannot hide where the line ended.
int readLine(char (&buffer)[READ_LINE_BYTES], dos::DosFile* file) {
    int byte = dos::readChar(file);
    if (byte == -1) {
        buffer[0] = '\0';
        return -1;
    }
    std::size_t length = 0;
    std::size_t scanned = 0;
    for (; byte != -1 && byte != '\n'; byte = dos::readChar(file)) {
        if (++scanned > READ_LINE_SCAN_MAX) {
            buffer[0] = '\0';
            return -1;
        }
        if (length < READ_LINE_BYTES - 1) {
            buffer[length++] = static_cast<char>(byte);
        }
    }
    buffer[length] = '\0';
    return 0;
}

} // namespace orventa
