// The files the core leaves for the launcher and for its own next run: the
// play file Orventa$.bat and the session state file Orvepara.tmp. Both lie in
// one directory, which one rule decides for both programs: TMP, else TEMP,
// else the core's start directory. The variables come in as the DOS layer
// hands them over, so one that names a host directory on no drive is unset.
// Paths are DOS paths (Shift-JIS).
#pragma once

#include "platform/codepage/sjis_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace orventa {

inline constexpr char PLAY_FILE_NAME[] = "Orventa$.bat";
inline constexpr char SESSION_FILE_NAME[] = "Orvepara.tmp";

// The temporary directory the environment names; nullopt when the rule falls
// back to the start directory, which is where the user's songs are.
inline std::optional<std::string> temporaryDirectory(const std::optional<std::string>& tmp,
                                                     const std::optional<std::string>& temp) {
    return tmp ? tmp : temp;
}

// The directory of both files, ending in a backslash.
inline std::string playDirectory(const std::optional<std::string>& tmp,
                                 const std::optional<std::string>& temp,
                                 std::string_view startDir) {
    return codepage::withBackslash(temporaryDirectory(tmp, temp).value_or(std::string(startDir)));
}

} // namespace orventa
