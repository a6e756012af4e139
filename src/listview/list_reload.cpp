// The loads of the catalogue. They draw on the list area, which is the
// current window while the list is shown.
#include "listview/list_reload.h"

#include "catalogue/cache_files.h"
#include "catalogue/directory_scan.h"
#include "catalogue/song_table.h"
#include "listview/list_view.h"
#include "listview/marks.h"
#include "listview/sort_list.h"
#include "listview/status_line.h"
#include "settings/player_options.h"

namespace orventa {

void loadCatalogue() {
    const FormatKind filter = settingsState.liveOptions.formatFilter;
    if (settingsState.allDriveMode == 1) {
        loadCache(filter);
    } else {
        scanDirectory(songTable.listDir, filter);
    }
    unmarkAll(songTable.loadCount);
}

void reloadList() {
    loadCatalogue();
    settingsState.liveOptions.slots[slot::orderMode] = ORDER_LOAD;
    listView.listTop = 0;
    listView.listRow = 0;
    drawStatusLine();
    drawDirectoryLine(songTable.listDir);
    drawListPage(listView.listTop);
}

} // namespace orventa
