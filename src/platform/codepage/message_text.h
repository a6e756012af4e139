// Outside text quoted in a one-line message on stderr: what the user gave
// (an environment variable, a path) is shown byte for byte, except that a
// control character, which would break the line or drive the terminal, is
// shown escaped.
#pragma once

#include <string>
#include <string_view>

namespace orventa::codepage {

// \n, \r and \t by name, any other byte below 0x20 and DEL as \xHH; every
// other byte, a backslash included, as it is.
std::string escapedControls(std::string_view text);

} // namespace orventa::codepage
