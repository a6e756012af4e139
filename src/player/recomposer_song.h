// Recomposer songs (.RCP and .R36 in version 2, .G18 and .G36 in version 3)
// as the player meets them: known by the signature at the start of the file,
// whatever the file is called, and played through a Standard MIDI file that
// TiMidity++ makes of them (timidity_conversion.h).
#pragma once

#include <string>
#include <string_view>

namespace orventa::player {

enum class RecomposerVersion { None, V2, V3 };

constexpr std::string_view RCP_V2_SIGNATURE = "RCM-PC98V2.0(C)COME ON MUSIC";
constexpr std::string_view RCP_V3_SIGNATURE = "COME ON MUSIC RECOMPOSER RCP3.0";
// The fixed header before the first track.
constexpr std::size_t RCP_V2_HEADER_BYTES = 0x586;
constexpr std::size_t RCP_V3_HEADER_BYTES = 0xC98;

RecomposerVersion recomposerVersionOf(std::string_view bytes);

// Whether the whole fixed header is there: a shorter file has no track.
bool recomposerHeaderComplete(std::string_view bytes, RecomposerVersion version);

// The song's title as the catalogue shows it (bytes 32-63, or the file name
// when they are blank), in Shift-JIS.
std::string recomposerTitle(std::string_view bytes, std::string_view dosPath);

} // namespace orventa::player
