// The drive table: which host directory each drive letter names, which drives
// behave like floppy drives, their device codes and status, free space, and
// the start-up that takes the table and the current directory from the host.
#include "platform/codepage/message_text.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos_state.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sys/statvfs.h>
#include <unistd.h>

namespace orventa::dos {
namespace {

// Holds the layer's one DosState and fills its drive table, either by single mountDrive calls or
// in startDos, which parses ORVENTA_DRIVES, mounts the entries and then moves to the DOS form of
// the working directory. Device codes are not stored: deviceCodeTable derives them from the table
// on each call, so senseDrive and driveStatus follow the current mounts. The space queries ask the
// host file system under a drive's root. Inside, a drive is its letter less 'A'.
DosState state;

// The high four bits tell the kind and the low four take a running number. Both kinds have the top
// bit set, so no code equals the 0 that closes the device code table.
constexpr uint8_t FLOPPY_CODE = 0x90;
constexpr uint8_t FIXED_CODE = 0x80;

// Keeps a lone "/" whole. realpath also removes links, which gives the root the link-free form
// that getcwd reports; where it fails, as for a removable root that is missing now, the trimmed
// text stands.
std::string trimmedRoot(std::string_view root) {
    while (root.size() > 1 && root.back() == '/') {
        root.remove_suffix(1);
    }
    char resolved[PATH_MAX];
    std::string path(root);
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::optional<DriveMount> parseEntry(std::string_view entry, std::string& reason) {
    if (entry.empty()) {
        reason = "an empty entry";
        return std::nullopt;
    }
    char c = entry[0];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter || entry.size() < 2 || entry[1] != '=') {
        reason = "expected a drive letter A-Z and '='";
        return std::nullopt;
    }
    DriveMount mount;
    mount.letter = codepage::upperAscii(c);
    std::string_view rest = entry.substr(2);
    std::size_t comma = rest.find(',');
    std::string_view root = rest.substr(0, comma);
    if (comma != std::string_view::npos) {
        std::string_view option = rest.substr(comma + 1);
        if (option != "removable") {
            reason = "unknown option \"" + std::string(option) + "\" (only \"removable\")";
            return std::nullopt;
        }
        mount.removable = true;
    }
    if (root.empty() || root.front() != '/') {
        reason = "the directory must be an absolute host path";
        return std::nullopt;
    }
    mount.hostRoot = trimmedRoot(root);
    return mount;
}

// Numbers each kind on its own, through counters the caller starts at 0 and passes for the drives
// in letter order. An unmounted drive takes a fixed code, so that later drives keep their place in
// the table.
uint8_t deviceCodeOf(int drive, int& floppies, int& fixed) {
    const Drive& d = state.drives[drive];
    if (d.mounted && d.removable) {
        return static_cast<uint8_t>(FLOPPY_CODE | (floppies++ & 0x0F));
    }
    return static_cast<uint8_t>(FIXED_CODE | (fixed++ & 0x0F));
}

} // namespace

DosState& dosState() {
    return state;
}

std::optional<std::vector<DriveMount>> parseDriveTable(std::string_view text,
                                                       std::string& errorText) {
    std::vector<DriveMount> mounts;
    bool seen[DRIVE_COUNT] = {};
    if (text.empty()) {
        errorText = "no drives given";
        return std::nullopt;
    }
    // The bound is <= so that a closing ';' counts as one more, empty entry: "A=/x;" has size 5,
    // the second round starts at 5 and fails as entry 2. After the last entry start is size + 1,
    // which ends the loop.
    for (std::size_t start = 0, number = 1; start <= text.size(); ++number) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view entry = text.substr(start, end - start);
        start = end + 1;
        std::string reason;
        auto mount = parseEntry(entry, reason);
        // The index is in range because parseEntry has made the letter an upper-case A-Z.
        if (mount && seen[mount->letter - 'A']) {
            reason = std::string("drive ") + mount->letter + ": is given twice";
            mount.reset();
        }
        if (!mount) {
            errorText =
                "entry " + std::to_string(number) + " \"" + std::string(entry) + "\": " + reason;
            return std::nullopt;
        }
        seen[mount->letter - 'A'] = true;
        mounts.push_back(std::move(*mount));
    }
    std::sort(mounts.begin(), mounts.end(),
              [](const DriveMount& a, const DriveMount& b) { return a.letter < b.letter; });
    return mounts;
}

void resetDos() {
    // Assigns in place, so references from dosState() stay good, but the cached listings are
    // destroyed and pointers to them must not be kept across this call.
    state = DosState{};
}

// Takes upper-case letters only and returns -1 with the table unchanged for a bad letter or a
// relative root. Whether the directory exists is not checked here; startDos does that for fixed
// drives.
int mountDrive(char letter, std::string_view hostRoot, bool removable) {
    if (letter < 'A' || letter > 'Z' || hostRoot.empty() || hostRoot.front() != '/') {
        return -1;
    }
    Drive& d = state.drives[letter - 'A'];
    // Mounting over a drive also clears its current directory, whose names belonged to the old
    // root.
    d = Drive{};
    d.mounted = true;
    d.hostRoot = trimmedRoot(hostRoot);
    d.removable = removable;
    return 0;
}

int startDos(std::string& errorText) {
    resetDos();
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) {
        errorText = "orventa: the working directory cannot be read";
        return -2;
    }
    std::string reason;
    std::optional<DriveTable> table = configuredDriveTable(reason);
    if (!table) {
        errorText = "orventa: " + codepage::escapedControls(reason);
        return -1;
    }
    if (table->origin.empty()) {
        mountDrive('A', cwd);
    }
    for (const auto& m : table->mounts) {
        mountDrive(m.letter, m.hostRoot, m.removable);
        struct stat st;
        bool present =
            stat(state.drives[m.letter - 'A'].hostRoot.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if (!m.removable && !present) {
            errorText = "orventa: " + codepage::escapedControls(table->origin) + ": drive " +
                        std::string(1, m.letter) + ": " + codepage::escapedControls(m.hostRoot) +
                        " is not a directory";
            return -1;
        }
    }
    for (int d = 0; d < DRIVE_COUNT; ++d) {
        if (state.drives[d].mounted) {
            state.currentDrive = d;
            break;
        }
    }
    auto dosCwd = dosPathOfHost(cwd);
    if (!dosCwd) {
        errorText = "orventa: the working directory " + codepage::escapedControls(cwd) +
                    " lies on no drive of " +
                    (table->origin.empty() ? std::string("the table")
                                           : codepage::escapedControls(table->origin)) +
                    ", or is too deep for a DOS path";
        return -2;
    }
    setCurrentDrive((*dosCwd)[0] - 'A');
    changeDirectory(*dosCwd);
    return 0;
}

std::string driveLetters() {
    std::string letters;
    for (int d = 0; d < DRIVE_COUNT; ++d) {
        if (state.drives[d].mounted) {
            letters.push_back(static_cast<char>('A' + d));
        }
    }
    return letters;
}

// The array has one place more than there are drives, so a 0 follows the letters even when all are
// mounted. Drives A and C give 'A', 'C', then zeros.
void gatherDriveList(uint16_t (&driveList)[DRIVE_COUNT + 1]) {
    std::string letters = driveLetters();
    for (std::size_t i = 0; i <= DRIVE_COUNT; ++i) {
        driveList[i] = i < letters.size() ? static_cast<uint16_t>(letters[i]) : 0;
    }
}

// The index is the drive number, up to the last mounted drive. With A fixed, B unmounted and C
// removable the table is 0x80, 0x81, 0x90, 0; with no drives it is just the 0.
std::vector<uint8_t> deviceCodeTable() {
    int last = -1;
    for (int d = 0; d < DRIVE_COUNT; ++d) {
        if (state.drives[d].mounted) {
            last = d;
        }
    }
    std::vector<uint8_t> table;
    int floppies = 0;
    int fixed = 0;
    for (int d = 0; d <= last; ++d) {
        table.push_back(deviceCodeOf(d, floppies, fixed));
    }
    table.push_back(0);
    return table;
}

uint16_t senseDrive(uint16_t deviceCode) {
    std::vector<uint8_t> table = deviceCodeTable();
    // Leaves out the closing 0, and passes over unmounted drives although they have a code. A code
    // that matches no mounted drive is reported ready.
    for (std::size_t d = 0; d + 1 < table.size(); ++d) {
        if (table[d] != deviceCode || !state.drives[d].mounted) {
            continue;
        }
        if (!driveReady(static_cast<int>(d))) {
            return DRIVE_NOT_READY;
        }
        return driveWritable(static_cast<int>(d)) ? DRIVE_READY : DRIVE_WRITE_PROTECTED;
    }
    return DRIVE_READY;
}

uint16_t driveStatus(std::string_view dosPath) {
    char c = dosPath.empty() ? '\0' : dosPath[0];
    int drive = codepage::upperAscii(c) - 'A';
    std::vector<uint8_t> table = deviceCodeTable();
    if (drive < 0 || static_cast<std::size_t>(drive) + 1 >= table.size()) {
        return DRIVE_READY;
    }
    return (table[drive] & 0xF0) == FLOPPY_CODE ? senseDrive(table[drive]) : DRIVE_READY;
}

bool driveWritable(int drive) {
    const Drive& d = state.drives[drive];
    if (!d.removable) {
        return true;
    }
    struct stat st;
    // access also refuses a root on a file system mounted read-only, which the mode bits do not
    // show.
    return stat(d.hostRoot.c_str(), &st) == 0 && hostWritable(st) &&
           access(d.hostRoot.c_str(), W_OK) == 0;
}

namespace {

std::optional<struct statvfs> fileSystemOf(int driveNumber) {
    // 0 is the current drive and 1 is A, so 3 becomes index 2, drive C.
    int drive = driveNumber == 0 ? state.currentDrive : driveNumber - 1;
    if (drive < 0 || drive >= DRIVE_COUNT || !state.drives[drive].mounted || !driveReady(drive)) {
        return std::nullopt;
    }
    struct statvfs fs;
    if (statvfs(state.drives[drive].hostRoot.c_str(), &fs) != 0) {
        return std::nullopt;
    }
    return fs;
}

// Holds sizes beyond 32 bits at the maximum, where a plain cast would wrap to a small number.
uint32_t saturated(unsigned long long bytes) {
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}

} // namespace

uint32_t diskFreeBytes(int driveNumber) {
    const std::optional<struct statvfs> fs = fileSystemOf(driveNumber);
    // f_bavail counts blocks of f_frsize bytes open to ordinary users. 2,000,000 blocks of 4096
    // are 8,192,000,000 bytes, reported as 0xFFFFFFFF. No file system to ask gives 0.
    return fs ? saturated(static_cast<unsigned long long>(fs->f_bavail) * fs->f_frsize) : 0;
}

uint32_t diskClusterBytes(int driveNumber) {
    const std::optional<struct statvfs> fs = fileSystemOf(driveNumber);
    return fs ? saturated(fs->f_frsize) : 0;
}

} // namespace orventa::dos
