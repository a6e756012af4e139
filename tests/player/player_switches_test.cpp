// The player's switch parser as a table: what each switch sets, and which
// are accepted without being applied.
#include "player/player_switches.h"

#include <functional>
#include <gtest/gtest.h>

namespace orventa::player {
namespace {

// Feeds the parser one switch at a time and checks three things: the song name, the lists of
// applied and refused switches, and the settings that result. A table of cases drives the first
// test, where each row's predicate looks at the parsed settings, and a refused switch must leave
// the settings as they are by default. The second test covers what the table cannot show, which is
// how several arguments in one call share out between song, settings and refused list.
struct SwitchCase {
    const char* arg;
    bool applied;
    std::function<bool(const PlayerSwitches&)> check;
};

TEST(PlayerSwitches, EachSwitchIsAppliedOrListed) {
    const PlayerSwitches defaults;
    // The values are written out instead of compared with a default object, so this also pins the
    // defaults themselves. The channel map is the exception and is compared with the one in
    // defaults.
    auto unchanged = [&](const PlayerSwitches& s) {
        return s.transpose == 0 && s.tempoAdjust == 0 && s.mutedChannels == 0 &&
               s.channelMap == defaults.channelMap && s.fastForwardBar == 0 && s.repeatCount == 1 &&
               s.waitKeyAfterPlay && s.sendReset && !s.gsOff && s.reverbMode == 0 &&
               s.reverbLevel == -1 && s.reverbTime == -1 && !s.hideScreen;
    };
    // The upper and lower bounds show up as pairs: /KT12 is taken and /KT15 refused, /RM3 is taken
    // and /RM4 refused. Channels are written 1-9 and A-G for 10-16, so /MAG sets bits 9 and 15,
    // 0x0200 + 0x8000 = 0x8200.
    const SwitchCase cases[] = {
        {"/E", true, [](auto& s) { return !s.waitKeyAfterPlay; }},
        {"/e", true, [](auto& s) { return !s.waitKeyAfterPlay; }},
        {"/KT12", true, [](auto& s) { return s.transpose == 12; }},
        {"/KT-3", true, [](auto& s) { return s.transpose == -3; }},
        {"/KT15", false, unchanged},
        {"/KTx", false, unchanged},
        {"/T-20", true, [](auto& s) { return s.tempoAdjust == -20; }},
        {"/T100", true, [](auto& s) { return s.tempoAdjust == 100; }},
        {"/T-95", false, unchanged},
        {"/T:GS.DEF", false, unchanged},
        {"/TB48", false, unchanged},
        {"/TC", false, unchanged},
        {"/TD", false, unchanged},
        {"/M1", true, [](auto& s) { return s.mutedChannels == 0x0001; }},
        {"/MAG", true, [](auto& s) { return s.mutedChannels == 0x8200; }},
        {"/M123456789ABCDEFG", true, [](auto& s) { return s.mutedChannels == 0xFFFF; }},
        {"/MX", false, unchanged},
        {"/MT", false, unchanged},
        {"/MM0", false, unchanged},
        {"/MV2", false, unchanged},
        {"/#21", true,
         [](auto& s) {
             // The place in the switch is the song's channel and the digit is where it goes,
             // counted from 1: "21" sends 0 to 1 and 1 to 0, and channels past the end of the text
             // keep their own number.
             return s.channelMap[0] == 1 && s.channelMap[1] == 0 && s.channelMap[2] == 2;
         }},
        {"/#0", true, [](auto& s) { return s.channelMap[0] == NOT_PLAYED; }},
        {"/#123456789abcdefg", true, [&](auto& s) { return s.channelMap == defaults.channelMap; }},
        {"/#H", false, unchanged},
        {"/#123456789ABCDEFG1", false, unchanged},
        {"/Z12", true, [](auto& s) { return s.fastForwardBar == 12; }},
        {"/Z12,80", true, [](auto& s) { return s.fastForwardBar == 12; }},
        {"/Z0", false, unchanged},
        {"/Z12,", false, unchanged},
        {"/L3", true, [](auto& s) { return s.repeatCount == 3; }},
        {"/L0", false, unchanged},
        {"/LA", false, unchanged},
        {"/R", true, [](auto& s) { return !s.sendReset; }},
        {"/GSD", true, [](auto& s) { return s.gsOff; }},
        {"/GS", false, unchanged},
        {"/G", true, [](auto& s) { return s.hideScreen; }},
        {"/RM0", true, [](auto& s) { return s.reverbMode == 1; }},
        {"/RM3", true, [](auto& s) { return s.reverbMode == 4; }},
        {"/RM4", false, unchanged},
        {"/RL7", true, [](auto& s) { return s.reverbLevel == 7; }},
        {"/RT0", true, [](auto& s) { return s.reverbTime == 0; }},
        {"/RT77", false, unchanged},
        {"/I31", false, unchanged},
        {"/CMD", false, unchanged},
        {"/FS:C8", false, unchanged},
        {"/BAR76", false, unchanged},
        {"/DR:GS.DRM      ", false, unchanged},
        {"/P:", false, unchanged},
        {"/W:SONG.WRD", false, unchanged},
        {"/SC2", false, unchanged},
        {"/what", false, unchanged},
        {"/", false, unchanged},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.arg);
        PlayerSwitches switches = parsePlayerSwitches({c.arg, "SONG.MID"});
        EXPECT_EQ(switches.songName, "SONG.MID");
        // The two lists together put the switch in exactly one of them, spelled as it was given.
        // For /#123456789abcdefg this is what proves it was taken, since its map equals the
        // default.
        EXPECT_EQ(switches.applied,
                  c.applied ? std::vector<std::string>{c.arg} : std::vector<std::string>{});
        EXPECT_EQ(switches.notApplied,
                  c.applied ? std::vector<std::string>{} : std::vector<std::string>{c.arg});
        EXPECT_TRUE(c.check(switches));
    }
}

TEST(PlayerSwitches, TheFirstPlainArgumentIsTheSong) {
    PlayerSwitches switches = parsePlayerSwitches({"/E", "ONE.MID", "/KT2", "TWO.MID"});
    // A switch after the song still counts, and a second plain argument does not replace the first
    // name but is listed as not applied.
    EXPECT_EQ(switches.songName, "ONE.MID");
    EXPECT_EQ(switches.transpose, 2);
    EXPECT_EQ(switches.notApplied, (std::vector<std::string>{"TWO.MID"}));
    EXPECT_TRUE(parsePlayerSwitches({"/E"}).songName.empty());
}

} // namespace
} // namespace orventa::player
