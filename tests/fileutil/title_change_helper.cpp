// A title change in a process of its own, for the tests that kill it midway
// or run it on a full disk in a mount namespace of its own.
//   title_change_helper change DIR NAME: drive A: is DIR; changes the title
//     of A:\NAME to "Written"; exit 0 changed, 1 untouched, 2 not changed.
//   title_change_helper fulldisk DIR: DIR is a small file system; songs that
//     fill most of it must come out of a change whole and alone; exit 0 when
//     they do, 10 and up when not, 77 when the disk cannot be set up.
#include "fileutil/title_writer.h"
#include "fileutil_fixture.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"
#include "platform/pc98/pc98.h"
#include "screen/text_screen.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace orventa;
namespace fs = std::filesystem;

constexpr int EXIT_CANNOT_SET_UP = 77;

TitleChange changeOf(const std::string& name) {
    SongEntry song;
    song.path = "A:\\" + name;
    return runTitleWriter(song, titleFormatOf(codepage::splitPath(song.path).ext),
                          test::titleWritten);
}

int fullDisk(const fs::path& dir) {
    for (std::size_t size : {40u * 1024, 24u * 1024}) {
        for (const auto& e : fs::directory_iterator(dir)) {
            fs::remove(e.path());
        }
        const std::string song =
            test::smfSong(test::metaEvent(0x03, "Full") + std::string(size, 'f'));
        std::ofstream out(dir / "FULL.MID", std::ios::binary);
        if (!out.write(song.data(), static_cast<std::streamsize>(song.size())).flush()) {
            return EXIT_CANNOT_SET_UP;
        }
        out.close();
        if (changeOf("FULL.MID") != TitleChange::NotChanged) {
            std::fprintf(stderr, "a change of %zu bytes did not fail\n", song.size());
            return 10;
        }
        if (test::readHost(dir / "FULL.MID") != song) {
            std::fprintf(stderr, "the song of %zu bytes is not whole\n", song.size());
            return 11;
        }
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename() != "FULL.MID") {
                std::fprintf(stderr, "left behind: %s\n", e.path().filename().c_str());
                return 12;
            }
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || dos::mountDrive('A', argv[2]) != 0) {
        return 64;
    }
    pc98::startHeadless("");
    initScreen();
    if (std::strcmp(argv[1], "change") == 0 && argc == 4) {
        return static_cast<int>(changeOf(argv[3]));
    }
    if (std::strcmp(argv[1], "fulldisk") == 0) {
        return fullDisk(argv[2]);
    }
    return 64;
}
