// The title readers on head bytes, case by case, and through real files.
#include "catalogue/title_readers.h"
#include "catalogue_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace orventa {
namespace {

using namespace std::string_literals;
using test::bytesAt;
using test::metaEvent;
using test::padded;
using test::smfFile;

using Twin = int (*)(HeadBytes, std::string_view, TitleBuffer&);

// Runs each title reader on bytes in memory, then one of them on real files. The cases share one
// signature, Twin, so a single loop can call them all with the same path; this adapter drops the
// path because the batch reader takes none and so has no file name to fall back on. A reader
// returns 0 with a title filled in, either the stored one or the file name, and 1 when the file
// isn't its own. The last test adds what opening a file brings: missing and empty files and the
// extension check.
int batTwin(HeadBytes head, std::string_view, TitleBuffer& title) {
    return readBatTitleFrom(head, title);
}

struct ReaderCase {
    const char* label;
    Twin reader;
    std::string bytes;
    // A missing signature isn't treated alike: the SMF and SEQ readers return 0 with the file
    // name, while the batch, RMF and ESEQ readers return 1.
    int result;
    std::string title; // up to its NUL
};

// The fallback title, which is the last part of the path that the test loop passes to each reader.
const std::string NAME_TITLE = "X.SNG";
// A tempo event with three data bytes, which the walk has to step over to reach a name behind it.
const std::string TEMPO = metaEvent(0x51, "\x07\xA1\x20");

// The name event's four leading bytes take 254 to 257, so its text starts at 258. It declares 10
// bytes; the eight past the limit count as zero and come out as spaces. The case passes the whole
// file, so the reader itself must keep the limit.
std::string smfWithNameNear260() {
    // Block 128 + header 22: a 100-byte meta event moves the name to 254, so
    // only "Ti" of it lies within the 260 bytes read.
    return smfFile(metaEvent(0x7F, std::string(100, 'z')) + metaEvent(0x03, "Title12345"), 128);
}

// SMF and RMF titles come back at their own length, while the other formats fill a stored title to
// 32 bytes with spaces. A file name used as title is never padded. In an SMF track only a name or
// text event at delta time zero counts: a note or a nonzero delta before it ends the search, and
// so does a length byte of 0x80 or more.
std::vector<ReaderCase> readerCases() {
    // Two formats choose where the title lies. SNG reads from offset 20 when the file starts with
    // all of "EXTENDER", otherwise from 25, as "EXTENDEX" shows. ESEQ looks at byte 25: 0x00 takes
    // 16 bytes from 563, 0x21 takes 11 from 60, 0x40 reads from 87 up to a NUL, and 0x41 gives the
    // file name.
    return {
        {"smf tempo then name", readSmfTitleFrom, smfFile(TEMPO + metaEvent(0x03, "Moon River")), 0,
         "Moon River"},
        {"smf text event", readSmfTitleFrom, smfFile(metaEvent(0x01, "Text one")), 0, "Text one"},
        {"smf note first", readSmfTitleFrom, smfFile("\0\x90\x3C\x40"s + metaEvent(0x03, "Hidden")),
         0, NAME_TITLE},
        {"smf delta before name", readSmfTitleFrom, smfFile("\x10\xFF\x03\x04Late"s), 0,
         NAME_TITLE},
        {"smf 128-byte block", readSmfTitleFrom, smfFile(TEMPO + metaEvent(0x03, "Blocked"), 128),
         0, "Blocked"},
        {"smf no header", readSmfTitleFrom, padded("RIFF", 300), 0, NAME_TITLE},
        {"smf header without track", readSmfTitleFrom, padded("MThd", 300), 0, NAME_TITLE},
        {"smf long length byte ends walk", readSmfTitleFrom,
         smfFile("\0\xFF\x7F\x80"s + std::string(0x80, 'a') + metaEvent(0x03, "Never")), 0,
         NAME_TITLE},
        {"smf long length byte of the name ends walk", readSmfTitleFrom,
         smfFile("\0\xFF\x03\x81\x00"s + std::string(0x80, 'n')), 0, NAME_TITLE},
        {"smf name cut to 32", readSmfTitleFrom, smfFile(metaEvent(0x03, std::string(40, 'N'))), 0,
         std::string(32, 'N')},
        {"smf control bytes in name", readSmfTitleFrom,
         smfFile(metaEvent(0x03, "A\tB\x7F"
                                 "C")),
         0, "A B C"},
        {"smf all-space name", readSmfTitleFrom, smfFile(metaEvent(0x03, "    ")), 0, NAME_TITLE},
        {"smf name past the bytes read is zero", readSmfTitleFrom, smfWithNameNear260(), 0,
         "Ti" + std::string(8, ' ')},
        {"smf walk beyond 256 bytes", readSmfTitleFrom,
         smfFile(metaEvent(0x7F, std::string(120, 'z')) + metaEvent(0x7F, std::string(120, 'z')) +
                 metaEvent(0x03, "Far")),
         0, NAME_TITLE},
        {"smf empty", readSmfTitleFrom, "", 0, NAME_TITLE},

        {"mm2 title", readMm2TitleFrom, bytesAt(padded("", 64), 24, "Hello Music"), 0,
         "Hello Music" + std::string(21, ' ')},
        {"mm2 of 10 bytes", readMm2TitleFrom, "0123456789", 0, NAME_TITLE},

        {"rcp title", readRcpTitleFrom, bytesAt(padded("RCM-PC98V2.0", 66), 32, "Recomposed\r"), 0,
         "Recomposed" + std::string(22, ' ')},

        {"mcp title and two spaces", readMcpTitleFrom, bytesAt(padded("", 40), 2, "Micro"), 0,
         "Micro" + std::string(27, ' ')},

        {"bat title line", batTwin, ":TTL My Songs\r\nECHO off\r\n", 0,
         " My Songs" + std::string(23, ' ')},
        {"bat title alone", batTwin, ":TTL\r\n@echo off\r\n", 0, std::string(32, ' ')},
        {"bat without title line", batTwin, "@echo off\r\n:TTL x\r\n", 1, ""},
        {"bat lower-case label", batTwin, ":ttl x\r\n", 1, ""},

        {"sng extender", readSngTitleFrom,
         bytesAt(padded("EXTENDER", 200), 20, "Ext\x01title\0rest"s), 0,
         "Ext\x01title" + std::string(23, ' ')},
        {"sng plain cut at return", readSngTitleFrom,
         bytesAt(padded("", 200), 25, "Ballad\rmore\0"s), 0, "Ballad" + std::string(26, ' ')},
        {"sng plain from 25", readSngTitleFrom, bytesAt(padded("EXTENDEX", 200), 25, "Plain"), 0,
         "Plain" + std::string(27, ' ')},
        {"sng empty title", readSngTitleFrom, padded("", 200), 0, NAME_TITLE},

        {"seq title", readSeqTitleFrom, padded("SEQGeitassha\nline two", 36), 0,
         "Geitassha" + std::string(23, ' ')},
        {"seq without signature", readSeqTitleFrom, padded("QES title", 36), 0, NAME_TITLE},

        {"rmf title", readRmfTitleFrom,
         bytesAt(bytesAt(bytesAt(padded("", 208), 132, "MThd"), 146, "MTrk"), 183,
                 "\0\xFF\x03\x0D"
                 "Rittor Song 1"s),
         0, "Rittor Song 1"},
        {"rmf name length not 13", readRmfTitleFrom,
         bytesAt(bytesAt(bytesAt(padded("", 208), 132, "MThd"), 146, "MTrk"), 183,
                 "\0\xFF\x03\x0C"
                 "Rittor Song "s),
         0, NAME_TITLE},
        {"rmf without midi", readRmfTitleFrom, smfFile(metaEvent(0x03, "x")), 1, ""},

        {"eseq selector 0x00", readEseqTitleFrom,
         bytesAt(bytesAt(padded("", 600), 11, "ESEQ"), 563, "Sixteen bytes!!!more"), 0,
         "Sixteen bytes!!!" + std::string(16, ' ')},
        {"eseq selector 0x21", readEseqTitleFrom,
         bytesAt(bytesAt(bytesAt(padded("", 600), 11, "ESEQ"), 25, "!"), 60, "Eleven byte+"), 0,
         "Eleven byte" + std::string(21, ' ')},
        {"eseq selector 0x40", readEseqTitleFrom,
         bytesAt(bytesAt(bytesAt(padded("", 600), 11, "ESEQ"), 25, "@"), 87, "At\0sign"s), 0,
         "At" + std::string(30, ' ')},
        {"eseq selector 0x41", readEseqTitleFrom,
         bytesAt(bytesAt(bytesAt(padded("", 600), 11, "ESEQ"), 25, "A"), 87, "Ignored"), 0,
         NAME_TITLE},
        {"eseq short file", readEseqTitleFrom, bytesAt("", 11, "ESEQ"), 0, NAME_TITLE},
        {"eseq without signature", readEseqTitleFrom, padded("MThd", 600), 1, ""},
    };
}

TEST(TitleReaders, HeadBytesGiveTheStoredTitleOrTheFileName) {
    for (const ReaderCase& c : readerCases()) {
        SCOPED_TRACE(c.label);
        TitleBuffer title = {};
        const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
        // The size is passed along because many heads contain zero bytes. The path ends in .SNG
        // for every format, since these readers judge by the bytes and don't check the extension.
        EXPECT_EQ(c.reader(HeadBytes(data, c.bytes.size()), "A:\\SONGS\\X.SNG", title), c.result);
        // After a 1 the title isn't compared, so the empty titles in those cases are only
        // placeholders.
        if (c.result == 0) {
            EXPECT_EQ(std::string(title), c.title);
        }
    }
}

TEST(TitleReaders, FilesAreReadThroughTheDosLayer) {
    test::FixtureDrives drives;
    const auto root = drives.mount('A');
    drives.write(root / "MOON.MID", smfFile(TEMPO + metaEvent(0x03, "Moon River")));
    // An empty file opens but yields no bytes, so it counts as read and gets its file name as
    // title. A file that can't be opened returns 1 instead.
    drives.write(root / "EMPTY.MID", "");

    TitleBuffer title = {};
    EXPECT_EQ(readSmfTitle("A:\\MOON.MID", ".MID", title), 0);
    EXPECT_EQ(std::string(title), "Moon River");
    EXPECT_EQ(readSmfTitle("A:\\EMPTY.MID", ".MID", title), 0);
    EXPECT_EQ(std::string(title), "EMPTY.MID");
    EXPECT_EQ(readSmfTitle("A:\\GONE.MID", ".MID", title), 1) << "a file that does not open";
    // The same file gave its title above; only the extension argument differs, and the reader
    // refuses it.
    EXPECT_EQ(readSmfTitle("A:\\MOON.MID", ".RCP", title), 1) << "not the reader's extension";
}

} // namespace
} // namespace orventa
