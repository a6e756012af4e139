// 8.3 names: which host names DOS sees as they are, the aliases of the rest,
// and the FCB form that wildcard patterns match in. Byte strings here are
// Shift-JIS; ASCII letters are upper-cased, never the trail byte of a
// two-byte character.
#pragma once

#include "platform/codepage/sjis_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace orventa::dos {

using codepage::upperSjis;

// Whether Shift-JIS text is a valid 8.3 name (letters of either case).
bool isShortName(std::string_view sjis);

// isShortName and upperSjis in one pass for the common ASCII name: true with
// upper set when the name is ASCII and valid 8.3; false (upper untouched)
// when it is not, and the general way must decide.
bool upperAsciiShortName(std::string_view name, std::string& upper);

// The Shift-JIS form of a host name: UTF-8 converted, else, for a name that is
// not UTF-8, the bytes when they are valid Shift-JIS. exact is false when
// characters with no Shift-JIS form or no PC-9801 glyph (lead bytes
// 0xF0-0xFC) were dropped or stray bytes replaced by '_' (the name then needs
// an alias).
struct SjisName {
    std::string sjis;
    bool exact = true;
};
SjisName sjisFormOfHostName(std::string_view hostName);

// The DOS names of a directory's host names, given in directory order: a name
// valid as 8.3 keeps its upper-case form (an exact upper-case host name first,
// else the first in order), every other gets the first free BASE~N.EXT.
std::vector<std::string> assignShortNames(const std::vector<std::string>& hostNames);

// The 11-byte FCB form ("SONG    MID") of a name or a wildcard pattern, '*'
// filled up with '?'; "." and ".." as themselves padded.
std::string fcbName(std::string_view sjisName);
bool fcbMatches(std::string_view fcbPattern, std::string_view fcbEntry);

} // namespace orventa::dos
