// Rewriting a song file without ever losing it. The new bytes and a copy of
// the old ones are each written whole to an exclusive temporary beside
// their target and put on the disk before either replaces anything; then
// the copy replaces NAME.BAK and the new bytes replace the song, each in one
// step. Whatever fails or is killed on the way, the song holds its old bytes
// or its new ones, and NAME.BAK its old bytes or the song's previous ones.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orventa {

// Results of readSongFile.
constexpr int SONG_READ = 0;
constexpr int SONG_NOT_OPENED = 1;
constexpr int SONG_READ_FAILED = -1;
constexpr int SONG_TOO_LARGE = -2;

// Larger than any real song of these formats (the sequencers' songs fit in
// the PC-9801's memory; the largest Standard MIDI files run to a few MB), and
// the player's own bound: a sparse or runaway file is refused before it is
// copied twice.
constexpr std::size_t REWRITTEN_SONG_BYTES_MAX = 16 * 1024 * 1024;

// The whole file in binary into bytes; SONG_TOO_LARGE past
// REWRITTEN_SONG_BYTES_MAX, read no further.
int readSongFile(std::string_view dosPath, std::string& bytes);

// The song's drive, directory and base name with ".BAK" (SONG.MID gives
// SONG.BAK; SONG.MID and SONG.RCP share one).
std::string backupPathOf(std::string_view songPath);

// 0 when the song holds newBytes and NAME.BAK holds oldBytes, the bytes the
// song held; -1 when the song still holds its old bytes. The song keeps its
// host name and its permission bits, and NAME.BAK gets the song's; a new
// NAME.BAK gets that DOS name on the host.
int replaceSongFile(std::string_view songPath, std::string_view oldBytes,
                    std::string_view newBytes);

} // namespace orventa
