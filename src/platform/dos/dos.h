// The DOS layer: what the system finds in MS-DOS, on a POSIX file system.
// Drive letters name host directories (their roots); DOS paths are Shift-JIS
// bytes with a drive letter and backslashes, resolved case-insensitively
// through a directory cache that lists each host directory once. Host names
// that are not 8.3 names are seen through stable BASE~N.EXT aliases.
// Every operation answers with a result code, never with a prompt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::dos {

// Attribute bits of a directory entry, and of the masks of findFirst.
constexpr uint8_t ATTR_READONLY = 0x01;
constexpr uint8_t ATTR_HIDDEN = 0x02;
constexpr uint8_t ATTR_SYSTEM = 0x04;
constexpr uint8_t ATTR_DIRECTORY = 0x10;
constexpr uint8_t ATTR_ARCHIVE = 0x20;

// Limits of DOS: a whole path, and the directory part of it (from the first
// backslash on). A path beyond them is refused, never cut.
constexpr std::size_t DOS_PATH_MAX = 79;
constexpr std::size_t DOS_DIR_MAX = 64;
constexpr int DRIVE_COUNT = 26;

// Status of a drive as the disk BIOS sense command gives it, low nibble clear.
constexpr uint16_t DRIVE_READY = 0x00;
constexpr uint16_t DRIVE_WRITE_PROTECTED = 0x10;
constexpr uint16_t DRIVE_NOT_READY = 0x60;

// ---- Start-up and state --------------------------------------------------

// One entry of the drive table.
struct DriveMount {
    char letter = 0;      // 'A'..'Z'
    std::string hostRoot; // absolute host directory, no trailing slash
    bool removable = false;
};

// Parses the drive table syntax: entries separated by ';', each a letter,
// '=' and an absolute host directory, optionally ",removable". Returns the
// entries in letter order, or nullopt with a one-line reason in errorText.
std::optional<std::vector<DriveMount>> parseDriveTable(std::string_view text,
                                                       std::string& errorText);

// The drives file syntax: one drive a line, "LETTER [removable] = PATH", the
// path being the rest of the line with its outer blanks trimmed (so it may
// hold blanks, ';' and ','); '#' lines and empty lines are passed over. The
// entries in letter order, or nullopt with "FILE:LINE: reason" in errorText.
std::optional<std::vector<DriveMount>>
parseDrivesFile(std::string_view text, std::string_view fileName, std::string& errorText);

// A table in the drives file syntax, which parseDrivesFile reads back.
std::string drivesFileText(const std::vector<DriveMount>& mounts);

// The drive table the user configured: ORVENTA_DRIVES when set, else the
// file ORVENTA_DRIVES_FILE names, else the user's drives file
// ($XDG_CONFIG_HOME/orventa/drives, by default ~/.config/orventa/drives) when
// it exists. origin names where it came from, empty (and no mounts) when none
// is configured. nullopt with a one-line reason that names the origin (and
// the line) when the table is bad or a named file cannot be read.
struct DriveTable {
    std::string origin;
    std::vector<DriveMount> mounts;
};
std::optional<DriveTable> configuredDriveTable(std::string& errorText);

// Start-up: the configured drive table (without one, drive A: is the
// host working directory), then the current drive and directory from the
// host working directory. Returns 0; -1 for a bad table (or a fixed drive
// whose directory is missing); -2 when the host working directory lies on no
// drive or has no DOS form within the limits (the table stays set, the
// current drive is then the first drive at its root). errorText is then one
// whole line for stderr ("orventa: ..."); the caller prints it and ends.
int startDos(std::string& errorText);

// Tests: forget every drive, current directory and cached listing; the file
// seam is left as it is. mountDrive adds one drive (its current directory is
// its root) and returns 0, or -1 for a bad letter or a relative root.
void resetDos();
int mountDrive(char letter, std::string_view hostRoot, bool removable = false);

// ---- Drives ----------------------------------------------------------------

// The drive letters, in letter order ("ACD").
std::string driveLetters();

// The drive list as DOS's chain of drive parameter blocks gives it: ASCII
// letters in letter order, ended by an entry 0; at most 26 letters.
void gatherDriveList(uint16_t (&driveList)[DRIVE_COUNT + 1]);

// The table of drive device codes as the PC-9801 keeps it, one byte per drive
// from A, ended by 0: removable drives 0x90 + unit (floppy), others 0x80 +
// unit (fixed disk); letters without a drive below the last one are fixed.
std::vector<uint8_t> deviceCodeTable();

// Disk BIOS sense of a floppy device code (from deviceCodeTable): its status
// with the low nibble clear: DRIVE_NOT_READY while the drive's root is
// missing, DRIVE_WRITE_PROTECTED while it is not writable, else DRIVE_READY.
uint16_t senseDrive(uint16_t deviceCode);

// Status of the drive of a DOS path by its first byte: DRIVE_NOT_READY or
// DRIVE_WRITE_PROTECTED for a removable drive in that state, else DRIVE_READY
// (fixed drives and letters without a drive are not floppies).
uint16_t driveStatus(std::string_view dosPath);

// Free bytes of a drive (0 = current, 1 = A:), saturated at 0xFFFFFFFF;
// 0 when there is no such drive or it is not ready.
uint32_t diskFreeBytes(int driveNumber);
// Bytes of the drive's allocation unit (bytes per sector times sectors per
// cluster, as the free-space query gives them); 0 when there is no such
// drive or it is not ready.
uint32_t diskClusterBytes(int driveNumber);

// ---- Current drive and directories -----------------------------------------

// The current drive, 0 for A:. setCurrentDrive returns 0, or -1 when there
// is no such drive (nothing changes).
int currentDrive();
int setCurrentDrive(int drive);

// The current directory of a drive (0 = the current drive, 1 = A:) as DOS
// reports it with its drive: "A:\" at a root, else "A:\MUSIC\OLD" (no
// trailing backslash); nullopt when there is no such drive.
std::optional<std::string> getCurrentDirectory(int driveNumber = 0);

// Makes a directory the current directory of its drive (the current drive
// is not changed, as in DOS). Returns 0, or -1 when it is no directory or
// the path is too long.
int changeDirectory(std::string_view dosPath);

// ---- Paths -----------------------------------------------------------------

// The absolute, canonical DOS form of a path: drive letter, upper-case ASCII,
// '.' and '..' applied (never above the root), each existing component as its
// 8.3 name; a last component that does not exist is kept as given. nullopt
// for a missing drive or directory, an unrepresentable name or a path over
// the limits.
std::optional<std::string> fullPath(std::string_view dosPath);

// The host path of a DOS path (the last component need not exist), and the
// DOS form of a host path that lies on a drive (nullopt when it lies on none
// or its DOS form exceeds the limits).
std::optional<std::string> hostPathOf(std::string_view dosPath);
std::optional<std::string> dosPathOfHost(std::string_view hostPath);

// What a DOS path names on the host, links followed: two paths name the same
// file or directory exactly when their identities are equal (a walk knows by
// it a directory it is already in). nullopt when the path names nothing.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};
std::optional<FileIdentity> identityOf(std::string_view dosPath);

// Drops the cached listing of a directory that a walk over whole drives has
// left, so that what the walk keeps does not grow with the files it has seen.
// A later search lists the directory again.
void forgetDirectory(std::string_view dosDirectory);

// ---- Find first / find next ------------------------------------------------

// The result of a search, like the DOS transfer area: attribute, packed time
// and date of the last modification (local time), size, and the 8.3 name in
// Shift-JIS. The search state is private to the layer.
struct FindData {
    uint8_t attrib = 0;
    uint16_t wrTime = 0; // hours << 11 | minutes << 5 | seconds / 2
    uint16_t wrDate = 0; // (year - 1980) << 9 | month << 5 | day
    uint32_t size = 0;   // saturated at 0xFFFFFFFF
    std::string name;    // "SONG.MID", "SONG~1.MID", "." or ".."

    std::string searchDir; // host directory being searched
    std::string pattern;   // FCB form of the name pattern (11 bytes)
    uint8_t attrMask = 0;
    std::size_t nextIndex = 0;
    bool inRoot = false;
};

// DOS attribute-mask semantics: normal files (read-only and archive included)
// always; hidden, system and directory entries only when the mask has their
// bit. Patterns use '*' and '?' in 8.3 form ("*.*", "*.MID", "SONG.MID");
// '.' and '..' come first in every directory but a root. Entries come in
// directory order (sorted by host name). 0 when an entry was found, -1 when
// none matches or the directory cannot be read.
int findFirst(std::string_view dosPattern, uint8_t attrMask, FindData& found);
int findNext(FindData& found);

// ---- Files -----------------------------------------------------------------

// A stdio-like stream on a DOS path. Modes: "r", "w" (create or replace),
// "a", "r+", "w+", "a+", each with "b" (binary) or "t"/nothing (text). Text
// mode writes LF as CR LF, and reads CR LF as LF and stops at 0x1A.
struct DosFile;

// nullptr when the file cannot be opened (missing, a directory, no such
// drive, an unrepresentable name, a write-protected removable drive).
DosFile* openFile(std::string_view dosPath, const char* mode);

// Flushes and closes, and frees the stream in every case: 0, or -1 when this
// or any earlier write on the stream failed.
int closeFile(DosFile* file);

// fread / fwrite in bytes: the count moved. A short write means failure, and
// after one every later write and the close fail too.
std::size_t readFile(void* buffer, std::size_t size, DosFile* file);
std::size_t writeFile(const void* buffer, std::size_t size, DosFile* file);

// The bytes written to the stream that it still holds, not yet handed to
// the host (in text mode with their CR bytes): what the disk must still take.
std::size_t unwrittenBytes(const DosFile* file);

// fgets: up to size - 1 bytes, through the first LF, NUL-terminated; nullptr
// at the end of the file (or an error) with nothing read.
char* readLine(char* buffer, int size, DosFile* file);

// fgetc: the next byte, or -1 at the end or on an error.
int readChar(DosFile* file);

// fputs and fprintf: 0 / the byte count written, -1 on failure.
int writeText(std::string_view text, DosFile* file);
int printText(DosFile* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// fseek (SEEK_SET, SEEK_CUR, SEEK_END; 0 or -1) and ftell (-1 on failure).
int seekFile(DosFile* file, long offset, int whence);
long tellFile(DosFile* file);

// feof / ferror.
bool atEndOfFile(DosFile* file);
bool hasError(DosFile* file);

// Delete a file; rename a file within its directory (the new name may carry
// the same drive and directory, or none). 0, or -1 when the file is missing,
// the new name exists, the name cannot be represented, or the host refuses.
int deleteFile(std::string_view dosPath);
int renameFile(std::string_view oldDosPath, std::string_view newDosPath);

// ---- Whole-file writes -----------------------------------------------------

// A file that matters is replaced whole or not at all. openWholeFile starts
// a new file beside its target, under a hidden temporary name that it
// creates exclusively (never through a name that exists, a link included);
// the stream takes the same write calls as any other (writeFile, writeText,
// printText). commitWholeFile then puts it in place; abandonWholeFile, or a
// closeFile of the stream (which reports -1), drops it. Mode "w" or "wt"
// (text) or "wb" (binary). An existing target keeps its host name, also when
// the DOS path names it by its alias, and its permission bits. nullptr when the target is a
// directory or read-only, its drive or directory is missing or
// write-protected, its name cannot be represented, or the host refuses.
DosFile* openWholeFile(std::string_view dosPath, const char* mode);

// Writes out the stream, puts its bytes on the disk, closes it and renames it
// over the target in one step. 0; or -1 when any write of the stream, the
// sync, the close or the rename failed: the temporary is removed and the
// target keeps its old bytes. Frees the stream in every case.
int commitWholeFile(DosFile* file);

// Writes out the stream and puts its bytes on the disk without committing:
// a writer that replaces several files checks every write of all of them
// before it replaces any. 0, or -1 when a write or the sync failed (the
// stream is then fit only to be abandoned).
int syncWholeFile(DosFile* file);

// Puts several whole files in place as one: every target gets its new bytes,
// or every target keeps its old bytes (and one that did not exist stays
// missing), whatever call fails. The old files are moved aside under hidden
// names first, the new ones renamed in, and the old ones deleted at the end
// (one that cannot be deleted stays under its hidden name). 0, or -1 when a
// write, sync, close or rename failed. Frees every stream; nullptr among
// them fails the whole.
int commitWholeFiles(std::span<DosFile* const> files);

// The whole file gets the permission bits (read, write, execute) of the
// existing file at modelDosPath instead of its target's: a copy of a file
// (a backup) lets read it whom the file lets, no more. 0, or -1 when the
// model is missing or the host refuses.
int takePermissionsOf(DosFile* file, std::string_view modelDosPath);

// Closes the stream and removes its temporary; the target is untouched.
// Frees the stream.
void abandonWholeFile(DosFile* file);

// ---- Environment -----------------------------------------------------------

// A variable of the environment as the system sees it. TMP, TEMP, RUVEZEV
// hold host paths: an absolute one is handed over in its DOS form when it
// lies on a drive and counts as unset when it does not; one already written
// as a DOS path ("A:\TMP") is taken as it is. PATH becomes the DOS forms of
// its directories that lie on a drive, joined by ';'. Any other variable is
// its value in Shift-JIS. nullopt when unset, empty (DOS has no empty
// variables) or unrepresentable.
std::optional<std::string> getEnv(std::string_view name);

// The program search, and the file it finds opened in one step: the file in
// the current directory of the current drive, then in each host directory of
// PATH in order, those on no drive included (a directory on a drive is
// searched through its DOS path, any other through its host listing, both
// matching 8.3 names and aliases). The first file that exists is opened with
// a reading mode ("r", "rt" or "rb"); nullptr when none exists, when that one
// does not open, or for any other mode.
DosFile* openOnPath(std::string_view fileName, const char* mode);

// The files installed with the program: fileName (an 8.3 name) in the real
// directory of the running executable, else in ../share/orventa from there,
// opened with a reading mode; nullptr when neither has it.
DosFile* openBesideProgram(std::string_view fileName, const char* mode);

} // namespace orventa::dos
