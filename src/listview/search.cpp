// Search, jump and range selection over the display order. Every dialog is a
// magenta bar window on rows 10-12 with its label on row 11; it is closed
// before the list is searched.
#include "listview/search.h"

#include "catalogue/song_table.h"
#include "listview/list_view.h"
#include "listview/marks.h"
#include "listview/menu_message.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "screen/fields.h"
#include "screen/help_topics.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace orventa {

namespace {

constexpr int SEARCH_MENU_HELP_TOPIC = help_topic::searchMenu;
constexpr int JUMP_HELP_TOPIC = help_topic::jump;
constexpr int NUMBER_RANGE_HELP_TOPIC = help_topic::numberRange;
constexpr int DATE_RANGE_HELP_TOPIC = help_topic::dateRange;
constexpr int TEXT_HELP_TOPIC = help_topic::searchText;
constexpr int FILE_NAME_HELP_TOPIC = help_topic::searchFileName;
constexpr int EXTENSION_HELP_TOPIC = help_topic::searchExtension;

constexpr int DIALOG_TOP = 10;
constexpr int DIALOG_BOTTOM = 12;
constexpr int FIELD_ROW = 11;

struct SearchDialog {
    int left;
    int right;
    const char* utf8Title;
    const char* utf8Message;
    const char* label;
    int labelX;
    int helpTopic;
};

constexpr SearchDialog JUMP_DIALOG{
    .left = 15,
    .right = 66,
    .utf8Title = "Ｊｕｍｐ先番号を入力してください   ",
    .utf8Message = "番号入力：Ｊｕｍｐ先   ＥＳＣ：中止",
    .label = "Input number : ",
    .labelX = 17,
    .helpTopic = JUMP_HELP_TOPIC,
};
constexpr SearchDialog NUMBER_RANGE_DIALOG{
    .left = 15,
    .right = 66,
    .utf8Title = "範囲を番号で入力してください   ",
    .utf8Message = "番号入力：範囲指定   ＥＳＣ：中止",
    .label = "From :         To : ",
    .labelX = 17,
    .helpTopic = NUMBER_RANGE_HELP_TOPIC,
};
constexpr SearchDialog DATE_RANGE_DIALOG{
    .left = 10,
    .right = 71,
    .utf8Title = "範囲を日時で入力してください   ",
    .utf8Message = "日時入力：範囲指定   ＥＳＣ：中止",
    .label = "From :     /  /     :  :   To :     /  /     :  :  ",
    .labelX = 15,
    .helpTopic = DATE_RANGE_HELP_TOPIC,
};
constexpr SearchDialog TEXT_DIALOG{
    .left = 15,
    .right = 66,
    .utf8Title = "検索文字列を入力してください",
    .utf8Message = "文字列入力：検索文字列   ＥＳＣ：中止",
    .label = "Input string : ",
    .labelX = 17,
    .helpTopic = TEXT_HELP_TOPIC,
};
constexpr SearchDialog FILE_NAME_DIALOG{
    .left = 15,
    .right = 66,
    .utf8Title = "検索ファイル名を入力してください",
    .utf8Message = "ファイル名入力：検索文字列   ＥＳＣ：中止",
    .label = "Input file name : ",
    .labelX = 17,
    .helpTopic = FILE_NAME_HELP_TOPIC,
};
constexpr SearchDialog EXTENSION_DIALOG{
    .left = 15,
    .right = 66,
    .utf8Title = "検索拡張子名を入力してください",
    .utf8Message = "拡張子名入力：検索文字列   ＥＳＣ：中止",
    .label = "Input ext.name : ",
    .labelX = 17,
    .helpTopic = EXTENSION_HELP_TOPIC,
};

// The window and its label; false when the window cannot open.
bool openDialog(const SearchDialog& dialog) {
    if (openWindow(dialog.left, DIALOG_TOP, dialog.right, DIALOG_BOTTOM, FRAME_BAR,
                   ATTR_MAGENTA_REV, ATTR_YELLOW, ATTR_MAGENTA_REV, ATTR_MAGENTA_REV,
                   codepage::sjis(dialog.utf8Title), codepage::sjis(dialog.utf8Message)) != 0) {
        return false;
    }
    printAt(dialog.labelX, FIELD_ROW, dialog.label);
    return true;
}

// One number field of a dialog on the field row.
struct NumberField {
    int x;
    int width;
    int startValue;
};

// Edits the fields one after another into values; false as soon as one is
// left with ESC. The window is closed in either case.
template <std::size_t N>
bool editNumberFields(const SearchDialog& dialog, const std::array<NumberField, N>& fields,
                      std::array<int, N>& values) {
    if (!openDialog(dialog)) {
        return false;
    }
    bool accepted = true;
    for (std::size_t i = 0; i < N && accepted; ++i) {
        values[i] = fields[i].startValue;
        accepted = editNumber(values[i], fields[i].width, fields[i].x, FIELD_ROW,
                              dialog.helpTopic) != KEYCODE_ESC;
    }
    closeWindow();
    return accepted;
}

// The string field of a search dialog on the field row.
struct StringField {
    int x;
    int maxLength;
};

// The typed text of a string dialog; false after ESC.
bool editSearchText(const SearchDialog& dialog, StringField field, std::string& text) {
    if (!openDialog(dialog)) {
        return false;
    }
    const bool accepted =
        editString(text, field.maxLength, field.x, FIELD_ROW, dialog.helpTopic) == EDIT_ENTERED;
    closeWindow();
    return accepted;
}

// A typed list number as a display position inside the list.
int positionInList(int number) {
    return std::clamp(number - 1, 0, songTable.viewCount - 1);
}

// Marks every entry that matches; the position of the first match, or -1.
template <typename Matches> int markMatches(Matches matches) {
    int first = -1;
    for (int i = 0; i < songTable.viewCount; ++i) {
        if (matches(*songTable.viewTable[i])) {
            markEntry(i);
            first = first < 0 ? i : first;
        }
    }
    return first;
}

// One of the three searches: the typed text, then every entry for which
// matches(entry, text) holds is marked. The cursor goes to the first match,
// or to the first entry when nothing matched.
template <typename Matches>
void runSearch(const SearchDialog& dialog, StringField field, Matches matches, int& listTop,
               int& listRow) {
    std::string text;
    if (!editSearchText(dialog, field, text)) {
        return;
    }
    const int first = markMatches([&](const SongEntry& entry) { return matches(entry, text); });
    placeCursorAt(std::max(first, 0), listTop, listRow);
}

// "%04u/%02u/%02u \x86\x45 %02u:%02u:%02u", the shape of SongEntry::dateTime,
// of year, month, day, hour, minute and second.
std::string dateTimeText(const int* fields) {
    char text[DATE_TIME_BYTES];
    std::snprintf(text, sizeof text, "%04u/%02u/%02u \x86\x45 %02u:%02u:%02u",
                  static_cast<unsigned>(fields[0]), static_cast<unsigned>(fields[1]),
                  static_cast<unsigned>(fields[2]), static_cast<unsigned>(fields[3]),
                  static_cast<unsigned>(fields[4]), static_cast<unsigned>(fields[5]));
    return text;
}

// Whether name begins with typed, a letter a-z or A-Z matching its other
// case. The trail byte of a two-byte character in name is no letter and
// matches only itself.
bool beginsWithIgnoringLetterCase(std::string_view name, std::string_view typed) {
    if (typed.size() > name.size()) {
        return false;
    }
    bool trail = false;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const bool same = trail ? name[i] == typed[i]
                                : codepage::upperAscii(name[i]) == codepage::upperAscii(typed[i]);
        if (!same) {
            return false;
        }
        trail = !trail && codepage::PRINTER_LEAD_BYTES.contains(name[i]);
    }
    return true;
}

// The extension of the padded file name, without the dot and the padding;
// empty when there is none.
std::string_view extensionOf(const SongEntry& entry) {
    const std::string_view name(entry.fileName);
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    std::string_view extension = name.substr(dot + 1);
    return extension.substr(0, extension.find_last_not_of(' ') + 1);
}

} // namespace

void placeCursorAt(int target, int& listTop, int& listRow) {
    const int count = songTable.viewCount;
    listTop = target;
    listRow = 0;
    if (count >= LIST_PAGE_ROWS && target > count - LIST_PAGE_ROWS) {
        listTop = count - LIST_PAGE_ROWS;
        listRow = target - listTop;
    }
}

void searchMenu(int& listTop, int& listRow) {
    using Operation = void (*)(int& listTop, int& listRow);
    struct SearchItem {
        const char* utf8Text;
        Operation operation;
    };
    static const SearchItem searchItems[] = {
        {"指定番号にジャンプする", jumpToNumber},
        {"選択範囲を番号で指定する", selectNumberRange},
        {"選択範囲をタイムスタンプで指定する", selectDateRange},
        {"文字検索", searchText},
        {"ファイル名検索", searchFileName},
        {"拡張子名検索", searchExtension},
    };
    static const std::string title = codepage::sjis("検索・選択・ジャンプ");
    static const std::vector<std::string> items = menuItemTexts(searchItems);
    if (DialogChoice chosen =
            runMenu(9, 16, title, menuMessage(), items, 22, SEARCH_MENU_HELP_TOPIC)) {
        searchItems[*chosen].operation(listTop, listRow);
    }
}

// A number on the last page lands on the last entry, not on its own row:
// the last page is always shown whole.
void jumpToNumber(int& listTop, int& listRow) {
    static constexpr std::array<NumberField, 1> fields{{{32, 4, 1}}};
    std::array<int, 1> number{};
    if (!editNumberFields(JUMP_DIALOG, fields, number)) {
        return;
    }
    const int count = songTable.viewCount;
    const int n = std::max(number[0] - 1, 0);
    if (count >= LIST_PAGE_ROWS && n > count - LIST_PAGE_ROWS) {
        listTop = count - LIST_PAGE_ROWS;
        listRow = LIST_PAGE_ROWS - 1;
    } else if (n >= count) {
        listTop = 0;
        listRow = count - 1;
    } else {
        listTop = n;
        listRow = 0;
    }
}

void selectNumberRange(int& listTop, int& listRow) {
    static constexpr std::array<NumberField, 2> fields{{{24, 4, 1}, {37, 4, 1}}};
    std::array<int, 2> range{};
    if (!editNumberFields(NUMBER_RANGE_DIALOG, fields, range)) {
        return;
    }
    int from = positionInList(range[0]);
    int to = positionInList(range[1]);
    if (to < from) {
        std::swap(from, to);
    }
    for (int i = from; i <= to; ++i) {
        markEntry(i);
    }
    placeCursorAt(from, listTop, listRow);
}

void selectDateRange(int& listTop, int& listRow) {
    // Year, month, day, hour, minute, second of From, then of To.
    static constexpr std::array<NumberField, 12> fields{{
        {22, 4, 1980},
        {27, 2, 1},
        {30, 2, 1},
        {33, 2, 0},
        {36, 2, 0},
        {39, 2, 0},
        {47, 4, 1980},
        {52, 2, 1},
        {55, 2, 1},
        {58, 2, 0},
        {61, 2, 0},
        {64, 2, 0},
    }};
    std::array<int, 12> values{};
    if (!editNumberFields(DATE_RANGE_DIALOG, fields, values)) {
        return;
    }
    // Fixed-width fields with leading zeros: byte order is time order.
    const std::string from = dateTimeText(values.data());
    const std::string to = dateTimeText(values.data() + 6);
    const int first = markMatches([&from, &to](const SongEntry& entry) {
        const std::string_view dateTime(entry.dateTime);
        return from <= dateTime && dateTime <= to;
    });
    placeCursorAt(std::max(first - 1, 0), listTop, listRow);
}

// A match may begin on the second byte of a two-byte character: the text is
// searched as bytes.
void searchText(int& listTop, int& listRow) {
    runSearch(
        TEXT_DIALOG, {32, 20},
        [](const SongEntry& entry, std::string_view text) {
            return std::string_view(entry.fileName).find(text) != std::string_view::npos ||
                   std::string_view(entry.title).find(text) != std::string_view::npos;
        },
        listTop, listRow);
}

void searchFileName(int& listTop, int& listRow) {
    runSearch(
        FILE_NAME_DIALOG, {35, 13},
        [](const SongEntry& entry, std::string_view text) {
            return beginsWithIgnoringLetterCase(codepage::fileNameOf(entry.path), text);
        },
        listTop, listRow);
}

void searchExtension(int& listTop, int& listRow) {
    runSearch(
        EXTENSION_DIALOG, {35, 3},
        [](const SongEntry& entry, std::string_view text) {
            const std::string_view extension = extensionOf(entry);
            return !extension.empty() && extension.size() == text.size() &&
                   beginsWithIgnoringLetterCase(extension, text);
        },
        listTop, listRow);
}

} // namespace orventa
