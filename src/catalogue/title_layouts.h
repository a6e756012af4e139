// Where each song format keeps its title: the one description that the title
// readers and the title writers share, so that a title written is the title
// read back. Offsets are bytes from the start of the file (for the Standard
// MIDI file, from its header position); signatures compare byte for byte.
#pragma once

#include "catalogue/song_bytes.h"

#include <cstddef>
#include <string_view>

namespace orventa::layout {

// Bytes that must stand at an offset for a format to be recognised.
struct Signature {
    std::size_t offset;
    std::string_view bytes;
};

// The signature, its offset counted from base.
template <class Bytes>
constexpr bool hasSignature(const Bytes& bytes, Signature signature, std::size_t base = 0) {
    return hasBytesAt(bytes, base + signature.offset, signature.bytes);
}

// A title at a fixed place. The reader reads readHead bytes and takes
// readLength of them from offset; the writer reads writeHead bytes (the
// head it writes back, grown with zero bytes when the file is shorter) and
// puts writeLength bytes (the title's length L) at offset.
struct FixedTitle {
    std::size_t readHead;
    std::size_t writeHead;
    std::size_t offset;
    std::size_t readLength;
    std::size_t writeLength;
};

// ---- Standard MIDI file ------------------------------------------------------

// The header stands at 0, or after a block of 128 bytes; it is taken to be 14
// bytes long, so the first track's chunk follows at 14, its length field at
// 18 and its events at 22.
constexpr std::size_t SMF_READ_HEAD = 260;
constexpr std::size_t SMF_BLOCK_BYTES = 128;
constexpr Signature SMF_HEADER{0, "MThd"};
constexpr Signature SMF_TRACK{14, "MTrk"};
constexpr std::size_t SMF_TRACK_LENGTH = 18;
constexpr std::size_t SMF_EVENTS = 22;
// A title event must start within this distance of the header position.
constexpr std::size_t SMF_WALK_LIMIT = 256;
// The title is the data of a meta event (0xFF) at delta time zero, of one of
// these types, with a one-byte length below 0x80.
constexpr unsigned char SMF_META = 0xFF;
constexpr unsigned char SMF_TEXT_EVENT = 0x01;
constexpr unsigned char SMF_NAME_EVENT = 0x03;
constexpr unsigned char SMF_LONG_LENGTH = 0x80;
// The writer's event: a text event of L bytes at delta time zero.
constexpr std::size_t SMF_TITLE_BYTES = 34;
constexpr std::size_t SMF_EVENT_HEAD = 4; // delta time, 0xFF, type, length

// ---- Fixed places ------------------------------------------------------------

constexpr FixedTitle MM2_TITLE{64, 58, 24, 32, 34};
constexpr FixedTitle RCP_TITLE{66, 66, 32, 32, 34};
// The reader pads the 30 bytes with two spaces.
constexpr FixedTitle MCP_TITLE{40, 32, 2, 30, 30};

// .SNG: "EXTENDER" at 0 selects the first layout, whose title the writer ends
// with a NUL after its L bytes; any other file has the second.
constexpr Signature SNG_EXTENDER{0, "EXTENDER"};
constexpr FixedTitle SNG_EXTENDER_TITLE{200, 115, 20, 32, 34};
constexpr FixedTitle SNG_PLAIN_TITLE{200, 115, 25, 32, 34};

// .SEQ: the reader wants "SEQ" at 0; the writer checks nothing.
constexpr Signature SEQ_SIGNATURE{0, "SEQ"};
constexpr FixedTitle SEQ_TITLE{36, 55, 3, 32, 52};

// .RMF: a Standard MIDI file after a block of 132 bytes, its title the data
// of a 13-byte name event at delta time zero.
constexpr Signature RMF_HEADER{132, "MThd"};
constexpr Signature RMF_TRACK{146, "MTrk"};
constexpr Signature RMF_NAME_EVENT{183, std::string_view("\x00\xFF\x03\x0D", 4)};
constexpr FixedTitle RMF_TITLE{208, 208, 187, 13, 13};

// ESEQ data: "ESEQ" at 11; the byte at 25 selects the title's place.
constexpr Signature ESEQ_SIGNATURE{11, "ESEQ"};
constexpr std::size_t ESEQ_SELECTOR = 25;
constexpr std::size_t ESEQ_READ_HEAD = 600;
constexpr std::size_t ESEQ_WRITE_HEAD = 579;
struct EseqPlace {
    unsigned char selector;
    std::size_t offset;
    std::size_t length; // read and written alike
};
constexpr EseqPlace ESEQ_PLACES[] = {{0x00, 563, 16}, {0x21, 60, 11}, {0x40, 87, 32}};

// The place the selector byte names; nullptr for any other value.
constexpr const EseqPlace* eseqPlaceOf(unsigned char selector) {
    for (const EseqPlace& place : ESEQ_PLACES) {
        if (place.selector == selector) {
            return &place;
        }
    }
    return nullptr;
}

// .BAT: a first line ":TTL" and the title.
constexpr Signature BAT_SIGNATURE{0, ":TTL"};
constexpr std::size_t BAT_READ_HEAD = 36;
constexpr std::size_t BAT_TITLE_OFFSET = 4;
constexpr std::size_t BAT_TITLE_BYTES = 32;

} // namespace orventa::layout
