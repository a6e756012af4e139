// The orventa command: the launcher's options, then the session.
#include "launcher/launcher.h"
#include "launcher/song_export.h"
#include "platform/codepage/sjis_text.h"
#include "player/midi_port.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

namespace {

// Answers the requests that end at once (help, ports, version, the export of a song) and otherwise
// turns the arguments into a start directory and a drive mode for runLauncher. main tries them in
// that order, so parseCommandLine sees only what none of them took, and a misplaced option such as
// "ALL --help" ends there as a refusal. Results go to stdout and reasons to stderr. Refused
// arguments give USAGE_ERROR, while a failed export or an empty port list gives 1.
constexpr const char* USAGE_LINE = "usage: orventa [DIR] [ALL|CUR]";
constexpr const char* TO_SMF_USAGE_LINE = "usage: orventa --to-smf SONG OUT.mid";

constexpr const char* HELP_TEXT =
    "Shows the song list (orventa-core), plays the songs chosen there and comes\n"
    "back to the list. DIR is the folder to list (without a drive table it is\n"
    "drive A:; with one it must lie on one of its drives); the working directory\n"
    "by default. ALL starts in all-drive mode, CUR in the start directory.\n"
    "\n"
    "  -h, --help  this text\n"
    "  --ports     the MIDI ports ORVENTA_AUDIO=midi:PORT can name\n"
    "  --version   the version\n"
    "  --to-smf SONG OUT.mid  writes the song (any format the player plays) as a\n"
    "              Standard MIDI file and ends\n"
    "\n"
    "Drives: ORVENTA_DRIVES, else ~/.config/orventa/drives (one drive a line,\n"
    "LETTER [removable] = PATH). Environment: TMP, TEMP, RUVEZEV, P_VER,\n"
    "ORVENTA_AUDIO (auto, NAME[:DEVICE], null, wav:DIR, midi:PORT, none),\n"
    "ORVENTA_SOUNDFONT, ORVENTA_GAIN, ORVENTA_MIDI_RESET_MS, ORVENTA_PLAYER_LOG.\n"
    "See orventa(1).\n";

struct CommandLine {
    std::string startDir;              // absolute, or empty for the working directory
    std::vector<std::string> coreArgs; // ALL or CUR, as given
};

// ASCII case does not matter, so "all" and "Cur" count too; the caller passes the argument on as
// typed.
bool isDriveMode(std::string_view arg) {
    std::string upper = orventa::codepage::upperAscii(arg);
    return upper == "ALL" || upper == "CUR";
}

// DIR first, then the drive mode; anything else is refused with why.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& why) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The mode counts only as the last argument: "music all" fills both fields, whereas "ALL
        // music" falls through to the refusal below. A folder that is itself called ALL can be
        // given as ./ALL, which does not match here.
        if (isDriveMode(arg) && i + 1 == args.size()) {
            line.coreArgs = {arg};
        } else if (arg.starts_with("-")) {
            why = "unknown option " + arg;
            return std::nullopt;
        } else if (i > 0 || isDriveMode(arg)) {
            why = "unexpected argument " + arg;
            return std::nullopt;
        } else {
            std::error_code error;
            // canonical makes the path absolute, as startDir requires, and fails for one that does
            // not exist; a plain file gets through it and is caught by is_directory. The
            // error_code overloads bring both cases to the same message instead of an exception.
            std::filesystem::path dir = std::filesystem::canonical(arg, error);
            if (error || !std::filesystem::is_directory(dir, error)) {
                why = "no such directory: " + arg;
                return std::nullopt;
            }
            line.startDir = dir.string();
        }
    }
    return line;
}

// One port a line, as a PORT can name it; 1 when there is none.
int listPorts() {
    orventa::player::MidiPortList list = orventa::player::listMidiPorts();
    for (const orventa::player::MidiPortEntry& entry : list.ports) {
        std::printf("%s\n", orventa::player::portLine(entry).c_str());
    }
    if (list.ports.empty()) {
        std::fprintf(stderr, "orventa: no MIDI output port: %s\n", list.missing.c_str());
        return 1;
    }
    return 0;
}

// orventa --to-smf SONG OUT.mid: the exit code; nullopt when the command
// line asks for something else.
std::optional<int> runToSmf(const std::vector<std::string>& args) {
    // nullopt lets main go on to the ordinary command line. Once --to-smf stands first there is
    // always a code, so a wrong count of arguments cannot start a session.
    if (args.empty() || args[0] != "--to-smf") {
        return std::nullopt;
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "orventa: --to-smf takes a song and a file to write\n%s\n",
                     TO_SMF_USAGE_LINE);
        return orventa::launcher::USAGE_ERROR;
    }
    std::string why;
    if (orventa::launcher::exportSongAsSmf(args[1], args[2], why) != 0) {
        std::fprintf(stderr, "orventa: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("%s\n%s\n%s", USAGE_LINE, TO_SMF_USAGE_LINE, HELP_TEXT);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--ports") {
        return listPorts();
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("orventa %s\n", ORVENTA_VERSION);
        return 0;
    }
    // The test is whether a code is there, not its value: a successful export holds 0 and must
    // still end the program here.
    if (std::optional<int> code = runToSmf(args)) {
        return *code;
    }
    std::string why;
    std::optional<CommandLine> line = parseCommandLine(args, why);
    if (!line) {
        std::fprintf(stderr, "orventa: %s\n%s\n", why.c_str(), USAGE_LINE);
        return orventa::launcher::USAGE_ERROR;
    }
    return orventa::launcher::runLauncher(line->startDir, line->coreArgs);
}
