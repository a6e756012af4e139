// The two list files, formatted from the song table's display order.
#include "fileutil/list_files.h"

#include "catalogue/song_table.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"
#include "screen/fields.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace orventa {

namespace {

// Formats the song table's view as a text table and writes it to a file in the current directory.
// writeTitleList and writeDirList have the whole text built first, then pass it to
// writeListWithMessages, which puts the busy window and the failure message around writeListFile.
// The printf widths, the literal headings and this rule all come to 78 columns, so they must be
// changed together.
const std::string RULE_EQUALS = std::string(78, '=') + "\n";

// The field may fill its array without a NUL, so the length is bounded. The view points into the
// song entry and is valid only as long as that is.
std::string_view fieldText(const char* field, std::size_t bytes) {
    return {field, strnlen(field, bytes)};
}

// Works byte by byte without breaking Shift-JIS pairs, as no second byte of a pair lies in the
// replaced ranges.
std::string blanksForControlBytes(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x1F || byte == 0x7F) {
            c = ' ';
        }
    }
    return out;
}

// The first snprintf only measures, the second writes. The extra byte takes the closing NUL and is
// then removed. The values go through C varargs, so strings must be passed as c_str().
std::string formatted(const char* format, auto... values) {
    const int length = std::snprintf(nullptr, 0, format, values...);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, values...);
    text.pop_back();
    return text;
}

std::string titleLine(unsigned number, const SongEntry& song) {
    const std::string_view dateTime = fieldText(song.dateTime, sizeof song.dateTime);
    const std::string date(dateTime.substr(0, 10));
    // The date is characters 0-9 and the time 14-21. substr throws when it starts past the end, so
    // the start is held to the size and a short field leaves the column blank.
    const std::string time(dateTime.substr(std::min<std::size_t>(14, dateTime.size()), 8));
    const std::string title = blanksForControlBytes(fieldText(song.title, sizeof song.title));
    // The widths count bytes, which suits Shift-JIS: a double-byte character takes two bytes and
    // two columns. They are minimum widths, so a longer value is not cut but pushes the rest
    // right.
    return formatted("%04u | %-12s | %-32s | %10s | %8s\n", number,
                     std::string(fieldText(song.fileName, sizeof song.fileName)).c_str(),
                     title.c_str(), date.c_str(), time.c_str());
}

// Writes the text whole to the file in the current directory.
int writeListFile(std::string_view fileName, const std::string& text) {
    const std::optional<std::string> dir = dos::getCurrentDirectory(0);
    if (!dir) {
        return -1;
    }
    dos::DosFile* file = dos::openWholeFile(codepage::joinPath(*dir, fileName), "w");
    if (file == nullptr) {
        return -1;
    }
    // An opened file ends in either abandonWholeFile or commitWholeFile, and a failed write must
    // take the first, so that a partial list never replaces an older one.
    if (dos::writeText(text, file) != 0) {
        dos::abandonWholeFile(file);
        return -1;
    }
    return dos::commitWholeFile(file);
}

int writeListWithMessages(std::string_view busyUtf8, std::string_view failedUtf8,
                          std::string_view fileName, const std::string& text) {
    // The list is written even when the busy window could not open; the result is kept so that
    // only a window that did open is closed.
    const bool busy = showBusyMessage(codepage::sjis(busyUtf8)) == 0;
    const int result = writeListFile(fileName, text);
    if (busy) {
        closeWindow();
    }
    if (result != 0) {
        showMessageWait(codepage::sjis(failedUtf8));
    }
    return result;
}

} // namespace

// Numbers start at 1, so view entry 0 is listed as 0001. An empty view gives the headings between
// the two rules.
std::string titleListText() {
    std::string text = RULE_EQUALS;
    text += " No. |  File Name   |              Title               |    Date    |   Time\n";
    text += "-----+--------------+----------------------------------+------------+---------\n";
    for (unsigned i = 0; i < songTable.viewCount; ++i) {
        text += titleLine(i + 1, *songTable.viewTable[i]);
    }
    return text + RULE_EQUALS;
}

std::string dirListText() {
    std::string text = RULE_EQUALS;
    text += " No. |  File Name\n";
    text += "-----+" + std::string(72, '-') + "\n";
    for (unsigned i = 0; i < songTable.viewCount; ++i) {
        text += formatted("%04u | %-71s\n", i + 1, songTable.viewTable[i]->path.c_str());
    }
    return text + RULE_EQUALS;
}

int writeTitleList() {
    return writeListWithMessages("タイトルファイル ( ORVENTA.TTL ) 作成中",
                                 "ORVENTA.TTL を作成できませんでした", "ORVENTA.TTL",
                                 titleListText());
}

int writeDirList() {
    return writeListWithMessages("タイトルファイル ( ORVENTA.DIR ) 作成中",
                                 "ORVENTA.DIR を作成できませんでした", "ORVENTA.DIR",
                                 dirListText());
}

} // namespace orventa
