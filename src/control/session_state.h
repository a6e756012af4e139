// The session state file (SESSION_FILE_NAME): the 50 values that carry the list
// cursor, the directories and the options across a play run. One value a
// line, numbers as unsigned 16-bit decimal, in a DOS text file. The list's
// order and the song under the bar follow the 50 lines, where a reader of 50
// values never looks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orventa {

namespace dos {
struct DosFile;
}

constexpr int SESSION_LINES = 50;
constexpr int SESSION_OPTION_SLOTS = 35; // slots 0-34; orderMode is not saved
constexpr int SESSION_FILE_NAMES = 5;

// The lines after the 50: line 51 orderMode, line 52 the path of the song
// under the bar (empty for an empty list), line 53 the number of paths that
// follow, then the display order as paths, one a line (none in load order).
struct ListPlace {
    uint16_t orderMode = 0;
    std::string barSongPath;
    std::vector<std::string> displayOrder;
};

// The values of the file, gathered from and given back to their owners.
// Texts are Shift-JIS bytes.
struct SessionState {
    std::string startDir;
    std::string listDir;
    uint16_t listTop = 0;
    uint16_t listRow = 0;
    uint16_t pathMode = 0;
    std::array<uint16_t, SESSION_OPTION_SLOTS> optionSlots{};
    uint16_t allDriveMode = 0;
    uint16_t fixRolandDeviceId = 0;
    std::string channelMap;
    // drumAssignFile, phoFile, pcmToneFile, defFile, wrdFile
    std::array<std::string, SESSION_FILE_NAMES> optionFiles;
    uint16_t trackPlayMask = 0;
    uint16_t formatFilter = 0;
    std::optional<ListPlace> listPlace; // absent in a file of 50 lines
};

// The 50 lines, each ended by "\n" (the text stream writes CR LF).
std::string formatSessionState(const SessionState& state);

// Reads the lines of a file's text (CR LF or LF): each value from its own
// line, its first word, cut to the size of its field. A missing line or a
// number that is not one leaves the value of base as it was. The list place
// is only ever the file's: absent unless line 51 holds a number.
SessionState parseSessionState(std::string_view text, SessionState base);

// Gathers the values from their owners, and gives them back.
SessionState captureSessionState(int listTop, int listRow);
void applySessionState(const SessionState& state, int& listTop, int& listRow);

// Writes the 50 lines to a stream the caller has opened for writing in text
// mode (the play writers open it with openWholeFile and commit it together
// with the play file). Returns 0, or 1 when the write failed; a failure the
// stream only meets when it flushes shows when the caller syncs or commits
// it. Either way the caller writes no play file. The file lies where
// sessionStatePath (play/play_paths.h) says.
int writeSessionState(int listTop, int listRow, dos::DosFile* file);

// At a start with an argument: reads the file, deletes it and makes listDir
// the current drive and directory. Changes nothing when it does not open.
// Returns the list place for restoreListPlace once the catalogue is loaded.
std::optional<ListPlace> readSessionState(int& listTop, int& listRow);

// Puts the freshly loaded list back in the saved display order (songs that
// are gone are left out, songs that are new follow in load order) with its
// orderMode, and the bar on the saved song when it is still listed, on the
// same screen row where the page allows. A song that is gone leaves the
// cursor as the 50 lines gave it.
void restoreListPlace(const ListPlace& place, int& listTop, int& listRow);

} // namespace orventa
