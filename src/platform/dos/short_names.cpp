// 8.3 names and aliases. Which host name keeps its own name and which gets an
// alias depends only on the set of names in the directory, so an unchanged
// directory always yields the same aliases.
#include "platform/dos/short_names.h"

#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace orventa::dos {
namespace {

constexpr std::size_t BASE_MAX = 8;
constexpr std::size_t EXT_MAX = 3;

// Bytes DOS accepts in a name, besides the two-byte characters; a table, as
// every byte of every name on a listing or a path is looked up.
constexpr std::array<bool, 256> NAME_BYTES = [] {
    std::array<bool, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[b] = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                   (b >= 0xA1 && b <= 0xDF);
    }
    for (char c : std::string_view("!#$%&'()-@^_`{}~")) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();

bool isNameByte(unsigned char b) {
    return NAME_BYTES[b];
}

bool isPair(std::string_view s, std::size_t i) {
    return codepage::PRINTER_LEAD_BYTES.contains(s[i]) && i + 1 < s.size() &&
           codepage::isTrailByte(static_cast<unsigned char>(s[i + 1]));
}

// One part of an alias: spaces and dots dropped, bytes DOS does not accept
// as '_', letters upper-cased, at most limit bytes without splitting a pair.
std::string aliasPart(std::string_view s, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        if (isPair(s, i)) {
            if (out.size() + 2 > limit) {
                break;
            }
            out.append(s.substr(i, 2));
            i += 2;
            continue;
        }
        unsigned char b = static_cast<unsigned char>(s[i++]);
        if (b == ' ' || b == '.') {
            continue;
        }
        if (out.size() + 1 > limit) {
            break;
        }
        out.push_back(isNameByte(b) ? codepage::upperAscii(static_cast<char>(b)) : '_');
    }
    return out;
}

// The base and extension an alias is made from: leading dots dropped, split at
// the last dot. Works on host names too, as '.' is never a trail byte.
std::pair<std::string_view, std::string_view> aliasSource(std::string_view name) {
    while (!name.empty() && name.front() == '.') {
        name.remove_prefix(1);
    }
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return {name, {}};
    }
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// The names taken in a directory, and per alias stem the first number not yet
// tried. A stem is what the candidates of one number width are made of: the
// base as cut for that width, the width and the extension. Sources that differ
// only beyond the cut share a stem, so numbers one of them took are never
// tried again by the next. The taken names only grow, so every number below a
// stem's next one stays taken and the search resumes there: each name costs
// about one look-up however many share its stem, and yields the same alias as
// a search from 1. A source's widths below the one its last alias took are
// full for good, so its next name starts at that width.
struct AliasSpace {
    std::unordered_set<std::string_view> used;
    std::unordered_map<std::string, unsigned> nextNumber;
    std::unordered_map<std::string, std::size_t> sourceDigits;
};

// The first free BASE~N.EXT from Shift-JIS base and extension; the caller
// records it as used.
std::string aliasOf(std::string_view sjisBase, std::string_view sjisExt, AliasSpace& space) {
    std::string base = aliasPart(sjisBase, BASE_MAX);
    std::string ext = aliasPart(sjisExt, EXT_MAX);
    if (base.empty()) {
        base.assign(1, '_');
    }
    std::string source = base;
    source.push_back('.');
    source.append(ext);
    std::size_t& digits = space.sourceDigits.try_emplace(std::move(source), 1).first->second;
    unsigned widthStart = 1;
    for (std::size_t d = 1; d < digits; ++d) {
        widthStart *= 10;
    }
    for (;; ++digits, widthStart *= 10) {
        std::string candidate =
            codepage::cutText(base, BASE_MAX - 1 - digits, codepage::PRINTER_LEAD_BYTES,
                              codepage::SplitCharacter::drop);
        std::string stem = candidate;
        stem.push_back('\0');
        stem.push_back(static_cast<char>('0' + digits));
        stem.append(ext);
        unsigned& next = space.nextNumber.try_emplace(std::move(stem), widthStart).first->second;
        candidate.push_back('~');
        const std::size_t numberAt = candidate.size();
        for (; next / 10 < widthStart; ++next) {
            candidate.resize(numberAt);
            candidate.append(std::to_string(next));
            if (!ext.empty()) {
                candidate.push_back('.');
                candidate.append(ext);
            }
            if (space.used.count(candidate) == 0) {
                ++next;
                return candidate;
            }
        }
    }
}

// The length of the well-formed UTF-8 sequence at the start, 0 for none.
std::size_t utf8SequenceLength(std::string_view s) {
    unsigned char b = static_cast<unsigned char>(s[0]);
    std::size_t len = b < 0x80           ? 1
                      : (b >> 5) == 0x6  ? 2
                      : (b >> 4) == 0xE  ? 3
                      : (b >> 3) == 0x1E ? 4
                                         : 0;
    if (len == 0 || len > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return len;
}

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether the whole name is well-formed UTF-8 (no overlong forms, surrogates
// or code points past U+10FFFF, which the converter refuses too).
bool isUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = utf8SequenceLength(s.substr(i));
        if (len == 0) {
            return false;
        }
        auto b0 = static_cast<unsigned char>(s[i]);
        auto b1 = len > 1 ? static_cast<unsigned char>(s[i + 1]) : 0;
        bool bad = (len == 2 && b0 < 0xC2) || (len == 3 && b0 == 0xE0 && b1 < 0xA0) ||
                   (len == 3 && b0 == 0xED && b1 >= 0xA0) ||
                   (len == 4 && b0 == 0xF0 && b1 < 0x90) || (len == 4 && b0 > 0xF4) ||
                   (len == 4 && b0 == 0xF4 && b1 >= 0x90);
        if (bad) {
            return false;
        }
        i += len;
    }
    return true;
}

// The Shift-JIS of what converts: a character with no Shift-JIS form is
// dropped, a byte that is no UTF-8 becomes '_'.
std::string lossySjis(std::string_view host) {
    std::string out;
    for (std::size_t i = 0; i < host.size();) {
        std::size_t len = utf8SequenceLength(host.substr(i));
        if (len == 0) {
            out.push_back('_');
            ++i;
            continue;
        }
        if (auto one = codepage::utf8ToSjis(host.substr(i, len))) {
            out += *one;
        }
        i += len;
    }
    return out;
}

// A pair whose lead byte has no JIS code (the user area 0xF0-0xF9, the IBM
// extensions 0xFA-0xFC) has no glyph on the PC-9801: it would print as one
// empty cell and move the rest of its row. A name keeps only the characters
// the screen can draw.
bool isUndrawablePair(std::string_view s, std::size_t i) {
    return isPair(s, i) && !codepage::JIS_LEAD_BYTES.contains(s[i]);
}

bool drawable(std::string_view sjis) {
    for (std::size_t i = 0; i < sjis.size(); i += isPair(sjis, i) ? 2 : 1) {
        if (isUndrawablePair(sjis, i)) {
            return false;
        }
    }
    return true;
}

std::string withoutUndrawable(std::string_view sjis) {
    std::string out;
    for (std::size_t i = 0; i < sjis.size();) {
        const std::size_t step = isPair(sjis, i) ? 2 : 1;
        if (!isUndrawablePair(sjis, i)) {
            out.append(sjis.substr(i, step));
        }
        i += step;
    }
    return out;
}

// The Shift-JIS of a host name or a part of one, as far as it converts.
SjisName convertedSjis(std::string_view hostName) {
    if (isAscii(hostName)) {
        return {std::string(hostName), true};
    }
    if (auto converted = codepage::utf8ToSjis(hostName)) {
        return {*converted, true};
    }
    // Raw Shift-JIS only for names that cannot be UTF-8: a UTF-8 name with a
    // character that has no Shift-JIS form read as Shift-JIS would be garbled.
    if (!isUtf8(hostName) && codepage::sjisToUtf8(hostName)) {
        return {std::string(hostName), true};
    }
    return {lossySjis(hostName), false};
}

} // namespace

bool isShortName(std::string_view s) {
    if (s.empty() || s.front() == '.') {
        return false;
    }
    std::size_t base = 0;
    std::size_t ext = 0;
    bool dot = false;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t& part = dot ? ext : base;
        if (isPair(s, i)) {
            part += 2;
            i += 2;
            continue;
        }
        unsigned char b = static_cast<unsigned char>(s[i++]);
        if (b == '.') {
            if (dot) {
                return false;
            }
            dot = true;
            continue;
        }
        if (!isNameByte(b)) {
            return false;
        }
        ++part;
    }
    return base >= 1 && base <= BASE_MAX && (dot ? ext >= 1 && ext <= EXT_MAX : true);
}

bool upperAsciiShortName(std::string_view name, std::string& upper) {
    char bytes[BASE_MAX + 1 + EXT_MAX];
    if (name.empty() || name.size() > sizeof bytes || name.front() == '.') {
        return false;
    }
    std::size_t dot = name.size();
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b == '.' && dot == name.size()) {
            dot = i;
        } else if (b >= 0x80 || !isNameByte(b)) {
            return false;
        }
        bytes[i] = codepage::upperAscii(name[i]);
    }
    const std::size_t ext = dot == name.size() ? 0 : name.size() - dot - 1;
    if (dot > BASE_MAX || ext > EXT_MAX || (dot < name.size() && ext == 0)) {
        return false;
    }
    upper.assign(bytes, name.size());
    return true;
}

SjisName sjisFormOfHostName(std::string_view hostName) {
    SjisName form = convertedSjis(hostName);
    if (!drawable(form.sjis)) {
        return {withoutUndrawable(form.sjis), false};
    }
    return form;
}

namespace {

// The host names (by index) that may keep their own 8.3 names, in the order
// that settles a clash: by that name, one already in upper case first, then
// in directory order. Names of a directory are mostly sorted already.
void orderClaimants(std::vector<std::size_t>& claimants, const std::vector<std::string>& own,
                    const std::vector<bool>& exactUpper) {
    auto before = [&](std::size_t a, std::size_t b) {
        int c = own[a].compare(own[b]);
        if (c != 0) {
            return c < 0;
        }
        return exactUpper[a] != exactUpper[b] ? bool(exactUpper[a]) : a < b;
    };
    if (!std::is_sorted(claimants.begin(), claimants.end(), before)) {
        std::sort(claimants.begin(), claimants.end(), before);
    }
}

// The alias of one host name; exactSjis is its Shift-JIS form, empty when it
// has none. An inexact name is split before conversion, so a base that
// converts to nothing does not turn the extension into the base.
std::string aliasFor(std::string_view hostName, std::string_view exactSjis, AliasSpace& space) {
    if (!exactSjis.empty()) {
        auto [base, ext] = aliasSource(exactSjis);
        return aliasOf(base, ext, space);
    }
    auto [base, ext] = aliasSource(hostName);
    return aliasOf(withoutUndrawable(convertedSjis(base).sjis),
                   withoutUndrawable(convertedSjis(ext).sjis), space);
}

} // namespace

std::vector<std::string> assignShortNames(const std::vector<std::string>& hostNames) {
    // Each exact Shift-JIS form, in upper case where it is valid as 8.3;
    // empty for a name that has none.
    std::vector<std::string> own(hostNames.size());
    std::vector<bool> exactUpper(hostNames.size());
    std::vector<std::size_t> claimants;
    claimants.reserve(hostNames.size());
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        // Most names are short ASCII ones: they need no converted copy.
        if (upperAsciiShortName(hostNames[i], own[i])) {
            exactUpper[i] = own[i] == hostNames[i];
            claimants.push_back(i);
            continue;
        }
        SjisName form = sjisFormOfHostName(hostNames[i]);
        if (form.exact && isShortName(form.sjis)) {
            own[i] = upperSjis(form.sjis);
            exactUpper[i] = own[i] == form.sjis;
            claimants.push_back(i);
        } else if (form.exact) {
            own[i] = std::move(form.sjis);
        }
    }
    orderClaimants(claimants, own, exactUpper);
    std::vector<std::string> names(hostNames.size());
    bool aliasesNeeded = claimants.size() < hostNames.size();
    // The first of each run of equal names keeps it (moved: only a name that
    // lost its claim needs its own form again, for the alias).
    const std::string* kept = nullptr;
    for (std::size_t i : claimants) {
        if (kept == nullptr || own[i] != *kept) {
            names[i] = std::move(own[i]);
            kept = &names[i];
        } else {
            aliasesNeeded = true;
        }
    }
    if (!aliasesNeeded) {
        return names;
    }
    // Views of the names vector, which keeps its size from here on.
    AliasSpace space;
    space.used.reserve(names.size());
    for (const std::string& name : names) {
        if (!name.empty()) {
            space.used.insert(name);
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) {
            names[i] = aliasFor(hostNames[i], own[i], space);
            space.used.insert(names[i]);
        }
    }
    return names;
}

std::string fcbName(std::string_view name) {
    std::string out(BASE_MAX + EXT_MAX, ' ');
    if (name == "." || name == "..") {
        out.replace(0, name.size(), name);
        return out;
    }
    std::size_t i = 0;
    auto fill = [&](std::size_t from, std::size_t to) {
        for (std::size_t pos = from; i < name.size() && name[i] != '.';) {
            if (name[i] == '*') {
                for (; pos < to; ++pos) {
                    out[pos] = '?';
                }
                ++i;
                continue;
            }
            std::size_t step = isPair(name, i) ? 2 : 1;
            if (pos + step <= to) {
                for (std::size_t k = 0; k < step; ++k) {
                    out[pos++] = step == 1 ? codepage::upperAscii(name[i]) : name[i + k];
                }
            }
            i += step;
        }
    };
    fill(0, BASE_MAX);
    if (i < name.size() && name[i] == '.') {
        ++i;
        fill(BASE_MAX, BASE_MAX + EXT_MAX);
    }
    return out;
}

bool fcbMatches(std::string_view fcbPattern, std::string_view fcbEntry) {
    for (std::size_t k = 0; k < fcbPattern.size() && k < fcbEntry.size(); ++k) {
        if (fcbPattern[k] != '?' && fcbPattern[k] != fcbEntry[k]) {
            return false;
        }
    }
    return true;
}

} // namespace orventa::dos
