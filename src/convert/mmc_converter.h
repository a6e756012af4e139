// Micro Musician songs (.MMC) as Standard MIDI files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orventa::convert {

// The song as an SMF, or nullopt with a one-line reason in errorText.
std::optional<std::string> convertMmc(std::string_view bytes, std::string& errorText);

} // namespace orventa::convert
