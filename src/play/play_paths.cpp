// The core's inputs to the directory rule of the play and session state files.
#include "play/play_paths.h"

#include "catalogue/song_table.h"
#include "platform/dos/dos.h"

namespace orventa {

std::string playDirectory() {
    return playDirectory(dos::getEnv("TMP"), dos::getEnv("TEMP"), songTable.startDir);
}

std::string playFilePath() {
    return playDirectory() + PLAY_FILE_NAME;
}

std::string sessionStatePath() {
    return playDirectory() + SESSION_FILE_NAME;
}

} // namespace orventa
