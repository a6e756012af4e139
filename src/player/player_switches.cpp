// The switch parser. Switch names compare without regard to case; several
// switches begin with the same letters (/T, /T:, /TB, /TC, /TD), so the
// longer names are tried first.
#include "player/player_switches.h"

#include "platform/codepage/sjis_text.h"

#include <array>
#include <optional>
#include <string_view>

namespace orventa::player {
namespace {

// Switches of the PC-9801 MIDI interfaces, sound modules and player screen
// that a synthesizer has no use for: accepted, never applied. Each is a
// prefix of the switch as written.
constexpr std::array<std::string_view, 26> HARDWARE_SWITCHES = {
    "/CMD", "/DOM", "/FS:", "/HM", "/LA",  "/MM0", "/MM1", "/MT", "/MV1",
    "/MV2", "/N",   "/SC",  "/TC", "/TD",  "/U",   "/CK",  "/PA", "/GS",
    "/BAR", "/TB",  "/DR:", "/P:", "/PT:", "/T:",  "/W:",  "/I",
};

// Accepts an optional sign and one to five digits, and gives nullopt for anything else, so a
// caller can tell a bad number from 0. A lone "-" is empty once its sign is gone and fails too.
std::optional<int> boundedNumber(std::string_view text, int low, int high) {
    bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        text.remove_prefix(1);
    }
    // The sign is already removed here, so the largest value is 99999 and the sum below cannot
    // overflow an int. Leading zeros count towards the five.
    if (text.empty() || text.size() > 5) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A channel character: '1'-'9' and 'A'-'G' are channels 1-16 (0-15 here);
// with zero allowed, '0' is NOT_PLAYED.
std::optional<int> channelOf(char c, bool zeroAllowed) {
    if (c >= '1' && c <= '9') {
        return c - '1';
    }
    if (c >= 'A' && c <= 'G') {
        return c - 'A' + 9;
    }
    if (zeroAllowed && c == '0') {
        return NOT_PLAYED;
    }
    return std::nullopt;
}

// Bit 0 stands for channel 1, so "1A" sets bits 0 and 9 and gives 0x0201. The mask is stored only
// when every character is good, and it replaces that of an earlier /M; a bare /M clears it.
bool parseMute(std::string_view chars, PlayerSwitches& switches) {
    uint16_t muted = 0;
    for (char c : chars) {
        std::optional<int> channel = channelOf(c, false);
        if (!channel) {
            return false;
        }
        muted = static_cast<uint16_t>(muted | (1u << *channel));
    }
    switches.mutedChannels = muted;
    return true;
}

bool parseChannelMap(std::string_view chars, PlayerSwitches& switches) {
    // Keeps map[i] below inside the array.
    if (chars.size() > CHANNELS) {
        return false;
    }
    // Starts from the default map, not from the one in switches: channels past the end of the
    // string get their default back, whatever an earlier /# set. "21" swaps the first two
    // channels, as map[0] becomes 1 and map[1] becomes 0.
    std::array<int, CHANNELS> map = PlayerSwitches{}.channelMap;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        std::optional<int> channel = channelOf(chars[i], true);
        if (!channel) {
            return false;
        }
        map[i] = *channel;
    }
    switches.channelMap = map;
    return true;
}

bool parseFastForward(std::string_view text, PlayerSwitches& switches) {
    // The tempo after the comma is accepted: seeking is instant here.
    std::string_view bars = text.substr(0, text.find(','));
    std::optional<int> bar = boundedNumber(bars, 1, FAST_FORWARD_MAX);
    // bars is shorter than text only when there is a comma. For "12,200" the bar is 12, and 200 is
    // checked for its range and then dropped; "12," fails because nothing follows the comma.
    if (!bar || (bars.size() < text.size() &&
                 !boundedNumber(text.substr(bars.size() + 1), 0, FAST_FORWARD_MAX))) {
        return false;
    }
    switches.fastForwardBar = *bar;
    return true;
}

bool parseDigitSwitch(std::string_view text, int high, int& field) {
    std::optional<int> value = boundedNumber(text, 0, high);
    // The length test refuses forms boundedNumber would take, such as "+3" or "03". The field is
    // left alone on failure.
    if (!value || text.size() != 1) {
        return false;
    }
    field = *value;
    return true;
}

// Applies one switch; false when it is not one this player applies.
bool applySwitch(const std::string& upper, PlayerSwitches& switches) {
    std::string_view s = upper;
    auto rest = [&](std::size_t n) { return s.substr(n); };
    if (s == "/E") {
        switches.waitKeyAfterPlay = false;
        return true;
    }
    if (s == "/R") {
        switches.sendReset = false;
        return true;
    }
    // Has to come before the hardware table, whose "/GS" prefix would otherwise claim it and leave
    // gsOff unset.
    if (s == "/GSD") {
        switches.gsOff = true;
        return true;
    }
    if (s == "/G") {
        switches.hideScreen = true;
        return true;
    }
    if (s.starts_with("/KT")) {
        std::optional<int> value = boundedNumber(rest(3), -TRANSPOSE_MAX, TRANSPOSE_MAX);
        switches.transpose = value.value_or(switches.transpose);
        return value.has_value();
    }
    if (s.starts_with("/RM")) {
        int mode = 0;
        bool ok = parseDigitSwitch(rest(3), 3, mode);
        // Stored one higher than written: /RM0 gives 1 and /RM3 gives 4. A bad digit keeps the
        // earlier mode.
        switches.reverbMode = ok ? mode + 1 : switches.reverbMode;
        return ok;
    }
    if (s.starts_with("/RL")) {
        return parseDigitSwitch(rest(3), 7, switches.reverbLevel);
    }
    if (s.starts_with("/RT")) {
        return parseDigitSwitch(rest(3), 7, switches.reverbTime);
    }
    // These match by prefix, so "/T:120" ends here as not applied, while "/T10" matches no entry
    // and goes on to the tempo below.
    for (std::string_view hardware : HARDWARE_SWITCHES) {
        if (s.starts_with(hardware)) {
            return false;
        }
    }
    if (s.starts_with("/T")) {
        std::optional<int> value = boundedNumber(rest(2), TEMPO_ADJUST_MIN, TEMPO_ADJUST_MAX);
        switches.tempoAdjust = value.value_or(switches.tempoAdjust);
        return value.has_value();
    }
    if (s.starts_with("/M")) {
        return parseMute(rest(2), switches);
    }
    if (s.starts_with("/#")) {
        return parseChannelMap(rest(2), switches);
    }
    if (s.starts_with("/Z")) {
        return parseFastForward(rest(2), switches);
    }
    if (s.starts_with("/L")) {
        // /L0 is out of range, so it is reported as not applied and the earlier count stays.
        std::optional<int> value = boundedNumber(rest(2), 1, REPEAT_MAX);
        switches.repeatCount = value.value_or(switches.repeatCount);
        return value.has_value();
    }
    return false;
}

} // namespace

// Arguments are taken from left to right, so of two valid /T switches the later one wins, though
// both are listed as applied. The first argument without a slash is the song, and further ones
// join notApplied. songName stays empty when there is none, which runPlayer tests for.
PlayerSwitches parsePlayerSwitches(const std::vector<std::string>& args) {
    PlayerSwitches switches;
    for (const std::string& arg : args) {
        if (arg.empty()) {
            continue;
        }
        if (arg[0] != '/') {
            if (switches.songName.empty()) {
                switches.songName = arg;
            } else {
                switches.notApplied.push_back(arg);
            }
            continue;
        }
        (applySwitch(codepage::upperAscii(arg), switches) ? switches.applied : switches.notApplied)
            .push_back(arg);
    }
    return switches;
}

double tempoFactor(const PlayerSwitches& switches) {
    // tempoAdjust is a percentage: 10 gives 1.1 and -25 gives 0.75. TEMPO_ADJUST_MIN must stay
    // above -100 for the factor to remain positive.
    return 1.0 + switches.tempoAdjust / 100.0;
}

} // namespace orventa::player
