// The title comes from the catalogue's own reader, so that the list and the
// player's screen name a song alike.
#include "player/recomposer_song.h"

#include "catalogue/title_readers.h"

#include <cstring>

namespace orventa::player {

RecomposerVersion recomposerVersionOf(std::string_view bytes) {
    if (bytes.starts_with(RCP_V2_SIGNATURE)) {
        return RecomposerVersion::V2;
    }
    if (bytes.starts_with(RCP_V3_SIGNATURE)) {
        return RecomposerVersion::V3;
    }
    return RecomposerVersion::None;
}

bool recomposerHeaderComplete(std::string_view bytes, RecomposerVersion version) {
    switch (version) {
    case RecomposerVersion::V2:
        return bytes.size() > RCP_V2_HEADER_BYTES;
    case RecomposerVersion::V3:
        return bytes.size() > RCP_V3_HEADER_BYTES;
    case RecomposerVersion::None:
        break;
    }
    return false;
}

std::string recomposerTitle(std::string_view bytes, std::string_view dosPath) {
    HeadBytes head(reinterpret_cast<const unsigned char*>(bytes.data()),
                   std::min(bytes.size(), RCP_HEAD_BYTES));
    TitleBuffer title = {};
    readRcpTitleFrom(head, dosPath, title);
    return std::string(title, strnlen(title, sizeof title));
}

} // namespace orventa::player
