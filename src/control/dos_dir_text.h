// Directory text in Shift-JIS as control joins it to a file name: a trail
// byte 0x5C is part of its character, not a separator. Internal to control.
#pragma once

#include <string>
#include <string_view>

namespace orventa {

// Whether the last character of the directory is a backslash.
bool dirEndsInBackslash(std::string_view dosDir);

// The directory with a backslash appended unless it ends in one.
std::string dirWithBackslash(std::string_view dosDir);

} // namespace orventa
