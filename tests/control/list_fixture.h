// A headless screen and a song table filled in memory, for the tests of the
// list loop: no drive and no file are needed.
#pragma once

#include "catalogue/song_table.h"
#include "listview/list_view.h"
#include "platform/pc98/pc98.h"
#include "screen/text_screen.h"
#include "settings/player_options.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace orventa {

// Song i (0-based) is SONGi.MID with the title "Title <letter>" where the
// letters run backwards, so a title sort reverses the load order.
inline void fillSongTable(int count) {
    freeSongTable();
    for (int i = 0; i < TABLE_SLOTS; ++i) {
        auto entry = std::make_unique<SongEntry>();
        if (i < count) {
            entry->kind = KIND_MID;
            std::snprintf(entry->fileName, sizeof entry->fileName, "%-8s%-4s",
                          ("SONG" + std::to_string(i)).c_str(), ".MID");
            std::snprintf(entry->title, sizeof entry->title, "%-32s",
                          (std::string("Title ") + char('z' - i % 26)).c_str());
            std::snprintf(entry->dateTime, sizeof entry->dateTime, "%04d/01/01 \x86\x45 00:00:00",
                          1990 + i % 10);
            entry->path = "A:\\" + std::string("SONG") + std::to_string(i) + ".MID";
        } else {
            makeEndRecord(*entry);
        }
        songTable.viewTable[i] = entry.get();
        songTable.loadTable[i] = std::move(entry);
    }
    songTable.loadCount = static_cast<int16_t>(count);
    songTable.viewCount = static_cast<uint16_t>(count);
}

inline std::vector<int> markedPositions() {
    std::vector<int> marked;
    for (int i = 0; i < songTable.viewCount; ++i) {
        if (songTable.viewTable[i]->marked != 0) {
            marked.push_back(i);
        }
    }
    return marked;
}

class ListFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        pc98::startHeadless("");
        buildDefaultOptions();
        resetOptionsToDefaults();
        listView = ListViewState{};
        initScreen();
        clearWindow(ATTR_WHITE);
    }
    void TearDown() override { freeSongTable(); }
};

} // namespace orventa
