// 8.3 names, aliases and wildcard matching, on name lists alone.
#include "platform/codepage/codepage.h"
#include "platform/dos/short_names.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace orventa::dos {
namespace {

using codepage::sjis;

TEST(ShortNames, ValidNamesAfterUpperCasing) {
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"SONG.MID", true},
        {"song.mid", true},
        {"SONG", true},
        {"A.B", true},
        {"SONGLONG.MID", true},
        {"SONGLONGX.MID", false},
        {"SONG.MIDI", false},
        {"A.B.C", false},
        {".HIDDEN", false},
        {"MY SONG.MID", false},
        {"SONG.", false},
        {"A+B.MID", false},
        {"", false},
        {sjis("曲名.MID"), true},
        {sjis("日本語曲"), true},
        {sjis("日本語曲名"), false},
        {sjis("表.MID"), true},
        {"\x95", false},
        {"\xB6\xB7.MID", true}, // half-width katakana
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isShortName(c.name), c.valid);
        // The one-pass ASCII way agrees wherever it decides.
        std::string upper = "untouched";
        bool ascii = std::all_of(c.name.begin(), c.name.end(),
                                 [](char b) { return static_cast<unsigned char>(b) < 0x80; });
        EXPECT_EQ(upperAsciiShortName(c.name, upper), ascii && c.valid);
        EXPECT_EQ(upper, ascii && c.valid ? upperSjis(c.name) : "untouched");
    }
}

TEST(ShortNames, UpperCasingLeavesTrailBytes) {
    // 0x82 0x61 is a two-byte character whose trail byte is 'a'.
    EXPECT_EQ(upperSjis("song\x82\x61x.mid"), "SONG\x82\x61X.MID");
}

TEST(ShortNames, AliasesOfADirectory) {
    struct Case {
        const char* label;
        std::vector<std::string> hostNames; // in directory order
        std::vector<std::string> dosNames;
    } cases[] = {
        {"exact upper case wins", {"SONG.MID", "Song.mid"}, {"SONG.MID", "SONG~1.MID"}},
        {"else the first in order", {"Song.mid", "song.mid"}, {"SONG.MID", "SONG~1.MID"}},
        {"lower case kept as 8.3", {"readme", "song.mid"}, {"README", "SONG.MID"}},
        {"spaces dropped", {"My Song.mid"}, {"MYSONG~1.MID"}},
        {"several dots", {"a.b.c.txt"}, {"ABC~1.TXT"}},
        {"long name and extension", {"LongFileName.midi"}, {"LONGFI~1.MID"}},
        {"dot file", {".hidden"}, {"HIDDEN~1"}},
        {"bad bytes become _", {"a+b.mid"}, {"A_B~1.MID"}},
        {"alias skips a real name",
         {"MYSONG~1.MID", "My Song.mid"},
         {"MYSONG~1.MID", "MYSONG~2.MID"}},
        {"Japanese that fits", {"曲.mid"}, {sjis("曲.MID")}},
        {"Japanese that does not fit", {"とても長い名前.mid"}, {sjis("とても") + "~1.MID"}},
        {"raw Shift-JIS bytes", {"\x8b\xc8.mid"}, {"\x8b\xc8.MID"}},
        {"no Shift-JIS form", {"\xf0\x9f\x98\x80.mid"}, {"_~1.MID"}},
        {"accent dropped", {"caf\xc3\xa9.mid"}, {"CAF~1.MID"}},
        {"decomposed voiced mark dropped",
         {"\xe3\x81\x8b\xe3\x82\x99.mid"},
         {sjis("か") + "~1.MID"}},
        {"emoji before the name dropped", {"\xf0\x9f\x8e\xb5song.mid"}, {"SONG~1.MID"}},
        {"umlaut and space dropped", {"F\xc3\xbcr Elise.mid"}, {"FRELIS~1.MID"}},
        {"UTF-8 before raw Shift-JIS", {"\xc3\xa9.mid"}, {"_~1.MID"}},
        {"stray byte becomes _",
         {"a\xff"
          "b.mid"},
         {"A_B~1.MID"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(assignShortNames(c.hostNames), c.dosNames);
    }
}

TEST(ShortNames, TenthAliasShortensTheBase) {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) {
        names.push_back("abcdefghij" + std::to_string(i) + ".txt");
    }
    auto dos = assignShortNames(names);
    EXPECT_EQ(dos[0], "ABCDEF~1.TXT");
    EXPECT_EQ(dos[8], "ABCDEF~9.TXT");
    EXPECT_EQ(dos[9], "ABCDE~10.TXT");
    EXPECT_EQ(assignShortNames(names), dos);
}

TEST(ShortNames, WildcardsMatchInFcbForm) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "SONG.MID", true},    {"*.*", "README", true},        {"*.*", ".", true},
        {"*.*", "..", true},          {"*.MID", "SONG.MID", true},    {"*.mid", "SONG.MID", true},
        {"*.MID", "SONG.RCP", false}, {"*.MID", "README", false},     {"*.MID", "..", false},
        {"S*.M?D", "SONG.MID", true}, {"S?.MID", "SONG.MID", false},  {"*", "README", true},
        {"*", "SONG.MID", false},     {"song.mid", "SONG.MID", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
        EXPECT_EQ(fcbMatches(fcbName(c.pattern), fcbName(c.name)), c.matches);
    }
}

} // namespace
} // namespace orventa::dos
