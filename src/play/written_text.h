// A text file of the play subsystem written whole, and the one message of
// its writers: a file that could not be written (its old content, if any,
// stays whole), named in a message window that waits for a key.
#pragma once

#include <string>
#include <string_view>

namespace orventa {

// The text in a DOS text file (LF as CR LF), replacing an older one only
// when every byte was written. false when it was not.
bool writeTextWhole(std::string_view dosPath, std::string_view text);

// The message for a file name (Shift-JIS, an 8.3 name), and showing it.
std::string notWrittenText(std::string_view sjisFileName);
void showNotWritten(std::string_view sjisFileName);

} // namespace orventa
