// The session state file on disk: where it lies, gathering its values from
// their owners and giving them back, writing it for a play run and reading,
// deleting and applying it at the next start.
#include "control/session_state.h"

#include "catalogue/song_table.h"
#include "listview/list_view.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"
#include "play/play_paths.h"
#include "settings/player_options.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace orventa {

namespace {

// 50 short lines and a display order of at most 1200 paths; anything beyond
// this is not one of ours.
constexpr std::size_t SESSION_READ_LIMIT = 256 * 1024;

template <std::size_t N> void copyToField(char (&field)[N], const std::string& text) {
    std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, N - length);
}

std::array<char*, SESSION_FILE_NAMES> optionFileFields(PlayerOptions& options) {
    return {options.drumAssignFile, options.phoFile, options.pcmToneFile, options.defFile,
            options.wrdFile};
}

std::string readWholeFile(dos::DosFile* file) {
    std::string text;
    char buffer[1024];
    while (text.size() < SESSION_READ_LIMIT) {
        std::size_t got = dos::readFile(buffer, sizeof buffer, file);
        if (got == 0) {
            break;
        }
        text.append(buffer, got);
    }
    return text;
}

// The directory read back becomes the current one. A file edited by hand or
// damaged may name a directory that is gone or is no directory at all: then
// the drive and directory stay as they were and so does listDir.
bool makeListDirCurrent(const std::string& listDir) {
    if (listDir.size() < 2 || listDir[1] != ':') {
        return false;
    }
    int previousDrive = dos::currentDrive();
    int drive = codepage::upperAscii(listDir[0]) - 'A';
    if (dos::setCurrentDrive(drive) != 0) {
        return false;
    }
    if (dos::changeDirectory(listDir) != 0) {
        dos::setCurrentDrive(previousDrive);
        return false;
    }
    return true;
}

ListPlace captureListPlace(int listTop, int listRow) {
    ListPlace place;
    place.orderMode = static_cast<uint16_t>(settingsState.liveOptions.slots[slot::orderMode]);
    const int barIndex = listTop + listRow;
    if (barIndex >= 0 && barIndex < songTable.viewCount) {
        place.barSongPath = songTable.viewTable[barIndex]->path;
    }
    // The load order is rebuilt by every load; only another order is kept.
    if (place.orderMode != ORDER_LOAD) {
        for (int i = 0; i < songTable.viewCount; ++i) {
            place.displayOrder.push_back(songTable.viewTable[i]->path);
        }
    }
    return place;
}

void restoreDisplayOrder(const std::vector<std::string>& displayOrder) {
    const int count = songTable.viewCount;
    std::unordered_map<std::string_view, SongEntry*> byPath;
    for (int i = 0; i < count; ++i) {
        byPath.emplace(songTable.viewTable[i]->path, songTable.viewTable[i]);
    }
    std::vector<SongEntry*> order;
    order.reserve(count);
    for (const std::string& path : displayOrder) {
        auto found = byPath.find(path);
        if (found != byPath.end() && found->second != nullptr) {
            order.push_back(found->second);
            found->second = nullptr; // a path listed twice is taken once
        }
    }
    for (int i = 0; i < count; ++i) {
        auto found = byPath.find(songTable.viewTable[i]->path);
        if (found->second == songTable.viewTable[i]) {
            order.push_back(songTable.viewTable[i]);
        }
    }
    std::copy(order.begin(), order.end(), songTable.viewTable.begin());
}

} // namespace

SessionState captureSessionState(int listTop, int listRow) {
    PlayerOptions& options = settingsState.liveOptions;
    SessionState state;
    state.startDir = songTable.startDir;
    state.listDir = songTable.listDir;
    state.listTop = static_cast<uint16_t>(listTop);
    state.listRow = static_cast<uint16_t>(listRow);
    state.pathMode = static_cast<uint16_t>(listView.pathMode);
    for (int i = 0; i < SESSION_OPTION_SLOTS; ++i) {
        state.optionSlots[i] = static_cast<uint16_t>(options.slots[i]);
    }
    state.allDriveMode = settingsState.allDriveMode;
    state.fixRolandDeviceId = static_cast<uint16_t>(options.fixRolandDeviceId);
    state.channelMap = options.channelMap;
    auto files = optionFileFields(options);
    for (int i = 0; i < SESSION_FILE_NAMES; ++i) {
        state.optionFiles[i] = files[i];
    }
    state.trackPlayMask = options.trackPlayMask;
    state.formatFilter = options.formatFilter;
    state.listPlace = captureListPlace(listTop, listRow);
    return state;
}

void applySessionState(const SessionState& state, int& listTop, int& listRow) {
    PlayerOptions& options = settingsState.liveOptions;
    songTable.startDir = state.startDir;
    songTable.listDir = state.listDir;
    listTop = state.listTop;
    listRow = state.listRow;
    // Any other value would leave the display mode key unable to flip back.
    if (state.pathMode <= 1) {
        listView.pathMode = state.pathMode;
    }
    for (int i = 0; i < SESSION_OPTION_SLOTS; ++i) {
        options.slots[i] = static_cast<int16_t>(state.optionSlots[i]);
    }
    settingsState.allDriveMode = state.allDriveMode;
    options.fixRolandDeviceId = static_cast<int16_t>(state.fixRolandDeviceId);
    copyToField(options.channelMap, state.channelMap);
    auto files = optionFileFields(options);
    for (int i = 0; i < SESSION_FILE_NAMES; ++i) {
        std::size_t length = std::min(state.optionFiles[i].size(), OPTION_FILE_NAME_BYTES - 1);
        std::memset(files[i], 0, OPTION_FILE_NAME_BYTES);
        std::memcpy(files[i], state.optionFiles[i].data(), length);
    }
    options.trackPlayMask = state.trackPlayMask;
    options.formatFilter = state.formatFilter;
}

int writeSessionState(int listTop, int listRow, dos::DosFile* file) {
    std::string text = formatSessionState(captureSessionState(listTop, listRow));
    return dos::writeText(text, file) == 0 ? 0 : 1;
}

std::optional<ListPlace> readSessionState(int& listTop, int& listRow) {
    std::string path = sessionStatePath();
    dos::DosFile* file = dos::openFile(path, "r");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string text = readWholeFile(file);
    dos::closeFile(file);
    dos::deleteFile(path);
    std::string workingListDir = songTable.listDir;
    SessionState state = parseSessionState(text, captureSessionState(listTop, listRow));
    applySessionState(state, listTop, listRow);
    if (!makeListDirCurrent(songTable.listDir)) {
        songTable.listDir = workingListDir;
        return state.listPlace;
    }
    // As DOS reports it, so that "..", "." and small letters from an edited
    // file never reach the paths the scan builds from it.
    if (std::optional<std::string> current = dos::getCurrentDirectory(0)) {
        songTable.listDir = *current;
    }
    return state.listPlace;
}

void restoreListPlace(const ListPlace& place, int& listTop, int& listRow) {
    if (place.orderMode > ORDER_DATE_TIME) {
        return;
    }
    if (place.orderMode != ORDER_LOAD) {
        restoreDisplayOrder(place.displayOrder);
    }
    settingsState.liveOptions.slots[slot::orderMode] = static_cast<int16_t>(place.orderMode);
    const int count = songTable.viewCount;
    for (int i = 0; i < count; ++i) {
        if (songTable.viewTable[i]->path != place.barSongPath) {
            continue;
        }
        // The bar keeps its screen row unless the page would start before
        // the first song.
        listRow = std::min(listRow, i);
        listRow = std::clamp(listRow, 0, LIST_PAGE_ROWS - 1);
        listTop = i - listRow;
        return;
    }
}

} // namespace orventa
