// What a list command leaves for the main list loop to do when it returns:
// parts of the list screen to draw again, a reload of the list, the end of
// the program. A command names them here instead of drawing them; the loop
// applies them in one place, in the order the system draws them: the
// reload, row 2, row 3, the cursor to the first song, the page, the end.
#pragma once

namespace orventa {

using ReactionFlags = unsigned;
constexpr ReactionFlags REACT_NONE = 0; // the command drew all it changed
// reloadList: the list replaced, with the four that follow.
constexpr ReactionFlags REACT_RELOAD_LIST = 1u << 0;
constexpr ReactionFlags REACT_STATUS_LINE = 1u << 1;    // drawStatusLine
constexpr ReactionFlags REACT_DIRECTORY_LINE = 1u << 2; // drawDirectoryLine(listDir)
constexpr ReactionFlags REACT_FIRST_SONG = 1u << 3;     // listTop := 0, listRow := 0
constexpr ReactionFlags REACT_PAGE = 1u << 4;           // drawListPage(listTop)
// The loop returns, and the program ends with exitCode.
constexpr ReactionFlags REACT_END_PROGRAM = 1u << 5;

struct ListReactions {
    ReactionFlags flags = 0;
    int exitCode = 0; // with REACT_END_PROGRAM: 0 after the quit, 1, 2, 9 or 10 after play
};

constexpr ListReactions endProgramWith(int exitCode) {
    return {REACT_END_PROGRAM, exitCode};
}

} // namespace orventa
