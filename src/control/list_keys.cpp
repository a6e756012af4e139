// The table of the main list's keys and the actions that bind the list
// view's operations to them. An operation of the list view draws what it
// changes itself; what an action leaves to draw is in its reactions.
#include "control/list_keys.h"

#include "browse/drive_selection.h"
#include "catalogue/song_table.h"
#include "contract/exit_codes.h"
#include "control/file_menu.h"
#include "control/main_list_loop.h"
#include "control/play_command.h"
#include "fileutil/list_files.h"
#include "fileutil/title_change.h"
#include "listview/list_view.h"
#include "listview/marks.h"
#include "listview/search.h"
#include "listview/sort_list.h"
#include "listview/status_line.h"
#include "play/autoplay_batch.h"
#include "play/option_files.h"
#include "screen/help_hook.h"
#include "screen/help_topics.h"
#include "settings/option_dialogs.h"
#include "settings/player_options.h"
#include "settings/settings_screens.h"

namespace orventa {

namespace {

// A list view operation on the cursor; it draws what it changes, or leaves
// the flags to draw.
template <void (*operation)(int& listTop, int& listRow), ReactionFlags flags = REACT_NONE>
ListReactions onCursor() {
    operation(listView.listTop, listView.listRow);
    return {flags};
}

// An operation that leaves the same reactions every time; the list view's
// modes and the display mode draw their rows themselves.
template <void (*operation)(), ReactionFlags flags> ListReactions then() {
    operation();
    return {flags};
}

ListReactions mark() {
    toggleMark(listView.listTop, listView.listRow);
    return {};
}
ListReactions markEvery() {
    markAll(songTable.viewCount);
    return {REACT_PAGE};
}
ListReactions unmarkEvery() {
    unmarkAll(songTable.viewCount);
    return {REACT_PAGE};
}
ListReactions bulkMenu() {
    bulkSelectMenu(listView.listTop);
    return {};
}

template <SongCompare compare, int orderMode> ListReactions directSort() {
    runSort(compare, orderMode, listView.listTop);
    return {};
}
ListReactions shuffle() {
    shuffleList(listView.listTop);
    return {};
}

// The list after the options changed. A new drive mode lists the other
// source, already with the new filter: a reload for the filter alone would
// read the cache or directory of the mode that was left.
ListReactions listAfterOptions(std::uint16_t driveModeBefore) {
    const bool filterChanged = settingsState.filterChanged != 0;
    settingsState.filterChanged = 0;
    if (settingsState.allDriveMode != driveModeBefore) {
        return applyDriveMode();
    }
    if (filterChanged) {
        return {REACT_RELOAD_LIST};
    }
    return {REACT_DIRECTORY_LINE};
}

// Row 3 lies under the pages, which leave it as it was.
ListReactions settingsCommand() {
    const std::uint16_t driveMode = settingsState.allDriveMode;
    runSettingsScreens();
    return listAfterOptions(driveMode);
}

// Over the list, row 3 shows the mode chosen before the list follows it.
ListReactions driveModeCommand() {
    const std::uint16_t driveMode = settingsState.allDriveMode;
    if (!driveModeDialog()) {
        return {};
    }
    drawDirectoryLine(songTable.listDir);
    return listAfterOptions(driveMode);
}

ListReactions optionFiles() {
    writeOptionFiles();
    return {};
}
ListReactions autoplayBatch() {
    writeAutoplayBatch();
    return {};
}

// A command on the cursor that leaves its own reactions.
template <ListReactions (*command)(int& listTop, int& listRow)> ListReactions onCursorThen() {
    return command(listView.listTop, listView.listRow);
}
ListReactions titleList() {
    writeTitleList();
    return {};
}

ListReactions help() {
    openHelpTopic(help_topic::songList);
    return {};
}
ListReactions quit() {
    if (confirmQuit() != 27) {
        return {};
    }
    return endProgramWith(exitValue(ExitCode::Quit));
}

constexpr void addKey(std::array<KeyCode, 4>& keys, int& used, KeyCode key) {
    keys[used++] = key;
}
constexpr void addKey(std::array<KeyCode, 4>& keys, int& used, LetterKeys letter) {
    addKey(keys, used, letter.capital);
    addKey(keys, used, letter.small);
}

// The keys of one binding; a letter counts with both its cases.
template <typename... Keys> constexpr std::array<KeyCode, 4> keys(Keys... bound) {
    std::array<KeyCode, 4> codes{};
    int used = 0;
    (addKey(codes, used, bound), ...);
    return codes;
}

constexpr ReactionFlags FIRST_SONG_PAGE = REACT_FIRST_SONG | REACT_PAGE;

constexpr ListKeyBinding LIST_KEYS[] = {
    // The cursor and the display mode.
    {keys(KEYCODE_UP), true, onCursor<listCursorUp>},
    {keys(KEYCODE_DOWN), true, onCursor<listCursorDown>},
    {keys(KEYCODE_ROLL_UP), true, onCursor<listPageBack>},
    {keys(KEYCODE_ROLL_DOWN), true, onCursor<listPageForward>},
    {keys(KEYCODE_TAB, KEYCODE_XFER), false, then<toggleDisplayMode, REACT_NONE>},
    // Marks and narrowing.
    {keys(KEYCODE_SPACE), true, mark},
    {keys(charKey('+'), charKey('*'), KEYCODE_KEYPAD_STAR, KEYCODE_KEYPAD_PLUS), true, markEvery},
    {keys(charKey('-'), KEYCODE_KEYPAD_MINUS), true, unmarkEvery},
    {keys(letterKeys('X')), true, then<invertMarks, REACT_PAGE>},
    {keys(letterKeys('V')), true, then<narrowToMarked, FIRST_SONG_PAGE>},
    {keys(letterKeys('Y')), false, then<restoreAll, FIRST_SONG_PAGE>},
    {keys(letterKeys('C'), KEYCODE_F2), false, then<narrowMenu, FIRST_SONG_PAGE>},
    {keys(letterKeys('U'), KEYCODE_F3), true, bulkMenu},
    // Search, jump and ranges; the page is drawn again also after ESC.
    {keys(letterKeys('K'), KEYCODE_F4), true, onCursor<searchMenu, REACT_PAGE>},
    {keys(letterKeys('J')), true, onCursor<jumpToNumber, REACT_PAGE>},
    {keys(letterKeys('H')), true, onCursor<selectNumberRange, REACT_PAGE>},
    {keys(letterKeys('I')), true, onCursor<selectDateRange, REACT_PAGE>},
    {keys(letterKeys('Q')), true, onCursor<searchText, REACT_PAGE>},
    // Orders.
    {keys(letterKeys('A')), true, directSort<compareFileName, ORDER_FILE_NAME>},
    {keys(letterKeys('W')), true, directSort<compareExtension, ORDER_FILE_NAME>},
    {keys(letterKeys('L')), true, directSort<compareTitle, ORDER_TITLE>},
    {keys(letterKeys('Z')), true, directSort<compareDateTimeReversed, ORDER_DATE_TIME>},
    {keys(letterKeys('T')), true, directSort<compareDateTime, ORDER_DATE_TIME>},
    {keys(letterKeys('S'), KEYCODE_F7), true, onCursor<sortMenu>},
    {keys(letterKeys('R'), KEYCODE_F6), true, shuffle},
    // File commands.
    {keys(letterKeys('F'), KEYCODE_F9), true, onCursorThen<fileMenu>},
    {keys(charKey('^')), true, titleList},
    {keys(letterKeys('N')), true, onCursorThen<changeTitle>},
    // Files beside the songs, and play.
    {keys(letterKeys('O')), true, optionFiles},
    {keys(letterKeys('B')), true, autoplayBatch},
    {keys(letterKeys('P'), KEYCODE_RETURN, KEYCODE_F5), true, playCommand},
    // Play modes, help and quit.
    {keys(letterKeys('E'), KEYCODE_F8), false, then<toggleBatchMode, REACT_NONE>},
    {keys(KEYCODE_BS), false, then<toggleRepeatMode, REACT_NONE>},
    // The list's source.
    {keys(letterKeys('D'), KEYCODE_F10), false, changeListSource},
    // Options.
    {keys(charKey('@'), KEYCODE_F1), false, settingsCommand},
    {keys(letterKeys('M')), false, driveModeCommand},
    {keys(charKey('/'), KEYCODE_KEYPAD_SLASH), false, then<switchEntryDialog, REACT_NONE>},
    {keys(KEYCODE_HELP), false, help},
    {keys(KEYCODE_ESC), false, quit},
};

} // namespace

const ListKeyBinding* findListKeyBinding(KeyCode key) {
    if (key == 0) {
        return nullptr;
    }
    for (const ListKeyBinding& binding : LIST_KEYS) {
        for (KeyCode bound : binding.keys) {
            if (bound == key) {
                return &binding;
            }
        }
    }
    return nullptr;
}

} // namespace orventa
