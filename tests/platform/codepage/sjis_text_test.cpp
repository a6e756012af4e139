/*
 * Pins down how Shift-JIS text is cut, searched, upper-cased and split into path parts without
 * taking half of a two-byte character for a character of its own. The risk lies in trail bytes,
 * which can have the value of a backslash, a pipe or a letter. Each test runs a table of inputs
 * through the functions, with the byte set that decides what counts as a lead byte passed in where
 * callers differ.
 */
#include "platform/codepage/sjis_text.h"

#include <gtest/gtest.h>

namespace orventa::codepage {
namespace {

// "ソ" and "表" end in 0x5C, "ポ" in 0x7C: trail bytes that are no backslash
// and no pipe.
#define SO "\x83\x5c"
// These are macros so that they join with the literals around them. Keeping the pieces apart also
// ends the hex escape: in "abc" SO "d" the d stays a letter, while "\x5cd" would be read as one
// longer escape.
#define HYOU "\x95\x5c"
#define PO "\x83\x7c"

// Each reader's set differs from the printers' on purpose at its edges.
TEST(LeadByteSets, EachReaderKeepsItsOwnEdges) {
    // The rows sit on both sides of each edge. 0x80 leads only for the title cut, 0xEF for all but
    // the line editor, and 0xF0 to 0xFC only for the printers and the title cut. Merging the sets
    // would change where some reader cuts its text.
    struct Case {
        unsigned char byte;
        bool printer, titleCut, lineEditor, jis;
    } cases[] = {
        {0x7F, false, false, false, false}, {0x80, false, true, false, false},
        {0x81, true, true, true, true},     {0x9F, true, true, true, true},
        {0xA0, false, false, false, false}, {0xDF, false, false, false, false},
        {0xE0, true, true, true, true},     {0xEE, true, true, true, true},
        {0xEF, true, true, false, true},    {0xF0, true, true, false, false},
        {0xFC, true, true, false, false},   {0xFD, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.byte));
        EXPECT_EQ(PRINTER_LEAD_BYTES.contains(c.byte), c.printer);
        EXPECT_EQ(TITLE_CUT_LEAD_BYTES.contains(c.byte), c.titleCut);
        EXPECT_EQ(LINE_EDITOR_LEAD_BYTES.contains(c.byte), c.lineEditor);
        EXPECT_EQ(JIS_LEAD_BYTES.contains(c.byte), c.jis);
    }
}

TEST(CutText, NeverEndsInsideATwoByteCharacter) {
    using enum SplitCharacter;
    // The three modes differ in what becomes of a lead byte left without its partner. blank puts a
    // space there and drop removes it, wherever the text ends. dropAtLimit removes it only as the
    // last byte the limit allows: "abcd\x88" with limit 5 loses it, "ab\x88" with limit 8 keeps
    // it.
    struct Case {
        const char* label;
        // A std::string and not a char pointer, because one case has a NUL inside the text and
        // needs its length kept.
        std::string text;
        std::size_t maxBytes;
        LeadByteSet leads;
        SplitCharacter split;
        std::string cut;
    } cases[] = {
        {"short text unchanged", "ab" SO, 8, PRINTER_LEAD_BYTES, blank, "ab" SO},
        {"character ending at the limit kept", "abc" SO "d", 5, PRINTER_LEAD_BYTES, blank,
         "abc" SO},
        {"one-byte characters cut at the limit", "abcdef", 4, PRINTER_LEAD_BYTES, drop, "abcd"},
        {"lead byte at the limit blanked", "abcd" SO, 5, PRINTER_LEAD_BYTES, blank, "abcd "},
        {"lead byte at the limit dropped", "abcd" SO, 5, PRINTER_LEAD_BYTES, drop, "abcd"},
        {"lead byte at the limit dropped, help", "abcd" SO, 5, PRINTER_LEAD_BYTES, dropAtLimit,
         "abcd"},
        {"lone lead byte at the end blanked", "ab\x88", 8, PRINTER_LEAD_BYTES, blank, "ab "},
        {"lone lead byte at the end dropped", "ab\x88", 8, PRINTER_LEAD_BYTES, drop, "ab"},
        {"lone lead byte at the end kept below the limit", "ab\x88", 8, PRINTER_LEAD_BYTES,
         dropAtLimit, "ab\x88"},
        {"lone lead byte on the limit's last byte dropped", "abcd\x88", 5, PRINTER_LEAD_BYTES,
         dropAtLimit, "abcd"},
        {"trail byte never starts a character", SO SO "x", 3, PRINTER_LEAD_BYTES, blank, SO " "},
        {"0x80 leads for the title cut", "ab\x80", 8, TITLE_CUT_LEAD_BYTES, blank, "ab "},
        {"0x80 is one byte for the printers", "ab\x80", 8, PRINTER_LEAD_BYTES, blank, "ab\x80"},
        {"half-width katakana are one byte", "\xb1\xb2\xb3", 2, TITLE_CUT_LEAD_BYTES, blank,
         "\xb1\xb2"},
        {"a NUL is a byte like any other", std::string("a\0\x88", 3), 8, PRINTER_LEAD_BYTES, drop,
         std::string("a\0", 2)},
        {"empty text", "", 8, PRINTER_LEAD_BYTES, blank, ""},
        {"zero limit", "abc", 0, PRINTER_LEAD_BYTES, blank, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(cutText(c.text, c.maxBytes, c.leads, c.split), c.cut);
    }
}

TEST(CutField, CutsInPlaceAndEndsAtTheCut) {
    // The limit is 5 but the array has 6 bytes, so the cut has room for a NUL at index 5, where it
    // replaces the z. The next field is as long as its limit and gets none.
    char title[6] = {'a', 'b', 'c', 'd', '\x82', 'z'}; // no NUL: the field's size ends it
    cutField(title, 5, TITLE_CUT_LEAD_BYTES, SplitCharacter::blank);
    EXPECT_EQ(std::string(title, 6), std::string("abcd \0", 6));

    char full[4] = {'a', 'b', 'c', '\x82'};
    cutField(full, 4, PRINTER_LEAD_BYTES, SplitCharacter::blank);
    EXPECT_EQ(std::string(full, 4), "abc ") << "no room for a NUL, none written";

    char name[8] = "AB\x88\0XY";
    cutField(name, 8, PRINTER_LEAD_BYTES, SplitCharacter::blank);
    EXPECT_EQ(std::string(name, 7), std::string("AB \0XY", 7)) << "bytes after the NUL stay";
}

TEST(FindByte, StepsOverTwoByteCharacters) {
    // With two characters ahead of it, the real backslash in the second case is at 4. A plain byte
    // search would report 1 as the first and 6 as the last, both trail bytes. In the pipe case it
    // would stop at 6 instead of 8.
    struct Case {
        const char* label;
        std::string text;
        const char* anyOf;
        std::size_t first, last;
    } cases[] = {
        {"plain backslashes", "A:\\B\\C", "\\", 2, 4},
        {"0x5C trail bytes are no backslash", SO HYOU "\\" SO, "\\", 4, 4},
        {"0x7C trail bytes are no pipe", "ECHO " PO " | MORE " PO, "|", 8, 8},
        {"only trail bytes", SO PO, "\\|", std::string::npos, std::string::npos},
        {"a lone lead byte at the end is itself", "a\x83", "\x83", 1, 1},
        {"several bytes at once", "a/b\\c", "\\/", 1, 3},
        {"none", "abc", "\\", std::string::npos, std::string::npos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(findByte(c.text, c.anyOf), c.first);
        EXPECT_EQ(findLastByte(c.text, c.anyOf), c.last);
    }
    // The start offset must be the first byte of a character: begun on a trail byte, the walk
    // could pair bytes wrongly from there on.
    EXPECT_EQ(findByte("a|b|c", "|", 2), 3u) << "searching on from a character start";
}

// Only a-z fold; upperAscii folds every byte, upperSjis keeps a two-byte
// character whole ("\x82\x61" is a full-width letter whose trail byte is 'a').
TEST(UpperCase, OneByteFoldsAndTwoByteCharactersStayWhole) {
    // The backquote and the brace are the neighbours of a and z, and 0xE1 is 'a' with the top bit
    // set, so a range off by one or a fold that ignores that bit shows up.
    struct Case {
        char byte;
        char upper;
    } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'`', '`'},       {'{', '{'},
                 {'A', 'A'}, {'@', '@'}, {'\xE1', '\xE1'}, {'\x81', '\x81'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(static_cast<unsigned char>(c.byte)));
        EXPECT_EQ(upperAscii(c.byte), c.upper);
    }
    EXPECT_EQ(upperAscii("song\x82\x61.mid"), "SONG\x82\x41.MID");
    EXPECT_EQ(upperSjis("song\x82\x61.mid"), "SONG\x82\x61.MID");
}

TEST(SplitPath, PartsLikeFnsplit) {
    // The drive keeps its colon, the directory its slashes at both ends and the extension its dot,
    // so the four parts put together give the path back. A dot in a directory name starts no
    // extension, and "." and ".." count as names without one.
    struct Case {
        std::string path, drive, dir, name, ext;
    } cases[] = {
        {"A:\\MUSIC\\SONG.MID", "A:", "\\MUSIC\\", "SONG", ".MID"},
        {"SONG", "", "", "SONG", ""},
        {"A:SONG.MID", "A:", "", "SONG", ".MID"},
        {"A:\\", "A:", "\\", "", ""},
        {"\\DIR.X\\FILE", "", "\\DIR.X\\", "FILE", ""},
        {"A:/MUSIC/SONG.MID", "A:", "/MUSIC/", "SONG", ".MID"},
        {"A:\\" HYOU "\\" SO ".MID", "A:", "\\" HYOU "\\", SO, ".MID"},
        {"A:\\" SO HYOU, "A:", "\\", SO HYOU, ""},
        {"A:\\DIR\\..", "A:", "\\DIR\\", "..", ""},
        {"A:\\DIR\\.", "A:", "\\DIR\\", ".", ""},
        {"A:\\X.", "A:", "\\", "X", "."},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const PathParts p = splitPath(c.path);
        EXPECT_EQ(p.drive, c.drive);
        EXPECT_EQ(p.dir, c.dir);
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.ext, c.ext);
        EXPECT_EQ(fileNameOf(c.path), c.name + c.ext);
    }
}

// A backslash is added unless the last character really is one. This holds for "A:" and "" too, so
// an empty directory gives a path from the root, "\SONG.MID", and not a bare file name.
TEST(JoinPath, DirectoriesJoinWithOneBackslash) {
    struct Case {
        const char* dir;
        const char* withSlash;
    } cases[] = {
        {"A:\\", "A:\\"},
        {"A:\\MUSIC", "A:\\MUSIC\\"},
        {"A:\\" SO, "A:\\" SO "\\"}, // the trail byte of "ソ" is no backslash
        {"A:\\" SO "\\", "A:\\" SO "\\"},
        {"A:", "A:\\"},
        {"", "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(withBackslash(c.dir), c.withSlash);
        EXPECT_EQ(joinPath(c.dir, "SONG.MID"), std::string(c.withSlash) + "SONG.MID");
    }
}

#undef SO
#undef HYOU
#undef PO

} // namespace
} // namespace orventa::codepage
