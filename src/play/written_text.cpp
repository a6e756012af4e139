// Whole text files and the message for one that could not be written.
#include "play/written_text.h"

#include "platform/codepage/codepage.h"
#include "platform/dos/dos.h"
#include "screen/fields.h"

namespace orventa {

bool writeTextWhole(std::string_view dosPath, std::string_view text) {
    dos::DosFile* file = dos::openWholeFile(dosPath, "w");
    if (file == nullptr) {
        return false;
    }
    // A failed write has to abandon the stream, which leaves the older file in place.
    if (dos::writeText(text, file) != 0) {
        dos::abandonWholeFile(file);
        return false;
    }
    // The new text takes the older file's place only at this step, so its result decides the
    // answer. The stream is not used again, even after a failure.
    return dos::commitWholeFile(file) == 0;
}

std::string notWrittenText(std::string_view sjisFileName) {
    static const std::string cannotWrite = codepage::sjis(" を書き込めませんでした");
    return std::string(sjisFileName) + cannotWrite;
}

void showNotWritten(std::string_view sjisFileName) {
    showMessageWait(notWrittenText(sjisFileName));
}

} // namespace orventa
