// Parsing of the key script into key presses, token by token.
#include "platform/pc98/key_script.h"

#include <cctype>

namespace orventa::pc98 {
namespace {

// Splits a key script into tokens and collects the presses they give, in script order. Blanks and
// comments are skipped; each other run of characters is tried as a key name, then as a raw code,
// and otherwise typed as text, so an unknown name is typed rather than reported.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::optional<uint16_t> rawKeyCode(std::string_view token) {
    // Exactly four digits keep the value within 16 bits; 0x1C is too short and gets typed as text.
    if (token.size() != 6 || token[0] != '0' || (token[1] != 'x' && token[1] != 'X')) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (char c : token.substr(2)) {
        auto u = static_cast<unsigned char>(c);
        if (!std::isxdigit(u)) {
            return std::nullopt;
        }
        value = value * 16 + (std::isdigit(u) ? u - '0' : (std::tolower(u) - 'a' + 10));
    }
    return static_cast<uint16_t>(value);
}

void appendToken(std::string_view token, std::vector<KeyPress>& presses) {
    if (auto named = namedKeyCode(token)) {
        presses.push_back(keyPressOf(*named));
    } else if (auto raw = rawKeyCode(token)) {
        // The scanner passes no empty token, which front() below relies on.
        presses.push_back(keyPressOf(*raw));
    } else if (token.front() == '=') {
        appendTypedText(token.substr(1), presses);
    } else {
        appendTypedText(token, presses);
    }
}

} // namespace

std::vector<KeyPress> parseKeyScript(std::string_view script) {
    std::vector<KeyPress> presses;
    size_t i = 0;
    while (i < script.size()) {
        if (isBlank(script[i])) {
            ++i;
            continue;
        }
        // Checked only where a token would start, so A#B is typed whole.
        if (script[i] == '#') {
            size_t end = script.find('\n', i);
            i = end == std::string_view::npos ? script.size() : end;
            continue;
        }
        size_t start = i;
        while (i < script.size() && !isBlank(script[i])) {
            ++i;
        }
        appendToken(script.substr(start, i - start), presses);
    }
    return presses;
}

} // namespace orventa::pc98
