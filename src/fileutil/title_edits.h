// The title edits of every song format, on bytes: what a song file becomes
// when its title is replaced, and what its writer shows as the old title.
// They work on the whole file's bytes in memory and touch no file; the
// places come from the description the title readers use.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orventa {

// The writer a song's extension chooses; any extension without one of its
// own takes the ESEQ writer.
enum class TitleFormat { Smf, Mm2, Rcp, Mcp, Sng, Seq, Rmf, Eseq, Bat };

TitleFormat titleFormatOf(std::string_view extension);

// The length L of the format's title, for the file's bytes (the ESEQ place
// depends on them); 0 when the file has no place for a title (an ESEQ file
// whose selector names none).
std::size_t titleLengthOf(TitleFormat format, std::string_view songBytes);

// The old title the writer shows, from the head of the file: the stored
// bytes from the title's place up to the first NUL, at most L of them (the
// rest of the first line after ":TTL" for a batch file). The SMF and RMF
// writers show the catalogue title instead.
std::string storedTitleOf(TitleFormat format, std::string_view songBytes);

enum class EditRefusal {
    NotThisFormat, // a signature is missing: the file is left as it is
    Damaged,       // the Standard MIDI file's track is shorter than its title event
};

struct TitleEdit {
    std::optional<EditRefusal> refusal;
    std::string bytes; // the whole new file, when not refused
};

// The song's new bytes with sjisTitle (exactly L bytes, space-padded) in
// place. Outside the title bytes and the track length of a Standard MIDI
// file, every byte of the file is kept; a head longer than the file is
// written whole, zero bytes filling it.
TitleEdit editTitle(TitleFormat format, std::string_view songBytes, std::string_view sjisTitle);

} // namespace orventa
