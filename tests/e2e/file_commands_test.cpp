// Whole runs of the file commands: N changes the title of the song under the
// cursor and the list shows it; F (and f·9) opens the file menu, whose items
// write the option files, the title and directory lists and the autoplay
// batch, or change the title; ^ writes the title list at once.
#include "e2e_harness.h"

#include <fstream>
#include <gtest/gtest.h>

namespace orventa::e2e {
namespace {

// Each test begins with a folder of two songs, listed as 0001 and 0002. Each run starts the
// program anew on that same folder, so files written by one run are there for the next.
class FileCommands : public E2eTest {
  protected:
    void SetUp() override {
        E2eTest::SetUp();
        writeSmf("SONG01.MID", "Tune 01", NOON_1995_03_01);
        writeSmf("SONG02.MID", "Tune 02", NOON_1995_03_01 + 86400);
    }
    // Binary mode keeps the bytes as they were written. A missing file reads as an empty string: a
    // check that expects some text then fails, but one that expects the text to be absent passes.
    std::string readFixture(const fs::path& relative) {
        std::ifstream in(root / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(FileCommands, NChangesTheTitleAndTheListShowsIt) {
    const std::string before = readFixture("SONG02.MID");
    // Without RETURN the script is used up while the dialog is open, so the dump shows the window
    // and the title is not yet confirmed.
    RunResult asked = run({}, "DOWN N =Blue");
    ASSERT_EQ(asked.exitCode, SCRIPT_USED_UP) << asked.errorText;
    EXPECT_EQ(charRows(asked.dump, 10, 13),
              R"(                         標準ＭＩＤＩファイルのタイトル                         |
      Old Title :[Tune 02                           ]                           |
      New Title :[Blue                              ]                           |
                     文字列入力：タイトル　   ＥＳＣ：中止                      |
)");
    // Two hex digits stand for one cell: four list cells and the window's left edge, 70 cells
    // inside it, the right edge and four list cells, 5 + 70 + 1 + 4 = 80.
    std::string windowRow = "8181818165";
    for (int x = 6; x <= 75; ++x) {
        windowRow += "c1";
    }
    EXPECT_EQ(attrRows(asked.dump, 12, 12), windowRow + "65e1e1e1e1\n");

    RunResult changed = run({}, "DOWN N =Blue RETURN");
    ASSERT_EQ(changed.exitCode, SCRIPT_USED_UP) << changed.errorText;
    const std::string rows = charRows(changed.dump, 4, 5);
    // Row 4 is compared whole, but row 5 only up to its title column, which leaves the date and
    // time of the retitled song open.
    EXPECT_EQ(rows.substr(0, rows.find('\n')),
              " 0001 │ SONG01  .MID │ Tune 01                          │ 1995/03/01 │ 12:00:00 |");
    EXPECT_NE(rows.find(" 0002 │ SONG02  .MID │ Blue                             │ "),
              std::string::npos);
    EXPECT_EQ(attrRows(changed.dump, 4, 4).substr(0, 12), "454545454545")
        << "the list rescanned, the cursor on the first song";
    EXPECT_EQ(readFixture("SONG02.BAK"), before);
    const std::string song = readFixture("SONG02.MID");
    // The length 4 is needed because the bytes start with a NUL, which would otherwise end the
    // string at once. 0x22 is the text length, 34: the 4 letters of "Blue" and 30 blanks of
    // padding.
    EXPECT_NE(song.find(std::string("\x00\xFF\x01\x22", 4) + "Blue" + std::string(30, ' ')),
              std::string::npos);

    RunResult escaped = run({}, "N =Red ESC");
    ASSERT_EQ(escaped.exitCode, SCRIPT_USED_UP) << escaped.errorText;
    EXPECT_EQ(readFixture("SONG01.MID").find("Red"), std::string::npos);
}

TEST_F(FileCommands, FileMenuRunsEachOfItsCommands) {
    RunResult menu = run({}, "F");
    ASSERT_EQ(menu.exitCode, SCRIPT_USED_UP) << menu.errorText;
    EXPECT_EQ(charRows(menu.dump, 9, 15),
              R"(      │                           ファイル処理                       │          |
      │              ＯＰＴファイルの生成                            │          |
      │              タイトルファイルリストの作成                    │          |
      │              ディレクトリーリストの作成                      │          |
      │              バッチファイルの作成                            │          |
      │              タイトルの変更                                  │          |
      │          ↑ ↓ ：カーソル移動   改行：決定   ＥＳＣ：中止      │          |
)");

    const std::string ttl = "0001 | SONG01  .MID | Tune 01";
    RunResult titles = run({}, "F DOWN RETURN");
    ASSERT_EQ(titles.exitCode, SCRIPT_USED_UP) << titles.errorText;
    EXPECT_NE(readFixture("ORVENTA.TTL").find(ttl), std::string::npos);
    // If the file stayed, the check after ^ below would pass on the list that the menu wrote.
    fs::remove(root / "ORVENTA.TTL");

    RunResult dirs = run({}, "F9 DOWN DOWN RETURN");
    ASSERT_EQ(dirs.exitCode, SCRIPT_USED_UP) << dirs.errorText;
    EXPECT_NE(readFixture("ORVENTA.DIR").find("0002 | A:\\SONG02.MID"), std::string::npos);

    RunResult caret = run({}, "^");
    ASSERT_EQ(caret.exitCode, SCRIPT_USED_UP) << caret.errorText;
    EXPECT_NE(readFixture("ORVENTA.TTL").find(ttl), std::string::npos);

    RunResult options = run({}, "SPACE F RETURN");
    ASSERT_EQ(options.exitCode, SCRIPT_USED_UP) << options.errorText;
    EXPECT_TRUE(fs::exists(root / "SONG01.OPT"));
    EXPECT_FALSE(fs::exists(root / "SONG02.OPT")) << "only the marked song";

    // UP from the first item wraps to the last of the five, the title change, and the second UP
    // reaches the batch file item.
    RunResult batch = run({}, "SPACE F UP UP RETURN =Mine RETURN");
    ASSERT_EQ(batch.exitCode, SCRIPT_USED_UP) << batch.errorText;
    EXPECT_EQ(readFixture("autoplay.bat").substr(0, 9), ":TTLMine ");

    // This run comes last because it changes the title of SONG01, and the ORVENTA.TTL checks above
    // look for "Tune 01".
    RunResult retitled = run({}, "F UP RETURN =Green RETURN");
    ASSERT_EQ(retitled.exitCode, SCRIPT_USED_UP) << retitled.errorText;
    EXPECT_NE(charRows(retitled.dump, 4, 4).find("Green"), std::string::npos);
}

} // namespace
} // namespace orventa::e2e
