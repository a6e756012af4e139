// Control characters of quoted text, escaped for a message line.
#include "platform/codepage/message_text.h"

namespace orventa::codepage {

// Copies the text byte by byte, testing each as unsigned so that bytes from 0x80 up, the parts of
// multibyte characters, pass unchanged; 0x1B becomes \x1b, one hex digit for each half of the
// byte.
std::string escapedControls(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += HEX[b >> 4];
            out += HEX[b & 0x0F];
        }
    }
    return out;
}

} // namespace orventa::codepage
