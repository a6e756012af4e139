// Shift-JIS byte text as the system reads it, never converted: which bytes
// lead a two-byte character for each reader, the one cut that never splits
// a character at its limit, the scan that steps over two-byte characters,
// and DOS path text. All offsets and lengths are in bytes; a two-byte character is a
// lead byte and the byte after it, whatever that byte is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orventa::codepage {

// Lead bytes as two ranges.
struct LeadByteSet {
    unsigned char lowFirst;
    unsigned char lowLast;
    unsigned char highFirst;
    unsigned char highLast;

    constexpr bool contains(unsigned char b) const {
        return (b >= lowFirst && b <= lowLast) || (b >= highFirst && b <= highLast);
    }
    constexpr bool contains(char c) const { return contains(static_cast<unsigned char>(c)); }
};

// The readers of two-byte text do not agree on the lead bytes. Each keeps its
// own set on purpose: what the screens show and the files hold depends on it.

// The text printers' set. DOS names and paths, the scan and the path helpers
// below, and the readers of the cache, session and help files use it too.
inline constexpr LeadByteSet PRINTER_LEAD_BYTES{0x81, 0x9F, 0xE0, 0xFC};

// The title cut's and the path column's: 0x80 leads as well, unlike for the
// printers, so a byte 0x80 ending a title or a shown path becomes a blank.
inline constexpr LeadByteSet TITLE_CUT_LEAD_BYTES{0x80, 0x9F, 0xE0, 0xFC};

// The line editor's stops at 0xEE, narrower than the printers' on purpose: a
// typed byte 0xEF-0xFC is taken as a character of its own, not with the next.
inline constexpr LeadByteSet LINE_EDITOR_LEAD_BYTES{0x81, 0x9F, 0xE0, 0xEE};

// The leads the conversion to JIS X 0208 accepts; beyond 0xEF a pair has no
// JIS code and prints as two empty cells.
inline constexpr LeadByteSet JIS_LEAD_BYTES{0x81, 0x9F, 0xE0, 0xEF};

// A trail byte the conversion to JIS X 0208 accepts, and that a pair in a DOS
// name must have.
constexpr bool isTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// What a cut does with a two-byte character it would split: one whose lead
// byte is the last byte within the limit, or the last byte of the text.
enum class SplitCharacter {
    // Its lead byte becomes a blank, which ends the text.
    blank,
    // It is left out.
    drop,
    // It is left out at the limit; a lone lead byte ending a shorter text
    // stays, as it counts as two bytes that fit.
    dropAtLimit,
};

// The text cut to at most maxBytes without splitting a two-byte character.
// Every byte counts, NUL included: a fixed field is cut as the view of its
// bytes before the NUL.
std::string cutText(std::string_view text, std::size_t maxBytes, LeadByteSet leads,
                    SplitCharacter split);

// cutText on a NUL-terminated field in place: the field ends at the cut (a
// NUL after it when there is room); the bytes after that stay.
void cutField(char* field, std::size_t fieldBytes, std::size_t maxBytes, LeadByteSet leads,
              SplitCharacter split);
template <std::size_t N>
void cutField(char (&field)[N], std::size_t maxBytes, LeadByteSet leads, SplitCharacter split) {
    cutField(field, N, maxBytes, leads, split);
}

// The scan, with the printers' lead bytes: the offset of the first byte at
// or after from that is one of anyOf and stands for itself, not as the trail
// byte of a two-byte character (0x5C is then no backslash, 0x7C no pipe);
// npos when there is none. from must be where a character starts.
std::size_t findByte(std::string_view text, std::string_view anyOf, std::size_t from = 0);
// The last such byte of the text; npos when there is none.
std::size_t findLastByte(std::string_view text, std::string_view anyOf);

// An ASCII letter a-z as its capital, any other byte as it is: the one
// folding of a byte that every upper-casing shares. Where a two-byte
// character must stay whole, the caller steps over it (as upperSjis does).
constexpr char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Every byte of the text through upperAscii, the trail byte of a two-byte
// character too.
std::string upperAscii(std::string_view text);

// The text with its ASCII letters upper-cased, as DOS compares names and
// batch words; a printer lead byte and the trail byte after it stay as they
// are.
std::string upperSjis(std::string_view sjis);

// DOS path separators.
inline constexpr std::string_view PATH_SEPARATORS = "\\/";

// A DOS path split like fnsplit: "A:", "\MUSIC\", "SONG", ".MID". Each part is
// empty when absent; the directory runs through the last separator, the
// extension from the last dot of the file name and keeps it; "." and ".."
// are names. The parts are views of the path.
struct PathParts {
    std::string_view drive;
    std::string_view dir;
    std::string_view name;
    std::string_view ext;
};
PathParts splitPath(std::string_view dosPath);

// The path's last component, base name and extension together.
std::string_view fileNameOf(std::string_view dosPath);

// Directory text as DOS paths are joined: whether its last character is a
// backslash (a trail byte 0x5C is none), the directory with a backslash
// appended unless it ends in one, and a name appended to that.
bool endsInBackslash(std::string_view dosDir);
std::string withBackslash(std::string_view dosDir);
std::string joinPath(std::string_view dosDir, std::string_view name);

} // namespace orventa::codepage
