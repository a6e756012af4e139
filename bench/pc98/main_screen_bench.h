// The main screen the renderer benchmarks draw: a 1200-song table with
// Shift-JIS titles, shown by the code that shows it in a run.
#pragma once

#include "catalogue/song_table.h"
#include "control/main_screen.h"
#include "listview/list_view.h"
#include "platform/codepage/codepage.h"
#include "platform/pc98/pc98.h"
#include "screen/text_screen.h"

#include <cstdio>
#include <memory>
#include <string>

namespace orventa::bench {

constexpr int SONGS = 1200;

inline void fillSongs() {
    const std::string japanese = codepage::sjis("交響組曲「ドラゴン」序曲");
    for (int i = 0; i < TABLE_SLOTS; ++i) {
        auto entry = std::make_unique<SongEntry>();
        if (i < SONGS) {
            entry->kind = KIND_MID;
            std::snprintf(entry->fileName, sizeof entry->fileName, "SONG%04d.MID", i);
            std::snprintf(entry->title, sizeof entry->title, "%s %d",
                          i % 2 == 0 ? japanese.c_str() : "Overture and March", i);
            std::snprintf(entry->dateTime, sizeof entry->dateTime,
                          "1995/%02d/%02d \x86\x45 21:%02d:00", 1 + i % 12, 1 + i % 28, i % 60);
            entry->path = std::string("A:\\MUSIC\\GAME\\") + entry->fileName;
        } else {
            makeEndRecord(*entry);
        }
        songTable.viewTable[i] = entry.get();
        songTable.loadTable[i] = std::move(entry);
    }
    songTable.loadCount = SONGS;
    songTable.viewCount = SONGS;
    songTable.listDir = "A:\\MUSIC\\GAME";
}

// The main screen as a run shows it after start-up, the bar on the first
// song; row 25 is the program's once the console's key row is hidden.
inline void drawWholeMainScreen() {
    pc98::hideFunctionKeyRow();
    initScreen();
    clearWindow(ATTR_WHITE);
    drawMainScreen();
    setBaseWindow(1, 4, 80, 23, ATTR_WHITE);
    drawListPage(listView.listTop);
    showCursorBar(listView.listRow, listView.listTop);
}

} // namespace orventa::bench
