// A help file may be edited by hand: any bytes must give a topic that fits
// the viewer (a title the frame holds, at most the lines a topic keeps), or
// none. The first byte picks the topic looked for.
#include "help/help_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int topic = data[0] % 64;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    orventa::LineSource nextLine = [&text]() -> std::optional<std::string> {
        if (text.empty()) {
            return std::nullopt;
        }
        std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        return line;
    };
    std::optional<orventa::HelpTopic> found = orventa::readTopic(nextLine, topic);
    if (found && (found->title.size() > orventa::HELP_TITLE_MAX ||
                  found->lines.size() > static_cast<std::size_t>(orventa::HELP_MAX_LINES))) {
        std::abort();
    }
    return 0;
}
