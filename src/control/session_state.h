// The session state file (SESSION_FILE_NAME): the 50 values that carry the list
// cursor, the directories and the options across a play run. One value a
// line, numbers as unsigned 16-bit decimal, in a DOS text file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orventa {

namespace dos {
struct DosFile;
}

constexpr int SESSION_LINES = 50;
constexpr int SESSION_OPTION_SLOTS = 35; // slots 0-34; orderMode is not saved
constexpr int SESSION_FILE_NAMES = 5;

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
};

// The 50 lines, each ended by "\n" (the text stream writes CR LF).
std::string formatSessionState(const SessionState& state);

// Reads the lines of a file's text (CR LF or LF): each value from its own
// line, its first word, cut to the size of its field. A missing line or a
// number that is not one leaves the value of base as it was.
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
void readSessionState(int& listTop, int& listRow);

} // namespace orventa
