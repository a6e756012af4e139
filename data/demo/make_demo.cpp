// Writes the demo song collection: a few small songs of every format the
// catalogue reads, with Japanese and English titles, one subdirectory, a
// file the catalogue excludes and a batch file with a title line. Titles are
// written here in UTF-8 and stored in Shift-JIS. Usage: make_demo DIRECTORY
#include "platform/codepage/codepage.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

using orventa::codepage::sjis;
using namespace std::string_literals;

std::string bigEndian(unsigned value, int bytes) {
    std::string out;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
    return out;
}

std::string metaEvent(unsigned char type, std::string_view data) {
    return "\0\xFF"s + static_cast<char>(type) + static_cast<char>(data.size()) + std::string(data);
}

std::string varLength(unsigned value) {
    std::string out(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0) {
        out.insert(out.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    }
    return out;
}

// A playable format-0 file: tempo, the name, a short melody, end of track.
// Each note lasts its number of eighths (a quarter note when none is given),
// at 480 ticks a quarter and 120 beats a minute.
std::string midiFile(std::string_view sjisTitle, const std::vector<int>& notes,
                     const std::vector<int>& eighths = {}) {
    std::string track = metaEvent(0x51, "\x07\xA1\x20") + metaEvent(0x03, sjisTitle);
    track += "\0\xC0\x00"s; // program change: piano
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const unsigned ticks = 240u * (i < eighths.size() ? eighths[i] : 2);
        track += "\0\x90"s + static_cast<char>(notes[i]) + "\x60";
        track += varLength(ticks) + "\x80" + static_cast<char>(notes[i]) + '\0';
    }
    track += "\0\xFF\x2F\0"s;
    return "MThd"s + bigEndian(6, 4) + bigEndian(0, 2) + bigEndian(1, 2) + bigEndian(480, 2) +
           "MTrk" + bigEndian(static_cast<unsigned>(track.size()), 4) + track;
}

// Zero bytes up to `size`, with the text placed at `offset`.
std::string withTextAt(std::size_t size, std::size_t offset, std::string_view text,
                       std::string head = "") {
    head.resize(std::max(size, offset + text.size()), '\0');
    head.replace(offset, text.size(), text);
    return head;
}

std::string rmfFile(std::string_view title13) {
    std::string file(132, '\0');
    std::string track = metaEvent(0x01, std::string(25, ' ')) + metaEvent(0x03, title13);
    track += "\0\x90\x45\x60\x83\x60\x80\x45\0\0\xFF\x2F\0"s;
    file += "MThd"s + bigEndian(6, 4) + bigEndian(0, 2) + bigEndian(1, 2) + bigEndian(480, 2) +
            "MTrk" + bigEndian(static_cast<unsigned>(track.size()), 4) + track;
    return file;
}

std::string eseqFile(std::string_view title) {
    std::string file = withTextAt(600, 11, "ESEQ");
    file[25] = '@';
    return withTextAt(600, 87, title, file);
}

struct DemoFile {
    const char* path;
    std::string bytes;
};

std::vector<DemoFile> demoFiles() {
    const std::vector<int> scale = {60, 62, 64, 65, 67, 69, 71, 72};
    // Sakura sakura, its first three lines.
    const std::vector<int> sakura = {69, 69, 71, 69, 69, 71, 69, 71, 72, 71, 69,
                                     71, 69, 65, 64, 60, 64, 65, 64, 64, 60, 59};
    const std::vector<int> sakuraEighths = {2, 2, 4, 2, 2, 4, 2, 2, 2, 2, 2,
                                            1, 1, 4, 2, 2, 2, 2, 2, 1, 1, 4};
    return {
        {"MOONLITE.MID", midiFile("Moonlight Walk", scale)},
        {"SAKURA.MID", midiFile(sjis("さくらさくら"), sakura, sakuraEighths)},
        {"BLOCK.STD", std::string(128, '\0') + midiFile(sjis("ブロック付きの標準ファイル"), scale)},
        {"FURUSATO.MFF",
         midiFile(sjis("故郷（ふるさと）"), {67, 67, 67, 69, 71, 69, 67, 69, 71, 72, 71},
                  {2, 2, 2, 3, 1, 2, 2, 2, 2, 4, 2})},
        {"HELLO.MM2", withTextAt(64, 24, sjis("ハローミュージック！"))},
        {"RECOMP.RCP", withTextAt(66, 32, "Recomposed Evening", "RCP demo")},
        {"RCMONE.MCP", withTextAt(40, 2, sjis("ＲＣＭの小品"))},
        {"MICRO.MMC", withTextAt(40, 2, "Micro Waltz")},
        {"BALLAD.SNG", withTextAt(200, 25, sjis("バラード第一番") + "\r\n")},
        {"EXPERT.SNG", withTextAt(200, 20, "Expert Extender", "EXTENDER")},
        {"GEITAS.SEQ", "SEQ" + sjis("芸達者のテーマ") + "\r\n" + std::string(20, '\0')},
        {"RITTOR.RMF", rmfFile("Rittor Sample")},
        {"ESEQDEMO.ESQ", eseqFile(sjis("エスイーキューの調べ"))},
        {"EVENING.BAT",
         ":TTL " + sjis("夕べの演奏会") + "\r\npeluxv3 MOONLITE.MID\r\npeluxv3 SAKURA.MID\r\n"},
        {"README.TXT", "Demo songs made by the build; the catalogue never lists this file.\r\n"},
        {"CLASSIC/CANON.MID", midiFile("Canon in D", {74, 69, 71, 66, 67, 62, 67, 69})},
        {"CLASSIC/ELISE.MID",
         midiFile(sjis("エリーゼのために"), {76, 75, 76, 75, 76, 71, 74, 72, 69, 60, 64, 69, 71},
                  {1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 3})},
    };
}

bool writeWhole(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// Time stamps of the 1990s, a few days apart, so that sorting by time shows
// an order of its own and the list looks the same on every build.
bool stampFile(const std::filesystem::path& path, int index) {
    std::tm local{};
    local.tm_year = 92 + index % 6;
    local.tm_mon = (index * 5) % 12;
    local.tm_mday = 1 + (index * 7) % 28;
    local.tm_hour = 9 + index % 12;
    local.tm_min = (index * 13) % 60;
    local.tm_sec = (index * 22) % 60;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const timespec times[2] = {{when, 0}, {when, 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo DIRECTORY\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::error_code error;
    int index = 0;
    for (const DemoFile& file : demoFiles()) {
        const std::filesystem::path path = root / file.path;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error || !writeWhole(path, file.bytes) || !stampFile(path, index++)) {
            std::fprintf(stderr, "make_demo: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
