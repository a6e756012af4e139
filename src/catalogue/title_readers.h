// Title readers, one per song format. Each reads a fixed head of the file
// (at most 600 bytes, once, closed again at once), checks the signature it
// needs, and puts the stored title, or the title from the file name, into the
// caller's title buffer. Result: 0 accepts the file, 1 refuses it (cannot be
// opened, signature missing, extension not the reader's own).
//
// Each reader has a twin that works on head bytes already read: it looks at
// no more of them than its reader reads from a file, and positions past the
// end of `head` count as zero bytes, exactly as for a short file, so nothing
// is ever read outside the bytes given. The twins neither open files
// nor check extensions; the fuzz targets and tests call them directly.
#pragma once

#include "catalogue/classification.h"
#include "catalogue/title_layouts.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace orventa {

using HeadBytes = std::span<const unsigned char>;

// Bytes each reader takes from the start of the file.
constexpr std::size_t SMF_HEAD_BYTES = layout::SMF_READ_HEAD;
constexpr std::size_t MM2_HEAD_BYTES = layout::MM2_TITLE.readHead;
constexpr std::size_t RCP_HEAD_BYTES = layout::RCP_TITLE.readHead;
constexpr std::size_t MCP_HEAD_BYTES = layout::MCP_TITLE.readHead;
constexpr std::size_t BAT_HEAD_BYTES = layout::BAT_READ_HEAD;
constexpr std::size_t SNG_HEAD_BYTES = layout::SNG_PLAIN_TITLE.readHead;
constexpr std::size_t SEQ_HEAD_BYTES = layout::SEQ_TITLE.readHead;
constexpr std::size_t RMF_HEAD_BYTES = layout::RMF_TITLE.readHead;
constexpr std::size_t ESEQ_HEAD_BYTES = layout::ESEQ_READ_HEAD;

// .STD .MID .MFF: the first text or name meta event of the first track.
int readSmfTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title);
int readSmfTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title);

// .MM2: bytes 24-55.
int readMm2Title(std::string_view fullPath, std::string_view extension, TitleBuffer& title);
int readMm2TitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title);

// .RCP: bytes 32-63.
int readRcpTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title);
int readRcpTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title);

// .MCP and .MMC: bytes 2-31 and two spaces.
int readMcpTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title);
int readMcpTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title);

// .BAT: refused unless it starts with ":TTL"; the rest of that line, copied
// unchanged (never the file name).
int readBatTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title);
int readBatTitleFrom(HeadBytes head, TitleBuffer& title);

// .SNG: from byte 20 after "EXTENDER", else from byte 25.
int readSngTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title);
int readSngTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title);

// .SEQ: bytes 3-34 after "SEQ".
int readSeqTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title);
int readSeqTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title);

// .RMF: refused without the SMF at 132; the 13-byte name event at 183.
int readRmfTitle(std::string_view fullPath, std::string_view extension, TitleBuffer& title);
int readRmfTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title);

// Any other extension: refused without "ESEQ" at 11; byte 25 selects where
// the title is.
int readEseqTitle(std::string_view fullPath, TitleBuffer& title);
int readEseqTitleFrom(HeadBytes head, std::string_view fullPath, TitleBuffer& title);

} // namespace orventa
