/*
 * Cuts a text at its "---" lines; the other lines keep their bytes, a CR included, and a last line
 * without a newline gets one.
 */
#include "launcher/key_scripts.h"

namespace orventa::launcher {

std::vector<std::string> splitKeyScripts(std::string_view text) {
    // One script exists before the first line is read, so an empty text gives one empty script.
    std::vector<std::string> scripts(1);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::string_view bare = line;
        if (!bare.empty() && bare.back() == '\r') {
            bare.remove_suffix(1);
        }
        if (bare == "---") {
            scripts.emplace_back();
        } else {
            scripts.back() += std::string(line) + "\n";
        }
    }
    return scripts;
}

} // namespace orventa::launcher
