// Where the drive table comes from: ORVENTA_DRIVES, else a drives file of one
// drive a line ("A removable = /media/floppy"), in which a path may hold the
// ';' and ',' that the variable's syntax reserves.
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orventa::dos {
namespace {

// Settles the drive table from the first source that is set. A non-empty variable wins and no file
// is then looked at; otherwise the named or default file is read whole and parsed line by line.
// The line parser gives only a bare reason for a refusal, and its caller adds the file name and
// line number. One bad line refuses the whole file, so a caller gets a complete table or none.
constexpr std::string_view BLANKS = " \t\r";

std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

std::optional<DriveMount> parseDrivesLine(std::string_view line, std::string& reason) {
    // Split at the first '=', so the path may hold more of them: "A = /mnt/x=y" gives the root
    // "/mnt/x=y".
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        reason = "expected LETTER [removable] = PATH";
        return std::nullopt;
    }
    std::string_view head = trimmed(line.substr(0, equals));
    std::string_view root = trimmed(line.substr(equals + 1));
    char c = head.empty() ? '\0' : codepage::upperAscii(head[0]);
    // An empty head arrives as '\0' and fails the range test. The second test wants a blank after
    // the letter, so "a removable" passes and "AB" does not; past this point head has at least one
    // character, which substr(1) below relies on.
    if (c < 'A' || c > 'Z' || (head.size() > 1 && BLANKS.find(head[1]) == std::string::npos)) {
        reason = "expected a drive letter A-Z before '='";
        return std::nullopt;
    }
    DriveMount mount;
    mount.letter = c;
    std::string_view option = trimmed(head.substr(1));
    if (!option.empty() && option != "removable") {
        reason = "unknown word \"" + std::string(option) + "\" (only \"removable\")";
        return std::nullopt;
    }
    mount.removable = !option.empty();
    if (root.empty() || root.front() != '/') {
        reason = "the directory must be an absolute host path";
        return std::nullopt;
    }
    mount.hostRoot = std::string(root);
    return mount;
}

// The user's drives file: $XDG_CONFIG_HOME/orventa/drives, by default under
// ~/.config; empty when neither variable names a place.
std::string userDrivesFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative value is passed over as if unset, and HOME is tried next.
    if (config != nullptr && config[0] == '/') {
        return std::string(config) + "/orventa/drives";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.config/orventa/drives";
    }
    return {};
}

// A variable set to nothing counts as not set, so an empty ORVENTA_DRIVES still lets the file be
// used.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

} // namespace

std::optional<std::vector<DriveMount>>
parseDrivesFile(std::string_view text, std::string_view fileName, std::string& errorText) {
    std::vector<DriveMount> mounts;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The file is opened in binary mode, so lines ending in CR LF still carry the '\r', which
        // goes here with the blanks.
        std::string_view content = trimmed(line);
        // '#' starts a comment only at the head of a line; later on it belongs to the path.
        // Skipped lines still count towards the reported number.
        if (content.empty() || content.front() == '#') {
            continue;
        }
        std::string reason;
        std::optional<DriveMount> mount = parseDrivesLine(content, reason);
        if (mount && std::any_of(mounts.begin(), mounts.end(),
                                 [&](const DriveMount& m) { return m.letter == mount->letter; })) {
            reason = std::string("drive ") + mount->letter + ": is given twice";
            // Emptying the mount sends a duplicate through the same error exit as a malformed
            // line, giving for example "drives:3: drive A: is given twice". The reason must be
            // built first, as it reads the letter.
            mount.reset();
        }
        if (!mount) {
            errorText = std::string(fileName) + ":" + std::to_string(number) + ": " + reason;
            return std::nullopt;
        }
        mounts.push_back(std::move(*mount));
    }
    if (mounts.empty()) {
        errorText = std::string(fileName) + ": no drives given";
        return std::nullopt;
    }
    // Letters are unique by now, so the result does not depend on the order of the lines.
    std::sort(mounts.begin(), mounts.end(),
              [](const DriveMount& a, const DriveMount& b) { return a.letter < b.letter; });
    return mounts;
}

// Writes the line form that parseDrivesFile reads. An empty list gives an empty text, which that
// parser refuses.
std::string drivesFileText(const std::vector<DriveMount>& mounts) {
    std::string text;
    for (const DriveMount& m : mounts) {
        text += std::string(1, m.letter) + (m.removable ? " removable" : "") + " = " + m.hostRoot +
                "\n";
    }
    return text;
}

std::optional<DriveTable> configuredDriveTable(std::string& errorText) {
    DriveTable table;
    if (isSet("ORVENTA_DRIVES")) {
        table.origin = "ORVENTA_DRIVES";
        auto mounts = parseDriveTable(std::getenv("ORVENTA_DRIVES"), errorText);
        if (!mounts) {
            errorText = "ORVENTA_DRIVES: " + errorText;
            return std::nullopt;
        }
        table.mounts = std::move(*mounts);
        return table;
    }
    bool named = isSet("ORVENTA_DRIVES_FILE");
    table.origin = named ? std::getenv("ORVENTA_DRIVES_FILE") : userDrivesFile();
    std::ifstream in(table.origin, std::ios::binary);
    // Only a file named by the variable has to open. The default one may be absent, or have no
    // path at all, and the result is then a table without mounts or origin, not an error.
    if (!in) {
        if (named) {
            errorText = "ORVENTA_DRIVES_FILE: " + table.origin + " cannot be read";
            return std::nullopt;
        }
        table.origin.clear();
        return table;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        errorText = table.origin + ": cannot be read";
        return std::nullopt;
    }
    auto mounts = parseDrivesFile(text.str(), table.origin, errorText);
    if (!mounts) {
        return std::nullopt;
    }
    table.mounts = std::move(*mounts);
    return table;
}

} // namespace orventa::dos
