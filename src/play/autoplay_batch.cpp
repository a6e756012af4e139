// The title dialog and the lines of autoplay.bat.
#include "play/autoplay_batch.h"

#include "catalogue/song_table.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "play/batch_lines.h"
#include "play/marked_songs.h"
#include "play/switch_source.h"
#include "play/written_text.h"
#include "screen/fields.h"
#include "screen/help_topics.h"
#include "screen/text_screen.h"

namespace orventa {

namespace {

constexpr char AUTOPLAY_FILE_NAME[] = "autoplay.bat";

// Songs may each carry different switches, since switchesFor is asked song by song.
// markedSongFiles leaves out what it cannot open, so the text can hold no song lines at all and
// still be complete.
std::string autoplayText(const std::string& title) {
    std::string text = ":TTL" + title + "\nECHO OFF\n";
    for (const SongFile& song : markedSongFiles()) {
        appendBatchSongLines(text, song, switchesFor(song));
    }
    text += ":FINISH\n";
    appendReturnToStartDir(text);
    return text + ":END\n";
}

} // namespace

int askAutoplayTitle(std::string& title) {
    static const std::string caption =
        codepage::sjis("タイトルを３２文字以内で入力（全角は１６文字）");
    static const std::string message = codepage::sjis("文字列入力：タイトル　   ＥＳＣ：中止");
    title.clear();
    if (openWindow(5, 10, 76, 12, FRAME_BAR, ATTR_MAGENTA_REV, ATTR_YELLOW, ATTR_MAGENTA_REV,
                   ATTR_MAGENTA_REV, caption, message) != 0) {
        // A window that did not open counts as ESC. The title is already empty here, so the caller
        // writes nothing.
        return EDIT_CANCELLED;
    }
    printAt(7, 11, "Title :[");
    printAt(47, 11, "]");
    // The field starts at column 15, right after the eight characters printed from column 7, and
    // its 32 bytes end just before the bracket at 15 + 32 = 47.
    const int ended =
        editString(title, static_cast<int>(AUTOPLAY_TITLE_BYTES), 15, 11, NO_HELP_TOPIC);
    closeWindow();
    if (ended == EDIT_CANCELLED) {
        title.clear();
        return EDIT_CANCELLED;
    }
    // "ABC" gains 29 blanks here, and an empty entry becomes 32 blanks.
    title.resize(AUTOPLAY_TITLE_BYTES, ' ');
    return 0;
}

int writeAutoplayBatch() {
    // Tested before the dialog, so that nobody types a title for nothing.
    if (!anySongMarked()) {
        return 0;
    }
    std::string title;
    if (askAutoplayTitle(title) == EDIT_CANCELLED) {
        return EDIT_CANCELLED;
    }
    if (!writeTextWhole(codepage::joinPath(songTable.listDir, AUTOPLAY_FILE_NAME),
                        autoplayText(title))) {
        showNotWritten(AUTOPLAY_FILE_NAME);
        return 1;
    }
    return 0;
}

} // namespace orventa
