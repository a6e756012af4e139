// The lines that the play list, the looping batch file and autoplay.bat
// share: a song's command, and in the two batch files the four lines that
// play one song and the two that return to startDir. Every line ends in
// "\n"; the text streams write CR LF. In batch text a '%' of a name or a
// switch is doubled, so that DOS reads it as the byte it is.
#pragma once

#include "play/marked_songs.h"
#include "settings/player_options.h"

#include <string>
#include <string_view>

namespace orventa {

// "peluxv3.exe " or "peluxv4.exe " by playerVersion.
std::string_view playerCommand();

// The player command, each safe switch (isSafeSwitch) followed by a blank,
// then the song's name and extension; a batch song is its name and
// extension alone. The switches of an option file and of the live options
// (whose file names come back from the session state file) may hold
// anything, and a command line must stay one command.
std::string songCommand(const SongFile& song, const SwitchList& switches);

// The directory a cd line changes to: drive and directory without the
// directory's trailing backslash, except at a root ("A:\"), where "A:" alone
// would leave the directory as it was.
std::string cdTarget(std::string_view drive, std::string_view dir);

// The text with every '%' doubled.
std::string batchText(std::string_view sjisText);

// The drive, the cd line, the command and the exit-code test of one song.
void appendBatchSongLines(std::string& out, const SongFile& song, const SwitchList& switches);

// The drive of startDir and the cd line to it.
void appendReturnToStartDir(std::string& out);

} // namespace orventa
