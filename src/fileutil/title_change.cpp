// The title window, the writers of every format and the title command.
#include "fileutil/title_change.h"

#include "fileutil/song_rewrite.h"
#include "fileutil/title_writer.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos.h"
#include "screen/fields.h"
#include "screen/help_topics.h"
#include "settings/player_options.h"

#include <cstring>

namespace orventa {

namespace {

// Changes the title stored inside a song file, from the list command down to the replaced file.
// changeTitle checks the drive, the extension picks a writer, and runTitleWriter asks for the
// title, edits the bytes in memory and has the file replaced. The bytes are read once and serve
// for the format check, the edit and the backup. The outcome returns as a TitleChange and then as
// 0 or 1, and only 0 makes the list reload.
constexpr int TITLE_HELP_TOPIC = help_topic::newTitle;
// The label "Old Title :[" is 12 characters printed from column 7, so the text begins at 19.
// Changing the label or its column means changing this too.
constexpr int TITLE_COLUMN = 19;

struct WriterRow {
    TitleFormat format;
    const char* windowTitle; // UTF-8 in the source
    // Shows the catalogue title, so it asks for the new one before it reads
    // the file; the others show the file's own text, and check it first.
    bool asksFirst;
};

constexpr WriterRow WRITERS[] = {
    {TitleFormat::Smf, "標準ＭＩＤＩファイルのタイトル", true},
    {TitleFormat::Mm2, "ＭＭ２ファイルのタイトル", false},
    {TitleFormat::Rcp, "ＲＣＰファイルのタイトル", false},
    {TitleFormat::Mcp, "ＭＭＣ／ＭＣＰファイルのタイトル", false},
    {TitleFormat::Sng, "ＳＮＧファイルのタイトル", false},
    {TitleFormat::Seq, "芸達者ファイルのタイトル", false},
    {TitleFormat::Rmf, "ＲＭＦファイルのタイトル", true},
    {TitleFormat::Eseq, "ＥＳＥＱファイルのタイトル", false},
    {TitleFormat::Bat, "ＭＩＤＩ用ＢＡＴファイルのタイトル", false},
};

// A format without a row falls back to the first one, so the order of WRITERS matters there. The
// reference stays valid, as the table is static.
const WriterRow& writerOf(TitleFormat format) {
    for (const WriterRow& row : WRITERS) {
        if (row.format == format) {
            return row;
        }
    }
    return WRITERS[0];
}

void closeIfOpen(bool opened) {
    if (opened) {
        closeWindow();
    }
}

// Only NotChanged brings up a message. Untouched, as after a cancel, stays silent but also returns
// 1, so the caller does not reload the list.
int writeAndReport(const SongEntry& song, TitleFormat format) {
    const TitleChange change = runTitleWriter(song, format, askNewTitle);
    if (change == TitleChange::NotChanged) {
        static const std::string notChanged =
            codepage::sjis("   タイトルを変更できませんでした   ");
        showMessageWait(notChanged);
    }
    return change == TitleChange::Changed ? 0 : 1;
}

} // namespace

// Runs in a fixed order: ask or check first as the row says, then edit, then replace. Every return
// before replaceSongFile leaves the file as it was. The asker is a parameter, so the same steps
// work without the title window.
TitleChange runTitleWriter(const SongEntry& song, TitleFormat format, TitleAsker ask) {
    const WriterRow& writer = writerOf(format);
    std::string newTitle;
    // The answer counts only if the asker returns 0 and the title has exactly the asked length;
    // anything else is treated as a cancel.
    const auto asked = [&](std::size_t length, std::string_view oldTitle) {
        return ask(newTitle, length, codepage::sjis(writer.windowTitle), oldTitle) == 0 &&
               newTitle.size() == length;
    };
    // No bytes have been read yet, so the length comes from the format alone. The catalogue title
    // may fill its field without a NUL, hence strnlen.
    if (writer.asksFirst &&
        !asked(titleLengthOf(format, {}),
               std::string_view(song.title, strnlen(song.title, TITLE_BYTES)))) {
        return TitleChange::Untouched;
    }
    std::string oldBytes;
    const int read = readSongFile(song.path, oldBytes);
    if (read != SONG_READ) {
        // A file that cannot be opened ends silently, while one that fails during reading or is
        // too large is reported.
        return read == SONG_NOT_OPENED ? TitleChange::Untouched : TitleChange::NotChanged;
    }
    const std::size_t length = titleLengthOf(format, oldBytes);
    // A trial edit with blanks, made only for its refusal; its bytes are dropped. It lets formats
    // that ask later turn away a wrong or damaged file before the user types a title. A file of
    // another format ends silently, a damaged one is reported.
    const TitleEdit trial = editTitle(format, oldBytes, std::string(length, ' '));
    if (trial.refusal == EditRefusal::NotThisFormat) {
        return TitleChange::Untouched;
    }
    if (trial.refusal == EditRefusal::Damaged) {
        return TitleChange::NotChanged;
    }
    if (!writer.asksFirst && !asked(length, storedTitleOf(format, oldBytes))) {
        return TitleChange::Untouched;
    }
    const TitleEdit edit = editTitle(format, oldBytes, newTitle);
    static const std::string busyText = codepage::sjis("   タイトルの書き換え中です   ");
    const bool busy = showBusyMessage(busyText) == 0;
    // oldBytes must still be the bytes as read, because they become the backup.
    const int replaced = replaceSongFile(song.path, oldBytes, edit.bytes);
    closeIfOpen(busy);
    return replaced == 0 ? TitleChange::Changed : TitleChange::NotChanged;
}

int askNewTitle(std::string& newTitle, std::size_t length, std::string_view sjisWindowTitle,
                std::string_view sjisOldTitle) {
    // Cleared first, so that a cancel or a window that fails to open leaves no earlier title
    // behind.
    newTitle.clear();
    static const std::string message = codepage::sjis("文字列入力：タイトル　   ＥＳＣ：中止");
    if (openWindow(5, 10, 76, 13, FRAME_BAR, ATTR_MAGENTA_REV, ATTR_YELLOW, ATTR_MAGENTA_REV,
                   ATTR_MAGENTA_REV, sjisWindowTitle, message) != 0) {
        return EDIT_CANCELLED;
    }
    // The closing bracket stands right after the field: a length of 32 puts it in column 51.
    const int closing = TITLE_COLUMN + static_cast<int>(length);
    printAt(7, 11, "Old Title :[");
    // Cut to the field, so that a longer old title does not run over the closing bracket.
    printAt(TITLE_COLUMN, 11, sjisOldTitle.substr(0, length));
    printAt(closing, 11, "]");
    printAt(7, 12, "New Title :[");
    printAt(closing, 12, "]");
    std::string typed;
    const int ended =
        editString(typed, static_cast<int>(length), TITLE_COLUMN, 12, TITLE_HELP_TOPIC);
    // Closed before the result is looked at, so that a cancel also removes the window.
    closeWindow();
    if (ended == EDIT_CANCELLED) {
        return EDIT_CANCELLED;
    }
    newTitle = typed;
    // Pads with blanks to the exact length that runTitleWriter checks: "ABC" in a field of 32 gets
    // 29 blanks. Accepting an empty entry therefore gives a title of blanks only.
    newTitle.resize(length, ' ');
    return 0;
}

// This and the writers below differ only in the format they fix. FORMAT_WRITERS holds pointers to
// functions that take just the song, so the format has to be built into each.
int writeSmfTitle(const SongEntry& song) {
    return writeAndReport(song, TitleFormat::Smf);
}
int writeMm2Title(const SongEntry& song) {
    return writeAndReport(song, TitleFormat::Mm2);
}
int writeRcpTitle(const SongEntry& song) {
    return writeAndReport(song, TitleFormat::Rcp);
}
int writeMcpTitle(const SongEntry& song) {
    return writeAndReport(song, TitleFormat::Mcp);
}
int writeSngTitle(const SongEntry& song) {
    return writeAndReport(song, TitleFormat::Sng);
}
int writeSeqTitle(const SongEntry& song) {
    return writeAndReport(song, TitleFormat::Seq);
}
int writeRmfTitle(const SongEntry& song) {
    return writeAndReport(song, TitleFormat::Rmf);
}
int writeEseqTitle(const SongEntry& song) {
    return writeAndReport(song, TitleFormat::Eseq);
}
int writeBatTitle(const SongEntry& song) {
    return writeAndReport(song, TitleFormat::Bat);
}

namespace {

struct FormatWriter {
    TitleFormat format;
    int (*write)(const SongEntry& song);
};

// Each format handled by titleFormatOf needs a row here to be writable; one without a row makes
// writeTitleOf return 1 with no message.
constexpr FormatWriter FORMAT_WRITERS[] = {
    {TitleFormat::Smf, writeSmfTitle}, {TitleFormat::Mm2, writeMm2Title},
    {TitleFormat::Rcp, writeRcpTitle}, {TitleFormat::Mcp, writeMcpTitle},
    {TitleFormat::Sng, writeSngTitle}, {TitleFormat::Seq, writeSeqTitle},
    {TitleFormat::Rmf, writeRmfTitle}, {TitleFormat::Eseq, writeEseqTitle},
    {TitleFormat::Bat, writeBatTitle},
};

// The writer the song's extension chooses.
int writeTitleOf(const SongEntry& song) {
    // Only the extension decides here; whether the content fits is found out by the trial edit in
    // runTitleWriter.
    const TitleFormat format = titleFormatOf(codepage::splitPath(song.path).ext);
    for (const FormatWriter& writer : FORMAT_WRITERS) {
        if (writer.format == format) {
            return writer.write(song);
        }
    }
    return 1;
}

} // namespace

// The caller must give a position inside the view: top 20 and row 3 name entry 23. Both values are
// changed only after a title was written, so every other way out keeps the cursor where it was.
ListReactions changeTitle(int& listTop, int& listRow) {
    if (settingsState.allDriveMode == 1) {
        return {};
    }
    const SongEntry& song = *songTable.viewTable[listTop + listRow];
    // Asked before the title window opens, so that nobody types a title for a disk that cannot
    // take it.
    const uint16_t status = dos::driveStatus(song.path);
    if (status == dos::DRIVE_NOT_READY) {
        return {};
    }
    if (status == dos::DRIVE_WRITE_PROTECTED) {
        static const std::string protectedText = codepage::sjis("   書き込み禁止のメディアです   ");
        const bool shown = showBusyMessage(protectedText) == 0;
        // Waits for a key even if the message window could not open; the window is closed only if
        // it did.
        readKey();
        closeIfOpen(shown);
        return {};
    }
    if (writeTitleOf(song) != 0) {
        return {};
    }
    const std::string& listDir = songTable.listDir;
    if (!listDir.empty()) {
        // Turns the drive letter into a number, A giving 0 and C giving 2, so listDir must begin
        // with a capital letter. The drive is set before the directory on it.
        dos::setCurrentDrive(listDir[0] - 'A');
        dos::changeDirectory(listDir);
    }
    // The old position need not name the same song once the list is reloaded, so the cursor
    // returns to the first entry.
    listTop = 0;
    listRow = 0;
    return {REACT_RELOAD_LIST};
}

} // namespace orventa
