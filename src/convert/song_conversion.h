// The converters' one way in: a song's bytes and its file's extension, out a
// Standard MIDI file or a one-line reason. The format is chosen by what the
// bytes hold first (a Recomposer signature, an SMF header, ESEQ data) and by
// the extension after that, through one table of formats.
#pragma once

#include "catalogue/title_readers.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orventa::convert {

using Converter = std::optional<std::string> (*)(std::string_view bytes, std::string& errorText);
using TitleReader = int (*)(HeadBytes head, std::string_view fullPath, TitleBuffer& title);

struct SongFormat {
    std::string_view name;                      // as reasons name it
    bool (*holds)(std::string_view bytes);      // known by its content, whatever its name
    std::array<std::string_view, 4> extensions; // else by these, any case
    Converter convert;                          // nullptr: not playable, for whyNot
    TitleReader readTitle;                      // the catalogue's; nullptr: the SMF's own title
    std::string_view whyNot;
};

// The Standard MIDI file of the song (a copy of the SMF part of one, found
// where the player looks for it: at the start, behind a 128-byte block or
// inside an RMF file); nullopt with a one-line reason in errorText. format,
// when given, is set to the format the song was taken for (nullptr when none).
std::optional<std::string> convertToSmf(std::string_view bytes, std::string_view extension,
                                        std::string& errorText,
                                        const SongFormat** format = nullptr);

// The title the catalogue shows for a converted song, in Shift-JIS; empty
// for a format whose title is the SMF's own.
std::string titleOfSong(const SongFormat& format, std::string_view bytes, std::string_view dosPath);

} // namespace orventa::convert
