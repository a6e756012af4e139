// A headless screen with the list area as its base window, and a song table
// filled with made-up entries, for the list view's tests.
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
#include <sstream>
#include <string>
#include <vector>

namespace orventa::testing {

struct SongSpec {
    std::string base = "SONG";
    std::string extension = ".MID";
    std::string title = "A TITLE";
    std::string dateTime = "1995/03/01 \x86\x45 12:00:00";
};

inline void fillEntry(SongEntry& entry, const SongSpec& spec) {
    entry.kind = KIND_MID;
    std::snprintf(entry.fileName, sizeof entry.fileName, "%-8s%-4s", spec.base.c_str(),
                  spec.extension.c_str());
    std::memset(entry.title, 0, sizeof entry.title);
    std::snprintf(entry.title, TITLE_TEXT_BYTES + 1, "%-32s", spec.title.c_str());
    std::snprintf(entry.dateTime, sizeof entry.dateTime, "%s", spec.dateTime.c_str());
    entry.marked = 0;
    entry.path = "A:\\MUSIC\\" + spec.base + spec.extension;
}

// Entry i gets the file name S<i+1> and the title "TITLE <i+1>" unless given.
inline void loadSongs(const std::vector<SongSpec>& specs) {
    freeSongTable();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        songTable.loadTable[i] = std::make_unique<SongEntry>();
        fillEntry(*songTable.loadTable[i], specs[i]);
        songTable.viewTable[i] = songTable.loadTable[i].get();
    }
    songTable.loadCount = static_cast<std::int16_t>(specs.size());
    songTable.viewCount = static_cast<std::uint16_t>(specs.size());
    songTable.narrowed = 0;
}

inline void loadNumberedSongs(int count) {
    std::vector<SongSpec> specs(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        specs[i].base = "S" + std::to_string(i + 1);
        specs[i].title = "TITLE " + std::to_string(i + 1);
    }
    loadSongs(specs);
}

// The file names of the display order, padding dropped.
inline std::vector<std::string> shownNames() {
    std::vector<std::string> names;
    for (int i = 0; i < songTable.viewCount; ++i) {
        std::string name = songTable.viewTable[i]->fileName;
        name.erase(name.find(' '));
        names.push_back(name);
    }
    return names;
}

// The dump's character line and attribute line of a screen row (1-25).
inline std::string dumpLine(int lineIndex) {
    std::istringstream in(pc98::dumpVram());
    std::string line;
    for (int i = 0; i <= lineIndex && std::getline(in, line); ++i) {
    }
    return line;
}
inline std::string screenRow(int y) {
    return dumpLine(y - 1);
}
inline std::string attrRow(int y) {
    return dumpLine(25 + y);
}

// Attributes of cells x1..x2 (1-based) of an attribute line, as hex text.
inline std::string attrsOf(int y, int x1, int x2) {
    return attrRow(y).substr(static_cast<std::size_t>(x1 - 1) * 2,
                             static_cast<std::size_t>(x2 - x1 + 1) * 2);
}

inline std::string repeated(const std::string& cell, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += cell;
    }
    return text;
}

// A help viewer for the tests of menus and dialogs: it keeps the topic it
// was opened on and the screen as it found it.
inline std::string screenSeenByHelp;
inline int topicSeenByHelp = -1;
inline void captureHelp(int topic) {
    topicSeenByHelp = topic;
    screenSeenByHelp = pc98::dumpVram();
}

class ListViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc98::startHeadless("");
        initScreen();
        clearRect(1, 1, 80, 25, ATTR_WHITE);
        setBaseWindow(1, 4, 80, 23, ATTR_WHITE);
        settingsState = SettingsState{};
        listView = ListViewState{};
        buildDefaultOptions();
        settingsState.liveOptions = settingsState.defaultOptions;
    }
    void TearDown() override { freeSongTable(); }
};

} // namespace orventa::testing
