// Time per key of a headless list session over 1200 songs: 10,000 keys of
// cursor and page moves, marks, sorts and shuffles, against the same number
// of keys that no command is bound to (the loop's own cost: reading the key
// and moving the cursor bar), and the sort and shuffle keys alone, the
// heaviest of them. A frame is 16.7 ms.
#include "catalogue/random_numbers.h"
#include "catalogue/song_table.h"
#include "control/main_list_loop.h"
#include "listview/list_view.h"
#include "platform/pc98/pc98.h"
#include "screen/text_screen.h"
#include "settings/player_options.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace orventa {
namespace {

constexpr int SONGS = 1200;
constexpr int KEYS = 10000;

void fillSongs() {
    std::mt19937 random(7);
    for (int i = 0; i < TABLE_SLOTS; ++i) {
        auto entry = std::make_unique<SongEntry>();
        if (i < SONGS) {
            entry->kind = KIND_MID;
            std::snprintf(entry->fileName, sizeof entry->fileName, "S%07u.MID",
                          static_cast<unsigned>(random() % 10000000));
            std::snprintf(entry->title, sizeof entry->title, "Title %-26u",
                          static_cast<unsigned>(random()));
            std::snprintf(
                entry->dateTime, sizeof entry->dateTime, "%04u/%02u/%02u \x86\x45 %02u:%02u:%02u",
                1985 + static_cast<unsigned>(random() % 15),
                1 + static_cast<unsigned>(random() % 12), 1 + static_cast<unsigned>(random() % 28),
                static_cast<unsigned>(random() % 24), static_cast<unsigned>(random() % 60),
                static_cast<unsigned>(random() % 60));
            entry->path = std::string("A:\\MUSIC\\") + entry->fileName;
        } else {
            makeEndRecord(*entry);
        }
        songTable.viewTable[i] = entry.get();
        songTable.loadTable[i] = std::move(entry);
    }
    songTable.loadCount = SONGS;
    songTable.viewCount = SONGS;
}

// Mostly moves and marks, as a user works; every 50th key sorts or shuffles.
std::string workScript() {
    static const char* const MOVES[] = {"DOWN",  "DOWN", "DOWN", "UP", "ROLLDOWN", "ROLLUP",
                                        "SPACE", "TAB",  "DOWN", "+",  "-",        "x"};
    static const char* const ORDERS[] = {"l", "a", "t", "z", "w", "R"};
    std::mt19937 random(11);
    std::string script;
    for (int i = 0; i < KEYS; ++i) {
        script += i % 50 == 49 ? ORDERS[random() % 6] : MOVES[random() % 12];
        script += ' ';
    }
    return script + "ESC y";
}

// The heaviest keys alone: each one sorts or shuffles all 1200 songs.
std::string orderScript() {
    static const char* const ORDERS[] = {"l", "a", "t", "z", "w", "R"};
    std::string script;
    for (int i = 0; i < KEYS / 10; ++i) {
        script += ORDERS[i % 6];
        script += ' ';
    }
    return script + "ESC y";
}

std::string idleScript() {
    std::string script;
    for (int i = 0; i < KEYS; ++i) {
        script += "G ";
    }
    return script + "ESC y";
}

double secondsOfSession(const std::string& script) {
    fillSongs();
    listView = ListViewState{};
    initScreen();
    clearWindow(ATTR_WHITE);
    pc98::startHeadless(script);
    auto start = std::chrono::steady_clock::now();
    mainListLoop();
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

} // namespace
} // namespace orventa

int main() {
    using namespace orventa;
    seedRandom(1);
    buildDefaultOptions();
    resetOptionsToDefaults();
    double idle = secondsOfSession(idleScript());
    double work = secondsOfSession(workScript());
    double orders = secondsOfSession(orderScript());
    double idleUs = idle / KEYS * 1e6;
    double orderUs = orders / (KEYS / 10) * 1e6;
    double workUs = work / KEYS * 1e6;
    std::printf("list session, %d songs, %d keys\n", SONGS, KEYS);
    std::printf("  unbound keys (baseline): %8.2f us/key\n", idleUs);
    std::printf("  list commands:           %8.2f us/key\n", workUs);
    std::printf("  ratio to baseline:       %8.2f\n", workUs / idleUs);
    std::printf("  share of a 16.7 ms frame: %7.4f%%\n", workUs / 16667.0 * 100.0);
    std::printf("  sort or shuffle keys:    %8.2f us/key (ratio %.2f, %.4f%% of a frame)\n",
                orderUs, orderUs / idleUs, orderUs / 16667.0 * 100.0);
    return 0;
}
