// Fixtures of the play tests: drive A: (and B:) in temporary host
// directories, song files on them listed in the song table in display order,
// a headless screen with a key script, and the bytes of written files.
#pragma once

#include "catalogue/song_table.h"
#include "listview/list_view.h"
#include "platform/dos/dos.h"
#include "platform/pc98/pc98.h"
#include "screen/text_screen.h"
#include "settings/player_options.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orventa::test {

namespace fs = std::filesystem;

// Its helpers are public, so that the setups of a table's cases can use them.
class PlayFixture : public ::testing::Test {
  public:
    void SetUp() override {
        for (int drive = 0; drive < 2; ++drive) {
            std::string pattern = (fs::temp_directory_path() / "orventa-play-XXXXXX").string();
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            roots.emplace_back(pattern);
        }
        dos::resetDos();
        ASSERT_EQ(dos::mountDrive('A', roots[0].string()), 0);
        ASSERT_EQ(dos::mountDrive('B', roots[1].string()), 0);
        unsetenv("TMP");
        unsetenv("TEMP");
        freeSongTable();
        songTable.startDir = "A:\\TOOLS\\";
        songTable.listDir = "A:\\MUSIC";
        fs::create_directories(roots[0] / "TOOLS");
        buildDefaultOptions();
        settingsState.liveOptions = settingsState.defaultOptions;
        settingsState.allDriveMode = 0;
        settingsState.playerVersion = 0;
        listView = ListViewState{};
        pc98::startHeadless("");
        initScreen();
        clearWindow(ATTR_WHITE);
    }
    void TearDown() override {
        freeSongTable();
        dos::resetDos();
        unsetenv("TMP");
        for (const fs::path& root : roots) {
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
    }

    // The host path of a DOS path on A: or B:.
    fs::path host(const std::string& dosPath) const {
        fs::path path = roots[dosPath[0] == 'B' ? 1 : 0];
        std::string rest = dosPath.substr(3);
        for (char& c : rest) {
            if (c == '\\') {
                c = '/';
            }
        }
        return rest.empty() ? path : path / rest;
    }

    void writeHost(const std::string& dosPath, const std::string& bytes) const {
        fs::create_directories(host(dosPath).parent_path());
        std::ofstream(host(dosPath), std::ios::binary) << bytes;
    }

    std::string readHost(const std::string& dosPath) const {
        std::ifstream in(host(dosPath), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    bool exists(const std::string& dosPath) const { return fs::exists(host(dosPath)); }

    // Every name in a host directory, dot-files (temporaries) included.
    std::set<std::string> namesIn(const std::string& dosDir) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(host(dosDir))) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // The songs, in this display order, each as a file on its drive; marked
    // as asked. A song can be listed without its file (path only).
    struct Song {
        std::string path;
        bool marked = true;
        bool onDisk = true;
    };
    void listSongs(const std::vector<Song>& songs) {
        freeSongTable();
        for (int i = 0; i < TABLE_SLOTS; ++i) {
            auto entry = std::make_unique<SongEntry>();
            makeEndRecord(*entry);
            if (i < static_cast<int>(songs.size())) {
                entry->kind = KIND_MID;
                entry->path = songs[i].path;
                entry->marked = songs[i].marked ? 1 : 0;
                if (songs[i].onDisk) {
                    writeHost(songs[i].path, "MThd");
                }
            }
            songTable.viewTable[i] = entry.get();
            songTable.loadTable[i] = std::move(entry);
        }
        songTable.loadCount = static_cast<int16_t>(songs.size());
        songTable.viewCount = static_cast<uint16_t>(songs.size());
    }

    // CR LF lines from "\n" lines.
    static std::string dosText(const std::string& lines) {
        std::string text;
        for (char c : lines) {
            if (c == '\n') {
                text += '\r';
            }
            text += c;
        }
        return text;
    }

    std::vector<fs::path> roots;
};

} // namespace orventa::test
