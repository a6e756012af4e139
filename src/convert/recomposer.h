// Recomposer songs (.RCP and .R36 in version 2, .G18 and .G36 in version 3)
// turned into a Standard MIDI file: known by the signature at the start of
// the file, whatever the file is called. Both versions are read into the same
// events (command, step, two parameters) and played by one set of rules.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orventa::convert {

enum class RecomposerVersion { None, V2, V3 };

constexpr std::string_view RCP_V2_SIGNATURE = "RCM-PC98V2.0(C)COME ON MUSIC";
constexpr std::string_view RCP_V3_SIGNATURE = "COME ON MUSIC RECOMPOSER RCP3.0";

// Loops deeper than this are played once.
constexpr std::size_t RCP_LOOP_DEPTH_MAX = 16;

RecomposerVersion recomposerVersionOf(std::string_view bytes);

// The song as a format 1 file, its first track the conductor (title, tempo,
// time signature); nullopt with a one-line reason in errorText.
std::optional<std::string> convertRcp(std::string_view bytes, std::string& errorText);

} // namespace orventa::convert
