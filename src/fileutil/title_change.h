// Changing the title stored inside the song file under the list cursor: the
// title window, one writer per song format, and the command that chooses the
// writer and has the list rescanned after a change. The song file is never
// changed in place; the file as it was is kept as NAME.BAK beside it.
#pragma once

#include "catalogue/song_table.h"
#include "listview/list_reactions.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace orventa {

// The title window: the old title, at most length bytes of it, and an editor
// for the new one. 0 with newTitle padded with blanks to exactly length
// bytes; 27 when the user pressed ESC (newTitle is then empty).
int askNewTitle(std::string& newTitle, std::size_t length, std::string_view sjisWindowTitle,
                std::string_view sjisOldTitle);

// The writers: each asks for the new title and rewrites the song's file.
// 0 when the file was rewritten; 1 when nothing changed (the file does not
// open, a signature is missing, ESC, or the rewrite failed, which a message
// reports).
int writeSmfTitle(const SongEntry& song);
int writeMm2Title(const SongEntry& song);
int writeRcpTitle(const SongEntry& song);
int writeMcpTitle(const SongEntry& song);
int writeSngTitle(const SongEntry& song);
int writeSeqTitle(const SongEntry& song);
int writeRmfTitle(const SongEntry& song);
int writeEseqTitle(const SongEntry& song);
int writeBatTitle(const SongEntry& song);

// The song at listTop + listRow of viewTable, through the writer of its
// extension. Nothing in all-drive mode or on a drive that is not ready; a
// write-protected medium is reported and waits for a key. After a change
// listDir is the current directory, the cursor is on the first song and the
// list is to be rescanned (REACT_RELOAD_LIST).
ListReactions changeTitle(int& listTop, int& listRow);

} // namespace orventa
