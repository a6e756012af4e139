// The directory rule of the play and session state files.
#include "play/play_paths.h"

#include "catalogue/song_table.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"

#include <optional>

namespace orventa {

std::string playDirectory() {
    std::optional<std::string> variable = dos::getEnv("TMP");
    if (!variable) {
        variable = dos::getEnv("TEMP");
    }
    return codepage::withBackslash(variable.value_or(songTable.startDir));
}

std::string playFilePath() {
    return playDirectory() + PLAY_FILE_NAME;
}

std::string sessionStatePath() {
    return playDirectory() + SESSION_FILE_NAME;
}

} // namespace orventa
