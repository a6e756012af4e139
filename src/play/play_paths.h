// Where the play file Orventa$.bat and the session state file Orvepara.tmp
// lie: the directory named by TMP, else TEMP, else startDir. The play
// writers, the shuffle pass and the session reader of start-up share the
// rule, so both files are always found side by side. Paths are DOS paths.
#pragma once

#include <string>

namespace orventa {

inline constexpr char PLAY_FILE_NAME[] = "Orventa$.bat";
inline constexpr char SESSION_FILE_NAME[] = "Orvepara.tmp";

std::string playDirectory();
std::string playFilePath();
std::string sessionStatePath();

} // namespace orventa
