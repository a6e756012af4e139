// Conversion between UTF-8 (the host's text) and Shift-JIS bytes in code page
// 932 (the system's text). Everything inside the system is Shift-JIS; only the
// platform layers and the program's own Japanese texts pass through here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orventa::codepage {

// Whole-string conversions: nullopt when any character has no form on the
// other side (or the input is not valid in its own encoding).
std::optional<std::string> utf8ToSjis(std::string_view utf8);
std::optional<std::string> sjisToUtf8(std::string_view sjis);

// Conversion that drops the characters with no Shift-JIS form, for typed
// input where one stray character must not lose the rest.
std::string utf8ToSjisDropping(std::string_view utf8);

// The program's own texts, written readably in UTF-8 in the source. They are
// all representable, so a failure here is a programming error: it aborts.
std::string sjis(std::string_view utf8);

} // namespace orventa::codepage
