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

// A version 2 Recomposer song (.RCP) of four bars in 4/4 at 48 ticks a
// quarter and 120 beats a minute: a melody, a bass line and a rhythm track.
// An event is four bytes: a key (or a command), the step to the next event,
// the gate and the velocity.
struct RcpEvent {
    int key;
    int step;
    int gate;
    int velocity;
};

std::string littleEndian(unsigned value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

constexpr int RCP_MEASURE_END = 0xFD;
constexpr int RCP_TRACK_END = 0xFE;
constexpr int RCP_PROGRAM = 0xEC;
constexpr int RCP_RHYTHM_TRACK = 0x80; // in the transposition byte: keys unchanged

std::string rcpTrack(int number, int channel, int transposition,
                     const std::vector<RcpEvent>& events) {
    std::string body;
    for (const RcpEvent& e : events) {
        body += {static_cast<char>(e.key), static_cast<char>(e.step), static_cast<char>(e.gate),
                 static_cast<char>(e.velocity)};
    }
    body += {static_cast<char>(RCP_TRACK_END), 0, 0, 0};
    std::string header = littleEndian(static_cast<unsigned>(0x2C + body.size()), 2);
    header += {static_cast<char>(number),        0, static_cast<char>(channel),
               static_cast<char>(transposition), 0, 0};
    return header + withTextAt(36, 0, "", std::string(36, ' ')) + body;
}

// Notes of the given lengths in ticks (gate a little shorter), a measure end
// after each bar; key 0 is a rest. The Recomposer, RCM version 1 and Micro
// Musician streams share this event form, each with its program command.
std::vector<RcpEvent> rcpBars(int program, const std::vector<std::pair<int, int>>& notes,
                              int velocity, int programCommand = RCP_PROGRAM, int barTicks = 192) {
    std::vector<RcpEvent> events = {{programCommand, 0, program, 0}};
    int inBar = 0;
    for (auto [key, ticks] : notes) {
        events.push_back({key, ticks, key == 0 ? 0 : ticks - ticks / 8, velocity});
        if ((inBar += ticks) == barTicks) {
            events.push_back({RCP_MEASURE_END, 0, 0, 0});
            inBar = 0;
        }
    }
    return events;
}

std::string rcpFile(std::string_view title) {
    std::string head = withTextAt(0x586, 0, "RCM-PC98V2.0(C)COME ON MUSIC\r\n");
    head.replace(0x20, 64 + 336, 64 + 336, ' ');
    head.replace(0x20, title.size(), title);
    head[0x1C0] = 48;  // ticks per quarter, low byte
    head[0x1C1] = 120; // beats per minute
    head[0x1C2] = 4;
    head[0x1C3] = 4;
    head.replace(0x1C6, 32, 32, ' ');
    head[0x1E6] = 18; // tracks
    for (int i = 0; i < 32; ++i) {
        head.replace(0x206 + i * 16, 14, 14, ' ');
    }
    for (int i = 0; i < 8; ++i) {
        head.replace(0x406 + i * 48, 24, 24, ' ');
        head.replace(0x406 + i * 48 + 24, 24, 24, '\xF7');
    }
    const std::vector<std::pair<int, int>> melody = {
        {67, 48}, {64, 24}, {67, 24}, {72, 96}, {69, 48}, {67, 48},  {64, 48}, {62, 48},
        {64, 48}, {67, 48}, {69, 24}, {67, 24}, {64, 48}, {60, 144}, {0, 48}};
    const std::vector<std::pair<int, int>> bass = {{36, 96}, {43, 96}, {45, 96}, {40, 96},
                                                   {41, 96}, {43, 96}, {36, 192}};
    std::vector<std::pair<int, int>> drums;
    for (int bar = 0; bar < 4; ++bar) {
        for (int kick : {36, 38}) {
            drums.insert(drums.end(), {{kick, 24}, {42, 24}, {kick == 36 ? 42 : 46, 24}, {42, 24}});
        }
    }
    std::string song = head + rcpTrack(1, 0, 0, rcpBars(73, melody, 100)) +
                       rcpTrack(2, 1, 0, rcpBars(33, bass, 90)) +
                       rcpTrack(3, 9, RCP_RHYTHM_TRACK, rcpBars(0, drums, 80));
    for (int n = 4; n <= 18; ++n) {
        song += rcpTrack(n, 0xFF, 0, {});
    }
    return song;
}

std::string eventBytes(const std::vector<RcpEvent>& events) {
    std::string out;
    for (const RcpEvent& e : events) {
        out += {static_cast<char>(e.key), static_cast<char>(e.step), static_cast<char>(e.gate),
                static_cast<char>(e.velocity)};
    }
    return out;
}

// An RCM version 1 song (.MCP): four bars in 4/4 at 48 ticks a quarter and
// 112 beats a minute, a melody and a bass line on tracks 1 and 2 and one
// rhythm pattern (bass drum, snare, closed hi-hat) in every bar.
constexpr int MCP_PROGRAM = 0xE0;
constexpr int MCP_END = 0xFE;

std::string mcpFile(std::string_view title) {
    std::string head = withTextAt(0x100, 2, std::string(30, ' '), "M1");
    head.replace(2, title.size(), title);
    head[0x20] = 48;
    head[0x21] = 112;
    head[0x22] = 4;
    head[0x23] = 4;
    for (int t = 0; t < 8; ++t) {
        head[0x40 + t] = static_cast<char>(t);
    }
    head[0x48] = 9;
    head.replace(0x60, 9, 9, ' ');
    head.replace(0x70, 0x90, 0x90, ' ');
    const std::string end = {static_cast<char>(MCP_END), 0, 0, 0};
    // Sixteen shots of 12 ticks; fields 1 (bass drum) and 2 (snare) in byte
    // 0, field 8 (closed hi-hat) in the top bits of byte 2.
    std::string pattern;
    for (int shot = 0; shot < 16; ++shot) {
        const int drum = shot % 8 == 0 ? 0x10 : shot % 8 == 4 ? 0x08 : 0;
        pattern += {static_cast<char>(drum), 0, static_cast<char>(shot % 2 == 0 ? 0xC0 : 0), 12};
    }
    pattern += "\xFD\0\0\0"s;
    const std::vector<std::pair<int, int>> melody = {
        {64, 48}, {67, 48}, {69, 72}, {67, 24}, {65, 48},  {64, 48}, {62, 96},
        {60, 48}, {62, 48}, {64, 48}, {67, 48}, {62, 144}, {0, 48}};
    const std::vector<std::pair<int, int>> bass = {{48, 96}, {45, 96}, {41, 96}, {43, 96},
                                                   {48, 96}, {45, 96}, {43, 192}};
    std::string song = head + pattern + end + eventBytes(rcpBars(0, melody, 100, MCP_PROGRAM)) +
                       end + eventBytes(rcpBars(32, bass, 90, MCP_PROGRAM)) + end;
    for (int t = 3; t <= 8; ++t) {
        song += end;
    }
    for (int bar = 0; bar < 4; ++bar) {
        song += "\x01\x64\x50\x3C"s; // pattern 1; velocities 100, 80, 60
    }
    return song + end;
}

// A Micro Musician song (.MMC): a waltz of four bars in 3/4 at 48 ticks a
// quarter and 132 beats a minute, a melody on track 1 and a rhythm pattern
// (bass drum on the beat, hi-hat after it) in every bar.
constexpr int MMC_PROGRAM = 0xE0;

std::string mmcFile(std::string_view title) {
    std::string head = withTextAt(0x200, 2, std::string(30, ' '), "MC");
    head.replace(2, title.size(), title);
    head[0x20] = 48;
    head[0x21] = static_cast<char>(132);
    head[0x22] = 3;
    head[0x23] = 4;
    for (int t = 0; t < 16; ++t) {
        head[0x40 + t] = static_cast<char>(t);
    }
    head.replace(0x70, 0x100, 0x100, ' ');
    const std::string end = "\xFE\xFE\xFE\xFE";
    const std::vector<std::pair<int, int>> melody = {{67, 96}, {72, 48}, {71, 48}, {69, 48},
                                                     {67, 48}, {65, 96}, {69, 48}, {67, 144}};
    std::string song = head + eventBytes(rcpBars(4, melody, 96, MMC_PROGRAM, 144)) + end;
    for (int t = 2; t <= 8; ++t) {
        song += end;
    }
    song += "\xFF\xFF\xFF\xF0";
    for (int t = 9; t <= 16; ++t) {
        song += end;
    }
    song += "\xFF\xFF\xFF\xF1" + std::string("\x01\x30\0\0", 4) + std::string("\x01\x30\0\0", 4) +
            std::string("\x01\x30\0\0", 4) + std::string("\x01\x30\0\0", 4) + end +
            "\xFF\xFF\xFF\xF3";
    std::string settings(0x3AA, '\0');
    settings[0x000] = 36; // instrument 0: bass drum
    settings[0x001] = 42; // instrument 1: closed hi-hat
    settings[0x041] = 9;  // the rhythm channel
    settings[0x042] = 6;  // gates
    settings[0x043] = 6;
    settings.replace(0x362, 64, 64, static_cast<char>(144)); // bar lengths
    const char velocities[8] = {0, 30, 50, 70, 90, 100, 110, 127};
    settings.replace(0x3A2, 8, velocities, 8);
    song += settings + "\xFF\xFF\xFF\xF4";
    // Pattern 1: bass drum (strength 5) at 0, hi-hat (strength 3) at 48 and 96.
    song += std::string("\x00\xA0\x30\x61\x60\x61\x90\x00\xFE\xFE", 10);
    for (int p = 2; p <= 64; ++p) {
        song += std::string("\x90\x00\xFE\xFE", 4);
    }
    return song + "\xFF\xFF\xFF\xF5";
}

// A Ballade song (.SNG) of version 2.00: four bars in 4/4 at 48 ticks a
// quarter, a tempo slider of 48 (90 beats a minute), a melody in part 1 and
// a bass line in part 2. Every number is little-endian.
std::string sngPart(int module, std::string_view name,
                    const std::vector<std::pair<int, int>>& notes, int velocity) {
    std::string area1;
    for (auto [key, ticks] : notes) {
        area1 += {static_cast<char>(key),
                  static_cast<char>(key == 0 ? 0 : ticks - ticks / 8),
                  static_cast<char>(ticks),
                  0,
                  static_cast<char>(velocity),
                  0,
                  0,
                  0};
    }
    area1 += "\xFC" + std::string(7, '\0');
    const std::string area2 = "\xFC\0\0\0"s;
    std::string block(158, '\0');
    block.replace(81, name.size(), name);
    block[94] = static_cast<char>(module);
    block.replace(112, 2, littleEndian(static_cast<unsigned>(area1.size()), 2));
    block.replace(114, 2, littleEndian(static_cast<unsigned>(area2.size()), 2));
    return block + area1 + area2;
}

std::string sngFile(std::string_view title) {
    std::string song =
        withTextAt(0x46, 0, "BALLADE SONG Ver. 2.00 \r\n" + std::string(title) + "\r\n\x1A");
    std::string conductor(77, '\0');
    conductor += littleEndian(192, 2) + "\x04\x04" + std::string(8, '\0') +
                 "\xFF\x7F\xFF\xFF\xFF\xFF" + std::string(6, '\0') + littleEndian(768, 2) +
                 littleEndian(48, 2);
    std::vector<std::string> parts = {
        sngPart(4, "PIANO",
                {{72, 72},
                 {71, 24},
                 {69, 48},
                 {67, 48},
                 {65, 96},
                 {64, 96},
                 {62, 48},
                 {64, 48},
                 {65, 48},
                 {67, 48},
                 {60, 192}},
                96),
        sngPart(4, "BASS", {{41, 192}, {36, 192}, {43, 192}, {36, 192}}, 80)};
    for (int p = 3; p <= 10; ++p) {
        parts.push_back(sngPart(p == 10 ? 5 : 4, "", {}, 0));
    }
    song += littleEndian(static_cast<unsigned>(conductor.size()), 4);
    for (const std::string& part : parts) {
        song += littleEndian(static_cast<unsigned>(part.size() - 81), 4);
    }
    song += std::string(94, '\0') + conductor;
    for (const std::string& part : parts) {
        song += part;
    }
    return song;
}

// A version 3 Recomposer song (.G36): the opening of the Ode to Joy over a
// bass line, and one bar of drums played four times by a loop. Events are
// six bytes: a key (or a command), the velocity, the step and the gate (the
// command's first parameter), the last two little-endian.
constexpr int RCP_LOOP_END = 0xF8;
constexpr int RCP_LOOP_START = 0xF9;

std::string g36Track(int number, int channel, int transposition,
                     const std::vector<RcpEvent>& events) {
    std::string body;
    for (const RcpEvent& e : events) {
        body += {static_cast<char>(e.key), static_cast<char>(e.velocity)};
        body += littleEndian(static_cast<unsigned>(e.step), 2) +
                littleEndian(static_cast<unsigned>(e.gate), 2);
    }
    body += {static_cast<char>(RCP_TRACK_END), 0, 0, 0, 0, 0};
    std::string header = littleEndian(static_cast<unsigned>(0x2E + body.size()), 4);
    header += {static_cast<char>(number),        0, static_cast<char>(channel),
               static_cast<char>(transposition), 0, 0};
    return header + std::string(36, ' ') + body;
}

std::string g36File(std::string_view title) {
    std::string head = withTextAt(0xC98, 0, "COME ON MUSIC RECOMPOSER RCP3.0");
    head.replace(0x20, 128 + 360, 128 + 360, ' ');
    head.replace(0x20, title.size(), title);
    head.replace(0x208, 8, littleEndian(18, 2) + littleEndian(48, 2) + littleEndian(120, 2));
    head[0x20E] = 4;
    head[0x20F] = 4;
    head.replace(0x298, 48, 48, ' ');
    for (int i = 0; i < 8; ++i) {
        head.replace(0xB18 + i * 48, 23, 23, ' ');
        head.replace(0xB18 + i * 48 + 23, 25, 25, '\xF7');
    }
    const std::vector<std::pair<int, int>> melody = {
        {64, 48}, {64, 48}, {65, 48}, {67, 48}, {67, 48}, {65, 48}, {64, 48}, {62, 48},
        {60, 48}, {60, 48}, {62, 48}, {64, 48}, {64, 72}, {62, 24}, {62, 96}};
    const std::vector<std::pair<int, int>> bass = {
        {48, 192}, {43, 192}, {45, 96}, {41, 96}, {43, 192}};
    std::vector<RcpEvent> drums = {{RCP_LOOP_START, 1, 0, 0}};
    for (int kick : {36, 38, 36, 38}) {
        drums.insert(drums.end(), {{kick, 24, 20, 90}, {42, 24, 20, 70}});
    }
    drums.insert(drums.end(), {{RCP_MEASURE_END, 0, 0, 0}, {RCP_LOOP_END, 4, 0, 0}});
    std::string song = head + g36Track(1, 0, 0, rcpBars(0, melody, 100)) +
                       g36Track(2, 1, 0, rcpBars(32, bass, 90)) +
                       g36Track(3, 9, RCP_RHYTHM_TRACK, drums);
    for (int n = 4; n <= 18; ++n) {
        song += g36Track(n, 0xFF, 0, {});
    }
    return song;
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
        // First in the list, so that the first RETURN plays a song.
        {"AKATOMBO.MID", midiFile(sjis("赤とんぼ"), {60, 69, 69, 67, 69, 72, 74, 72, 69, 67},
                                  {2, 2, 3, 1, 2, 2, 1, 1, 2, 6})},
        {"MOONLITE.MID", midiFile("Moonlight Walk", scale)},
        {"SAKURA.MID", midiFile(sjis("さくらさくら"), sakura, sakuraEighths)},
        {"BLOCK.STD", std::string(128, '\0') + midiFile(sjis("ブロック付きの標準ファイル"), scale)},
        {"FURUSATO.MFF",
         midiFile(sjis("故郷（ふるさと）"), {67, 67, 67, 69, 71, 69, 67, 69, 71, 72, 71},
                  {2, 2, 2, 3, 1, 2, 2, 2, 2, 4, 2})},
        {"HELLO.MM2", withTextAt(64, 24, sjis("ハローミュージック！"))},
        {"RECOMP.RCP", rcpFile("Recomposed Evening")},
        {"RECOMP3.G36", g36File("Ode to Joy, recomposed")},
        {"RCMONE.MCP", mcpFile(sjis("ＲＣＭの小品"))},
        {"MICRO.MMC", mmcFile("Micro Waltz")},
        {"BALLAD.SNG", sngFile(sjis("バラード第一番"))},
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
