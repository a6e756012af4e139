// The orventa command: the launcher's options, then the session.
#include "launcher/launcher.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* USAGE =
    "usage: orventa [ALL|CUR]\n"
    "Shows the song list (orventa-core), plays the songs chosen there and comes\n"
    "back to the list. ALL starts in all-drive mode, CUR in the start directory.\n"
    "\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "\n"
    "Environment: ORVENTA_DRIVES, TMP, TEMP, RUVEZEV, P_VER, ORVENTA_AUDIO\n"
    "(auto, null, wav:DIR, none), ORVENTA_SOUNDFONT, ORVENTA_PLAYER_LOG.\n"
    "See orventa(1).\n";

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // An option counts only as the sole argument; "--help ALL" goes on to the core like any other
    // arguments.
    if (args.size() == 1 && args[0] == "--help") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("orventa %s\n", ORVENTA_VERSION);
        return 0;
    }
    // Nothing else is checked here: the arguments reach the first run of the core as typed, while
    // later runs get the restart argument of the play before them.
    return orventa::launcher::runLauncher(args);
}
