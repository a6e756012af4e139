// Shift-JIS byte text: the cut, the scan and the path helpers.
#include "platform/codepage/sjis_text.h"

#include <algorithm>
#include <cstring>

namespace orventa::codepage {

namespace {

// The byte after a character that starts at i; a lead byte ending the text
// stands alone.
std::size_t nextCharacter(std::string_view text, std::size_t i) {
    // The second byte is skipped without checking that it is a valid trail byte. Each step moves
    // at least one byte, so a scan ends.
    return PRINTER_LEAD_BYTES.contains(text[i]) && i + 1 < text.size() ? i + 2 : i + 1;
}

} // namespace

std::string cutText(std::string_view text, std::size_t maxBytes, LeadByteSet leads,
                    SplitCharacter split) {
    std::size_t i = 0;
    while (i < text.size() && i < maxBytes) {
        if (!leads.contains(text[i])) {
            ++i;
            continue;
        }
        // With maxBytes 8, a lead byte at offset 7 gives 9 > 8, so its pair would cross the limit.
        const bool atLimit = i + 2 > maxBytes;
        const bool atTextEnd = i + 2 > text.size();
        if (atLimit || atTextEnd) {
            switch (split) {
            case SplitCharacter::blank:
                // The blank takes the lead byte's place, so the result is i + 1 bytes and still
                // fits maxBytes.
                return std::string(text.substr(0, i)) + ' ';
            case SplitCharacter::drop:
                return std::string(text.substr(0, i));
            case SplitCharacter::dropAtLimit:
                return std::string(text.substr(0, atLimit ? i : text.size()));
            }
        }
        i += 2;
    }
    return std::string(text.substr(0, i));
}

void cutField(char* field, std::size_t fieldBytes, std::size_t maxBytes, LeadByteSet leads,
              SplitCharacter split) {
    // strnlen keeps the read inside a field that has no NUL. The cut is never longer than the text
    // it came from, so copying it back fits.
    const std::string cut =
        cutText(std::string_view(field, strnlen(field, fieldBytes)), maxBytes, leads, split);
    std::copy(cut.begin(), cut.end(), field);
    // A cut that fills the whole field leaves no NUL, so readers must bound it by fieldBytes.
    if (cut.size() < fieldBytes) {
        field[cut.size()] = '\0';
    }
}

std::size_t findByte(std::string_view text, std::string_view anyOf, std::size_t from) {
    for (std::size_t i = from; i < text.size(); i = nextCharacter(text, i)) {
        if (anyOf.find(text[i]) != std::string_view::npos) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::size_t findLastByte(std::string_view text, std::string_view anyOf) {
    std::size_t last = std::string_view::npos;
    // The scan runs forward from the start because, seen from the end, a trail byte 0x5C looks
    // like a backslash.
    for (std::size_t i = findByte(text, anyOf); i != std::string_view::npos;
         i = findByte(text, anyOf, i + 1)) {
        last = i;
    }
    return last;
}

PathParts splitPath(std::string_view dosPath) {
    PathParts parts;
    if (dosPath.size() >= 2 && dosPath[1] == ':') {
        parts.drive = dosPath.substr(0, 2);
        dosPath.remove_prefix(2);
    }
    const std::size_t separator = findLastByte(dosPath, PATH_SEPARATORS);
    const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    parts.dir = dosPath.substr(0, nameStart);
    const std::string_view file = dosPath.substr(nameStart);
    // A plain rfind is enough here: '.' is 0x2E, below the lowest trail byte 0x40.
    const std::size_t dot = file.rfind('.');
    // "A.B.C" splits into "A.B" and ".C", and ".MID" has an empty name.
    if (file == "." || file == ".." || dot == std::string_view::npos) {
        parts.name = file;
    } else {
        parts.name = file.substr(0, dot);
        parts.ext = file.substr(dot);
    }
    return parts;
}

std::string_view fileNameOf(std::string_view dosPath) {
    const PathParts parts = splitPath(dosPath);
    // Name and extension are adjacent at the end of the path, so their lengths give the start. The
    // result views the caller's bytes.
    return dosPath.substr(dosPath.size() - parts.name.size() - parts.ext.size());
}

std::string upperSjis(std::string_view sjis) {
    std::string out(sjis);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The pair 0x83 0x61 must stay whole: raising its second byte to 0x41 would make another
        // character.
        if (PRINTER_LEAD_BYTES.contains(out[i]) && i + 1 < out.size() &&
            isTrailByte(static_cast<unsigned char>(out[i + 1]))) {
            ++i;
        } else {
            out[i] = upperAscii(out[i]);
        }
    }
    return out;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = upperAscii(c);
    }
    return out;
}

bool endsInBackslash(std::string_view dosDir) {
    const std::size_t backslash = findLastByte(dosDir, "\\");
    // For "A:\" followed by 0x95 0x5C, the last backslash is at 2 and 3 is not the size 5, so the
    // answer is false.
    return backslash != std::string_view::npos && backslash + 1 == dosDir.size();
}

std::string withBackslash(std::string_view dosDir) {
    std::string joined(dosDir);
    // An empty directory becomes "\", which names the root, not the current directory.
    if (!endsInBackslash(dosDir)) {
        joined.push_back('\\');
    }
    return joined;
}

std::string joinPath(std::string_view dosDir, std::string_view name) {
    return withBackslash(dosDir).append(name);
}

} // namespace orventa::codepage
