// Headless sessions across runs: the file named by ORVENTA_KEYS holds one key
// script per run of the core that shows the list, separated by lines that
// hold only "---".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orventa::launcher {

// The scripts of a key file's text, in order (a text without "---" lines is
// one script).
std::vector<std::string> splitKeyScripts(std::string_view text);

} // namespace orventa::launcher
