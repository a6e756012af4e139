// The player's switches for one song: the lines of the song's own option
// file SONG.OPT while option files are in use and the file opens, else the
// switches of the live options.
#pragma once

#include "play/marked_songs.h"
#include "settings/player_options.h"

#include <string>
#include <string_view>

namespace orventa {

namespace dos {
struct DosFile;
}

// The longest switch an option file line may hold.
constexpr std::size_t OPTION_LINE_MAX = 19;

// Drive, directory, base name and ".OPT": the option file beside the song.
std::string optionFilePath(const SongFile& song);

// Whether a switch may stand on a written command line: Shift-JIS
// characters whole (a lead byte with a trail byte after it), and no
// redirection, pipe or quote character and no control byte standing alone
// (a trail byte 0x7C is no pipe). Command lines leave out any other switch.
bool isSafeSwitch(std::string_view sjisSwitch);

// Reads an option file's lines into switches, from empty: it stops at the
// line "END" (exactly), at the end of the file or when the list is full. A
// line longer than 19 bytes is dropped, never cut.
void readOptionFile(dos::DosFile* file, SwitchList& switches);

// The switches of the song as the play files and autoplay.bat write them.
SwitchList switchesFor(const SongFile& song);

} // namespace orventa
