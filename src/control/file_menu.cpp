// The file menu, one row per command.
#include "control/file_menu.h"

#include "fileutil/list_files.h"
#include "fileutil/title_change.h"
#include "platform/codepage/codepage.h"
#include "play/autoplay_batch.h"
#include "play/option_files.h"
#include "screen/fields.h"
#include "screen/help_topics.h"

#include <array>
#include <string>

namespace orventa {

namespace {

// Shows the commands of one table as a menu and runs the chosen one. The table supplies both the
// item texts and the functions, so the index that runMenu returns selects the function directly.
constexpr int MENU_TOP = 9;
constexpr int MENU_ITEM_COLUMN = 22;

struct MenuCommand {
    const char* text; // UTF-8 in the source
    ListReactions (*run)(int& listTop, int& listRow);
};

// A command that writes its files and leaves the list as it is.
template <int (*command)()> ListReactions writing(int&, int&) {
    // Drops the command's result and returns empty reactions, which gives the writers the same
    // signature as changeTitle.
    command();
    return {};
}

// The order here is the order on the screen; a new row enlarges the menu by itself.
constexpr MenuCommand COMMANDS[] = {
    {"ＯＰＴファイルの生成", writing<writeOptionFiles>},
    {"タイトルファイルリストの作成", writing<writeTitleList>},
    {"ディレクトリーリストの作成", writing<writeDirList>},
    {"バッチファイルの作成", writing<writeAutoplayBatch>},
    {"タイトルの変更", changeTitle},
};

} // namespace

ListReactions fileMenu(int& listTop, int& listRow) {
    static const std::string title = codepage::sjis("ファイル処理");
    const std::string& message = menuMessage();
    std::array<std::string, std::size(COMMANDS)> items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = codepage::sjis(COMMANDS[i].text);
    }
    // Five items give 9 + 5 + 1 = 15, leaving rows 10 to 14 between top and bottom.
    const int bottom = MENU_TOP + static_cast<int>(items.size()) + 1;
    const DialogChoice chosen =
        runMenu(MENU_TOP, bottom, title, message, items, MENU_ITEM_COLUMN, help_topic::fileMenu);
    if (!chosen) {
        return {};
    }
    return COMMANDS[*chosen].run(listTop, listRow);
}

} // namespace orventa
