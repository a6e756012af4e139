// 8.3 names, aliases and wildcard matching, on name lists alone.
#include "platform/codepage/codepage.h"
#include "platform/dos/short_names.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace orventa::dos {
namespace {

using codepage::sjis;

// Length limits count Shift-JIS bytes, not characters: four kanji take eight bytes and fit, five
// take ten and do not. The second byte of 表 is 0x5C, the code of a backslash, and must not be
// taken for one. A lead byte with no trail byte is refused, while half-width katakana are single
// bytes and pass.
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
        // The cast matters where char is signed: a byte such as 0x95 would be negative there and
        // pass for ASCII.
        bool ascii = std::all_of(c.name.begin(), c.name.end(),
                                 [](char b) { return static_cast<unsigned char>(b) < 0x80; });
        // False can mean either a bad name or one with bytes beyond ASCII. 曲名.MID is a valid short
        // name and still gives false here, so a caller needs isShortName to tell the two apart.
        EXPECT_EQ(upperAsciiShortName(c.name, upper), ascii && c.valid);
        // The output string is written only on success. After a refusal it must still hold what
        // the caller had in it.
        EXPECT_EQ(upper, ascii && c.valid ? upperSjis(c.name) : "untouched");
    }
}

// Raising each byte on its own would turn the trail byte 0x61 into 0x41 and so make another
// character. The x right after the pair is a letter again and must be raised, which shows that the
// scan steps over exactly two bytes.
TEST(ShortNames, UpperCasingLeavesTrailBytes) {
    // 0x82 0x61 is a two-byte character whose trail byte is 'a'.
    EXPECT_EQ(upperSjis("song\x82\x61x.mid"), "SONG\x82\x61X.MID");
}

// The base loses spaces and its inner dots, is cut to make room for "~1" and keeps at most eight
// bytes in all, while the extension is cut to three: LongFileName.midi gives LONGFI~1.MID. とても is
// three characters but six bytes, so it just fits before "~1". Where no character of the base can
// be kept, "_" stands in for it.
TEST(ShortNames, AliasesOfADirectory) {
    struct Case {
        const char* label;
        // The order counts: when no host name is already the exact upper-case form, the first that
        // turns into it gets the plain name and later ones get aliases.
        std::vector<std::string> hostNames; // in directory order
        // Entry i is the DOS name of host name i.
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
        {"IBM extension with no glyph dropped", {"髙.mid"}, {"_~1.MID"}},
        {"only the drawable characters kept", {"①㈱髙.MID"}, {sjis("①㈱") + "~1.MID"}},
        {"IBM extension in the extension", {"a.﨑"}, {"A~1"}},
        {"user area in raw Shift-JIS",
         {"\xf0\x40"
          "a.mid"},
         {"A~1.MID"}},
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

// The ten names share their first six letters. Numbers 1 to 9 leave room for ABCDEF, but "~10"
// takes three of the eight bytes, so the base drops to ABCDE.
TEST(ShortNames, TenthAliasShortensTheBase) {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) {
        names.push_back("abcdefghij" + std::to_string(i) + ".txt");
    }
    auto dos = assignShortNames(names);
    EXPECT_EQ(dos[0], "ABCDEF~1.TXT");
    EXPECT_EQ(dos[8], "ABCDEF~9.TXT");
    EXPECT_EQ(dos[9], "ABCDE~10.TXT");
    // A second call on the same list must give the same aliases, so no numbering may carry over
    // between calls.
    EXPECT_EQ(assignShortNames(names), dos);
}

// Aliases as the directory listing has handed them out and saved lists and
// cache files hold them: clashes with real names, bases that drop bytes or
// share a cut, numbers past 9 that shorten the base, a two-byte base cut
// whole. The search for a free number resumes per base; it must give these.
TEST(ShortNames, AliasesStayAsTheyWereForCollidingNames) {
    // Pairs of host name and alias, in directory order. Real names are set aside before aliases
    // are given: LongName_03 skips to ~4 because LONGNA~3.MID comes later in the list, and
    // LongName_09 skips to ~11 because of LONGN~10.MID. A clash needs the same extension too, so
    // longname_12 gets LONGNA~2 although LONGNA~2.MID is taken. song~1.mid counts as a real name
    // once raised, which leaves ~2 for song.midi.
    const std::pair<std::string, std::string> expected[] = {
        {"LongName_01.mid", "LONGNA~1.MID"},
        {"LongName_02.mid", "LONGNA~2.MID"},
        {"LongName_03.mid", "LONGNA~4.MID"},
        {"LongName_04.mid", "LONGNA~5.MID"},
        {"LongName_05.mid", "LONGNA~6.MID"},
        {"LongName_06.mid", "LONGNA~7.MID"},
        {"LongName_07.mid", "LONGNA~8.MID"},
        {"LongName_08.mid", "LONGNA~9.MID"},
        {"LongName_09.mid", "LONGN~11.MID"},
        {"LongName_10.mid", "LONGN~12.MID"},
        {"LongName_11.mid", "LONGN~13.MID"},
        {"LONGNA~3.MID", "LONGNA~3.MID"},
        {"LONGN~10.MID", "LONGN~10.MID"},
        {"longnab_x.mid", "LONGN~14.MID"},
        {"LONGNAMEX.MID", "LONGN~15.MID"},
        {"Long.Nam.E.mid", "LONGN~16.MID"},
        {"LONGNA~1", "LONGNA~1"},
        {"longname_12", "LONGNA~2"},
        {"AB CD.TXT", "ABCD~2.TXT"},
        {"ab cd.txt", "ABCD~3.TXT"},
        {"ABCD~1.TXT", "ABCD~1.TXT"},
        {"x0ab cd.txt", "X0ABCD~1.TXT"},
        {"x1ab cd.txt", "X1ABCD~1.TXT"},
        {"x2ab cd.txt", "X2ABCD~1.TXT"},
        {"x3ab cd.txt", "X3ABCD~1.TXT"},
        {"x4ab cd.txt", "X4ABCD~1.TXT"},
        {"x5ab cd.txt", "X5ABCD~1.TXT"},
        {"x6ab cd.txt", "X6ABCD~1.TXT"},
        {"x7ab cd.txt", "X7ABCD~1.TXT"},
        {"x8ab cd.txt", "X8ABCD~1.TXT"},
        {"x9ab cd.txt", "X9ABCD~1.TXT"},
        {"x10ab cd.txt", "X10ABC~1.TXT"},
        {"x11ab cd.txt", "X11ABC~1.TXT"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84.mid",
         "\x82\xc6\x82\xc4\x82\xe0~1.MID"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84\xe5\x90\x8d.mid",
         "\x82\xc6\x82\xc4\x82\xe0~2.MID"},
        {"song.midi", "SONG~2.MID"},
        {"SONG.MIDX", "SONG~3.MID"},
        {"song~1.mid", "SONG~1.MID"},
        {"a bcd.txt", "ABCD~4.TXT"},
        {"abc d.txt", "ABCD~5.TXT"},
        {"a b cd.txt", "ABCD~6.TXT"},
        {"a bc d.txt", "ABCD~7.TXT"},
        {"ab c d.txt", "ABCD~8.TXT"},
        {"a b c d.txt", "ABCD~9.TXT"},
        {" abcd.txt", "ABCD~10.TXT"},
        {"abcd .txt", "ABCD~11.TXT"},
        {"ab  cd.txt", "ABCD~12.TXT"},
        {"a  bcd.txt", "ABCD~13.TXT"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84\xe5\x90\x8d\xe5\x89\x8d"
         "1."
         "mid",
         "\x82\xc6\x82\xc4\x82\xe0~3.MID"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84\xe5\x90\x8d\xe5\x89\x8d"
         "2."
         "mid",
         "\x82\xc6\x82\xc4\x82\xe0~4.MID"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84\xe5\x90\x8d\xe5\x89\x8d"
         "3."
         "mid",
         "\x82\xc6\x82\xc4\x82\xe0~5.MID"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84\xe5\x90\x8d\xe5\x89\x8d"
         "4."
         "mid",
         "\x82\xc6\x82\xc4\x82\xe0~6.MID"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84\xe5\x90\x8d\xe5\x89\x8d"
         "5."
         "mid",
         "\x82\xc6\x82\xc4\x82\xe0~7.MID"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84\xe5\x90\x8d\xe5\x89\x8d"
         "6."
         "mid",
         "\x82\xc6\x82\xc4\x82\xe0~8.MID"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84\xe5\x90\x8d\xe5\x89\x8d"
         "7."
         "mid",
         "\x82\xc6\x82\xc4\x82\xe0~9.MID"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84\xe5\x90\x8d\xe5\x89\x8d"
         "8."
         "mid",
         "\x82\xc6\x82\xc4~10.MID"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84\xe5\x90\x8d\xe5\x89\x8d"
         "9."
         "mid",
         "\x82\xc6\x82\xc4~11.MID"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84\xe5\x90\x8d\xe5\x89\x8d"
         "10."
         "mid",
         "\x82\xc6\x82\xc4~12.MID"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84\xe5\x90\x8d\xe5\x89\x8d"
         "11."
         "mid",
         "\x82\xc6\x82\xc4~13.MID"},
        {"\xe3\x81\xa8\xe3\x81\xa6\xe3\x82\x82\xe9\x95\xb7\xe3\x81\x84\xe5\x90\x8d\xe5\x89\x8d"
         "12."
         "mid",
         "\x82\xc6\x82\xc4~14.MID"},
    };
    // The host names go in as one list, since each alias depends on the others. Moving, adding or
    // removing a pair above can change the numbers of the rest.
    std::vector<std::string> hostNames;
    for (const auto& [host, dos] : expected) {
        hostNames.push_back(host);
    }
    // For the Japanese names the base is six bytes up to ~9. "~10" leaves five bytes, and a cut
    // there would split a character, so two whole characters, four bytes, remain. The x0 to x9
    // names differ within the cut base, so each starts at ~1, and so do x10 and x11, whose bases
    // are cut to X10ABC and X11ABC.
    const std::vector<std::string> dosNames = assignShortNames(hostNames);
    // Comparing pair by pair names the host name that went wrong, where comparing the whole lists
    // would print them all.
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        SCOPED_TRACE(hostNames[i]);
        EXPECT_EQ(dosNames[i], expected[i].second);
    }
}

// Pattern and name are compared as a base field and an extension field padded with blanks, and a
// wildcard also matches a blank. So "*.*" takes README, which has no extension, while "*" alone
// asks for a blank extension and refuses SONG.MID. "S?.MID" fails on SONG.MID because its third
// place is blank and the name has an N there. Case in the pattern does not matter.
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
        // Both sides go through fcbName first, as fcbMatches works on that form and not on plain
        // strings.
        EXPECT_EQ(fcbMatches(fcbName(c.pattern), fcbName(c.name)), c.matches);
    }
}

} // namespace
} // namespace orventa::dos
