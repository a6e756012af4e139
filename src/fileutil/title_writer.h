// The steps every title writer shares, apart from the windows that wait for
// a key, so that tests can run a writer whole with a title of their own
// (internal to the file utilities).
#pragma once

#include "catalogue/song_table.h"
#include "fileutil/title_edits.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace orventa {

enum class TitleChange {
    Changed,    // the song holds the new title, NAME.BAK its previous bytes
    Untouched,  // nothing to report: the file does not open, no signature, ESC
    NotChanged, // a read or write failed, or the track is damaged: the song is as it was
};

// Gives the new title, exactly length bytes, and 0; or 27 for ESC. The
// writers' own is askNewTitle.
using TitleAsker = int (*)(std::string& newTitle, std::size_t length,
                           std::string_view sjisWindowTitle, std::string_view sjisOldTitle);

// Reads the song, checks what its writer checks, asks, and replaces the song
// and its backup; the busy message shows while the files are written. The
// Standard MIDI and RMF writers, which show the catalogue title, ask before
// they read the song, so that a file they refuse is refused after the title
// window.
TitleChange runTitleWriter(const SongEntry& song, TitleFormat format, TitleAsker ask);

} // namespace orventa
