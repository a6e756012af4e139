// Where the core finds the play file and the session state file: the
// contract's directory rule, given the environment and startDir. The play
// writers, the shuffle pass and the session reader of start-up share it.
// Paths are DOS paths.
#pragma once

#include "contract/play_files.h"

#include <string>

namespace orventa {

std::string playDirectory();
std::string playFilePath();
std::string sessionStatePath();

} // namespace orventa
