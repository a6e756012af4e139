// File classification: whether a directory entry is a song, its FormatKind,
// and the title shown for it, written into songTable.scanResult. Also the
// small text helpers the title readers share (name title, 32-byte cut,
// date-and-time text). All text is Shift-JIS bytes.
#pragma once

#include "catalogue/song_table.h"

#include <cstdint>
#include <string_view>

namespace orventa {

// A title buffer: at most 32 bytes of text and a NUL, the rest zero.
using TitleBuffer = char[TITLE_BYTES];

// Labels of the 16 kind bits, bit 0 "SNG" to bit 15 "BAT"; bits 11-14 "xxx".
extern const char* const KIND_LABELS[16];

// 0 when the entry is a song and scanResult holds its kind, fileName, title
// and dateTime; -1 when it is not (scanResult is then not valid). directory
// ends in a backslash; date and time are DOS packed; attributes the
// find-first attribute byte. Files are opened only through the title readers.
int classifyFile(std::string_view directory, std::string_view name, std::uint16_t date,
                 std::uint16_t time, std::uint8_t attributes);

// The kind that the extension (with its dot, any case, empty for none) gives
// before any reader looks at the content; 0 when the file is excluded.
FormatKind kindFromExtension(std::string_view extension);

// 1-based place of the extension (exact bytes) in the reader list
// ".SNG.STD.MID.MFF.MM2.RCP.MCP.MMC.SEQ.RMF.BAT"; 0 when not in it.
int readerNumber(std::string_view extension);

// The file's base name and extension with its dot, taken from the path
// (SONG.MID from A:\MUSIC\SONG.MID).
void titleFromFileName(TitleBuffer& title, std::string_view fullPath);

// The text (at most 32 bytes of it) when it holds a byte other than a space,
// else the title from the file name.
void titleOrFileName(TitleBuffer& title, std::string_view text, std::string_view fullPath);

// Cuts the title in place to at most 32 bytes without leaving half of a
// two-byte character; a lead byte at byte 31 or before a NUL becomes a space.
void cutTitle(TitleBuffer& title);

// "%04u/%02u/%02u \x86E %02u:%02u:%02u" of a DOS packed date and time.
void formatDateTime(char (&buffer)[DATE_TIME_BYTES], std::uint16_t date, std::uint16_t time);

} // namespace orventa
