// The headless backend's key script: white-space separated tokens, a token
// starting with '#' opens a comment to the end of its line. A token is a key
// name, 0xHHHH for a raw KeyCode, "=text" for text that would otherwise read
// as a name or code, or text typed character by character.
#pragma once

#include "platform/pc98/key_map.h"

#include <string_view>
#include <vector>

namespace orventa::pc98 {

std::vector<KeyPress> parseKeyScript(std::string_view script);

} // namespace orventa::pc98
