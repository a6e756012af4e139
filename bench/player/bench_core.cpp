// The list program as the play list benchmark needs it: its first run
// writes BENCH_PLAY_LIST (a host file, consumed) as the play file and ends
// with the play list's code; a run that finds no such file quits.
#include "contract/exit_codes.h"
#include "contract/play_files.h"
#include "platform/dos/dos.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

int main() {
    namespace dos = orventa::dos;
    const char* listPath = std::getenv("BENCH_PLAY_LIST");
    std::ifstream in(listPath != nullptr ? listPath : "", std::ios::binary);
    std::string errorText;
    if (!in || dos::startDos(errorText) != 0) {
        return 0;
    }
    std::stringstream list;
    list << in.rdbuf();
    std::remove(listPath);
    std::string playFile = orventa::playDirectory(dos::getEnv("TMP"), dos::getEnv("TEMP"),
                                                  dos::getCurrentDirectory().value_or("")) +
                           orventa::PLAY_FILE_NAME;
    dos::DosFile* file = dos::openFile(playFile, "w");
    if (file == nullptr) {
        return orventa::exitValue(orventa::ExitCode::StartFailed);
    }
    dos::writeText(list.str(), file);
    dos::closeFile(file);
    return orventa::exitValue(orventa::ExitCode::PlayList);
}
