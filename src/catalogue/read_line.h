// The line reader for the text files the system writes itself (the cache
// path file, the session state file): one line at a time, without its
// newline.
#pragma once

#include <cstddef>

namespace orventa::dos {
struct DosFile;
}

namespace orventa {

// 126 bytes of text and a NUL.
constexpr std::size_t READ_LINE_BYTES = 127;
// Far more than any line the system writes (a DOS path is at most 79 bytes):
// a file whose line runs on past it was not written by the system, and
// reading it must not cost a scan of the whole file.
constexpr std::size_t READ_LINE_SCAN_MAX = 4096;

// Reads the next line into buffer, without its newline: 0, or -1 when
// nothing is left (buffer then holds the empty text). A line longer than 126
// bytes gives its first 126 and the rest of it is skipped, so that the next
// call still reads the next line; a last line without a newline keeps all
// its bytes. A line longer than READ_LINE_SCAN_MAX bytes counts as the end
// of the file: -1.
int readLine(char (&buffer)[READ_LINE_BYTES], dos::DosFile* file);

} // namespace orventa
