// The settings pages: golden screens with default and changed options, the
// cursor moves of both pages (seen through the dialog each RETURN opens and
// the help topic it asks for), and the buttons that end a visit.
#include "settings/option_descriptions.h"
#include "settings/settings_screens.h"
#include "settings_fixture.h"

#include <cstring>

namespace orventa::test {
namespace {

using SettingsScreens = SettingsTest;

void setText(char* field, std::size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// The page as the help viewer saw it on HELP: the visit then ends by ESC on
// the decide button.
void showPage(const char* keys) {
    pc98::startHeadless(std::string(keys) + " HELP ESC ESC");
    runSettingsScreens();
}

TEST_F(SettingsScreens, Page1WithTheDefaults) {
    showPage("");
    ASSERT_EQ(helpRecord.topics, std::vector<int>{2});
    EXPECT_EQ(seenRows(3, 24), R"(                          ZAVIVパラメータの設定（１）
  /CMD ＣＭ－６４のＬＡ／ＰＣＭパートをＯＮにする
  /DOM 表示音色をＴＧ１００のＤＯＭモードにしない
  /FS: ＦＭ音源のＢＩＯＳ－ＲＯＭのセグメント 0C000H
  /HM  ハローミュージック以外のデータを演奏する
  /I   Ｉ／Ｆ自動選択
  /LA  ミュージ郎のＰＣＭパートをＬＡ音色に変更しない
  /MT  ミュージ郎２データでＧＳ音源部をＯＦＦにする
  /MV  マスターボリュームの変換を行わない
  /N   ＲＣＭデータの音色ファイルを送信します
  /R   リセットのエクスクルーシブメッセージを送信する
  /PA  起動時ただちに演奏を開始します
  /SC  ＧＳ音源でＣＭ－６４をシミュレートしない
  /TC  ＭＩＤＩトラック番号をＭＩＤＩチャンネルに置換しない
  /U   ＰＣＭパートを１１～１６チャンネルに出力しない
  /E   演奏後スペースキー入力待ちをしない
  /CK  発音中の音の数を表示しない  /RM  リバーブモードを使用しない
  /G   ZAVIV画面を表示する         /RL  リバーブレベルを使用しない
  /GS  表示音色をＧＳ規格にしない  /RT  リバーブタイムを使用しない
  /GSD ＧＳ音源をＯＮにする        /BAR 小節番号を表示しない
                                           【初期化】  【決  定】  【中  止】
     ↑ ↓ ← → ：カーソル移動   改行：選択   ＥＳＣ：中止   ＴＡＢ：設定２へ
)");
    // Labels in reverse yellow, values in white, the frame in reverse green.
    EXPECT_EQ(seenAttrs(1, 9, 4), "85e1c5c5c5c5e1e1e1");
    EXPECT_EQ(seenAttrs(34, 41, 19), "e1e1c5c5c5c5e1e1");
}

TEST_F(SettingsScreens, Page1WithChangedOptions) {
    live().slots[slot::cm64PartsOff] = 1;
    live().slots[slot::fmBiosSegment] = 3;
    live().slots[slot::midiInterface] = 10;
    live().slots[slot::waitKeyAfterPlay] = 1;
    live().slots[slot::showVoiceCount] = 1;
    live().slots[slot::reverbMode] = 4;
    live().slots[slot::reverbLevel] = 8;
    live().slots[slot::barNumberPosition] = 3;
    showPage("");
    EXPECT_EQ(seenRows(4, 8), R"(  /CMD ＣＭ－６４のＬＡ／ＰＣＭパートをＯＦＦにする
  /DOM 表示音色をＴＧ１００のＤＯＭモードにしない
  /FS: ＦＭ音源のＢＩＯＳ－ＲＯＭのセグメント 0D000H
  /HM  ハローミュージック以外のデータを演奏する
  /I   ＦＭ音源で演奏 ＦＭ ×  ３ ＋ ＰＳＧ（楽音）×  １ ＋ ＰＳＧ（リズム）
)");
    EXPECT_EQ(seenRows(18, 22), R"(  /E   演奏後スペースキー入力待ちをする
  /CK  発音中の音の数を表示する    /RM  リバーブモードを Ｄｅｌａｙ にします
  /G   ZAVIV画面を表示する         /RL  リバーブレベルを７にします
  /GS  表示音色をＧＳ規格にしない  /RT  リバーブタイムを使用しない
  /GSD ＧＳ音源をＯＮにする        /BAR 小節番号を左下に表示する
)");
}

TEST_F(SettingsScreens, Page2WithTheDefaults) {
    showPage("TAB");
    ASSERT_EQ(helpRecord.topics, std::vector<int>{3});
    EXPECT_EQ(seenRows(3, 24), R"(                          ZAVIVパラメータの設定（２）
  /M   001 002 003 004 005 006 007 008 009 010 011 012 013 014 015 016 Track
       OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF Mute
  /MM  マイクロミュージシャンのエクスクルーシブ処理に固定しない
  /TD  テンポ変化の実行を１ステップ遅らせない
  /Z   000 小節まで 000 のテンポで早送り
  /#   123456789ABCDEFG 送信ＭＩＤＩチャンネルの設定
  /KT  ♯  ×  00         演奏時のキーを指定
  /L   000              繰り返し回数設定
  /TB  000              タイムベースの変更
  /T   +0000            テンポの微調整
  /DR: <<Default>>      ドラムアサインファイルの指定
  /P:  <<Default>>      ＰＨＯファイルの指定
  /PT: <<Default>>      バラード２のＰＣＭユーザ音色ファイルの指定
  /T:  <<Default>>      初期設定や音色変換の定義ファイル指定
  /W:  <<Default>>      ＷＲＤファイルの指定
  Data SNG STD MID MFF MMC MM2 MCP RCP SEQ RMF ESEQ xxx xxx xxx xxx BAT
  [OPT] ＯＰＴファイルを使用しない   /TF   .GSD .CM6 ファイルを送信しない
  [BAT] バッチプレイモードＯＦＦ     /$    Roland Exc.Dev.IDを17に固定しない
  [RPT] リピート演奏をしない         [DIR] カレントドライブモード
                                           【初期化】  【決  定】  【中  止】
     ↑ ↓ ← → ：カーソル移動   改行：選択   ＥＳＣ：中止   ＴＡＢ：設定１へ
)");
    EXPECT_EQ(seenAttrs(8, 10, 4), "a5a5a5");       // track numbers
    EXPECT_EQ(seenAttrs(8, 10, 5), "c1c1c1");       // a track that plays
    EXPECT_EQ(seenAttrs(52, 56, 19), "e1212121e1"); // bit 11, no song kind
    EXPECT_EQ(seenAttrs(3, 7, 20), "c1c1c1c1c1");   // [OPT] not reversed
}

TEST_F(SettingsScreens, Page2WithChangedOptions) {
    live().trackPlayMask = 0xFFFF & ~(1u << 2) & ~(1u << 15);
    live().slots[slot::microMusicianExclusive] = 2;
    live().slots[slot::fastForwardBars] = 12;
    live().slots[slot::fastForwardTempo] = 80;
    setText(live().channelMap, CHANNEL_MAP_BYTES, "21");
    live().slots[slot::keyTranspose] = -3;
    live().slots[slot::repeatCount] = 7;
    live().slots[slot::timeBase] = 48;
    live().slots[slot::tempoAdjust] = -20;
    setText(live().drumAssignFile, OPTION_FILE_NAME_BYTES, "GS.DRM      ");
    setText(live().phoFile, OPTION_FILE_NAME_BYTES, notUsedOptionFile().data());
    setText(live().defFile, OPTION_FILE_NAME_BYTES, "<<Default>>"); // from a session file
    live().formatFilter = 0x87FF & ~0x0004 & ~0x0400;
    live().slots[slot::optFileMode] = 0;
    live().slots[slot::repeatMode] = 1;
    settingsState.allDriveMode = 1;
    showPage("TAB");
    EXPECT_EQ(seenRows(5, 22),
              R"(       OFF OFF  ON OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF  ON Mute
  /MM  マイクロミュージシャン２．１のエクスクルーシブ処理に固定
  /TD  テンポ変化の実行を１ステップ遅らせない
  /Z   012 小節まで 080 のテンポで早送り
  /#   21               送信ＭＩＤＩチャンネルの設定
  /KT  ♭  ×  03         演奏時のキーを指定
  /L   007              繰り返し回数設定
  /TB  048              タイムベースの変更
  /T   -0020            テンポの微調整
  /DR: GS.DRM           ドラムアサインファイルの指定
  /P:  <使用しない>     ＰＨＯファイルの指定
  /PT: <<Default>>      バラード２のＰＣＭユーザ音色ファイルの指定
  /T:  <<Default>>      初期設定や音色変換の定義ファイル指定
  /W:  <<Default>>      ＷＲＤファイルの指定
  Data SNG STD --- MFF MMC MM2 MCP RCP SEQ RMF ---- xxx xxx xxx xxx BAT
  [OPT] ＯＰＴファイルを使用する     /TF   .GSD .CM6 ファイルを送信しない
  [BAT] バッチプレイモードＯＦＦ     /$    Roland Exc.Dev.IDを17に固定しない
  [RPT] リピート演奏をする           [DIR] フルドライブモード
)");
    EXPECT_EQ(seenAttrs(16, 18, 5), "212121");  // track 3 muted
    EXPECT_EQ(seenAttrs(16, 18, 19), "212121"); // MID not listed
}

// Values no dialog gives, as a hand-edited session file may hold them, show
// as 0 and within their fields.
TEST_F(SettingsScreens, ValuesNoDialogGivesShowAsZero) {
    live().slots[slot::midiInterface] = 21;
    live().slots[slot::reverbMode] = 7;
    live().slots[slot::timeBase] = -1; // 65535 in the session file
    live().slots[slot::tempoAdjust] = 30000;
    live().slots[slot::fastForwardBars] = 1000;
    live().slots[slot::keyTranspose] = 40;
    live().fixRolandDeviceId = 9;
    showPage("");
    EXPECT_EQ(seenRows(8, 8), "  /I   Ｉ／Ｆ自動選択\n");
    EXPECT_EQ(seenRows(19, 19),
              "  /CK  発音中の音の数を表示しない  /RM  リバーブモードを使用しない\n");
    showPage("TAB");
    EXPECT_EQ(seenRows(8, 8), "  /Z   000 小節まで 000 のテンポで早送り\n");
    EXPECT_EQ(seenRows(10, 13), R"(  /KT  ♯  ×  00         演奏時のキーを指定
  /L   000              繰り返し回数設定
  /TB  000              タイムベースの変更
  /T   +0000            テンポの微調整
)");
    EXPECT_EQ(seenRows(21, 21),
              "  [BAT] バッチプレイモードＯＦＦ     /$    Roland Exc.Dev.IDを17に固定しない\n");
    // Shown, not changed.
    EXPECT_EQ(live().slots[slot::midiInterface], 21);
    EXPECT_EQ(live().slots[slot::tempoAdjust], 30000);
}

// The keys move the cursor; RETURN opens the dialog of the row it is on,
// which names its help topic on HELP. ESC leaves the dialog, then moves to
// the decide button, then cancels. Every script is used up exactly: the
// headless keyboard keeps what a test leaves.
TEST_F(SettingsScreens, CursorMovesReachEveryRowsDialog) {
    struct Case {
        std::string keys;
        int topic;
        std::string tail = "RETURN HELP ESC ESC ESC";
    };
    const Case cases[] = {
        {"", 33},
        {"DOWN", 35},
        {times(4, "DOWN"), 41},
        {times(4, "UP"), 55},              // 0 wraps to cancel, then /BAR
        {times(15, "DOWN"), 34},           // /CK
        {times(15, "DOWN") + "RIGHT", 49}, // /CK to /RM
        {times(15, "DOWN") + "RIGHT RIGHT", 34},
        {times(4, "UP") + "LEFT", 39}, // /BAR to /GSD
        {times(4, "UP") + "RIGHT", 39},
        {times(14, "DOWN") + "RIGHT", 34}, // /E: right is down
        {times(19, "DOWN") + "LEFT", 34},  // /RM to /CK
        {times(26, "DOWN"), 33},           // past cancel to 0
        {"TAB", 13},
        {"TAB " + times(5, "RIGHT"), 11},                      // right is down on page 2
        {"TAB " + times(4, "LEFT"), 3, "RETURN HELP ESC ESC"}, // no drive mode without RUVEZEV
        {"TAB " + times(24, "DOWN"), 13},
        {"TAB TAB", 33}, // back to page 1, cursor on 0 again
        {"XFER DOWN XFER", 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        helpRecord = {};
        pc98::startHeadless(c.keys + " " + c.tail);
        settingsState.settingsScreen = 1;
        runSettingsScreens();
        ASSERT_FALSE(helpRecord.topics.empty());
        EXPECT_EQ(helpRecord.topics.front(), c.topic);
        EXPECT_EQ(textScreen.depth, 0);
    }
}

// RETURN on each row opens the row's own dialog, which asks for its own help
// topic.
TEST_F(SettingsScreens, EveryRowOpensItsDialogWithItsHelpTopic) {
    const std::vector<int> page1 = {33, 35, 37, 40, 41, 42, 43, 44, 45, 47, 46, 51,
                                    52, 54, 36, 34, 61, 38, 39, 49, 48, 50, 55};
    const std::vector<int> page2 = {13, 56, 57, 22, 12, 11, 19, 21, 20, 9, 29,
                                    30, 31, 32, 14, 58, 53, 59, 62, 60, 10};
    setenv("RUVEZEV", "A:\\CACHE", 1); // the drive mode is offered
    for (int page = 1; page <= 2; ++page) {
        const std::vector<int>& topics = page == 1 ? page1 : page2;
        for (int pos = 0; pos < static_cast<int>(topics.size()); ++pos) {
            SCOPED_TRACE(std::to_string(page) + ":" + std::to_string(pos));
            helpRecord = {};
            const bool twoFields = page == 2 && pos == 3; // bars, then tempo
            pc98::startHeadless(std::string(page == 2 ? "TAB " : "") + times(pos, "DOWN") +
                                "RETURN HELP ESC " + (twoFields ? "ESC " : "") + "ESC ESC");
            settingsState.settingsScreen = 1;
            runSettingsScreens();
            EXPECT_EQ(helpRecord.topics, std::vector<int>{topics[static_cast<std::size_t>(pos)]});
        }
    }
    unsetenv("RUVEZEV");
}

// The drive mode chosen on page 2 leaves row 3, the page's title row, as it
// is, and cancelling the visit does not undo it: it lies outside the record.
TEST_F(SettingsScreens, DriveModeFromPage2KeepsTheTitleRow) {
    setenv("RUVEZEV", "A:\\CACHE", 1);
    pc98::startHeadless("TAB " + times(4, "UP") + "RETURN DOWN RETURN HELP ESC ESC");
    runSettingsScreens();
    unsetenv("RUVEZEV");
    ASSERT_EQ(helpRecord.topics, std::vector<int>{3});
    EXPECT_EQ(seenRows(3, 3), "                          ZAVIVパラメータの設定（２）\n");
    EXPECT_NE(seenRows(22, 22).find("[DIR] フルドライブモード"), std::string::npos);
    EXPECT_EQ(settingsState.allDriveMode, 1);
}

// What the highlight covers while the page waits for a key.
TEST_F(SettingsScreens, HighlightCoversThePositionsSpan) {
    struct Case {
        std::string keys;
        int y, x1, x2;
        const char* attrs;
    };
    const Case cases[] = {
        {"", 4, 7, 9, "e14545"},
        {"", 4, 78, 79, "45e1"},
        {times(15, "DOWN"), 19, 7, 9, "e14545"},
        {times(15, "DOWN"), 19, 34, 35, "45e1"},
        {times(19, "DOWN"), 19, 34, 41, "e1e1c5c5c5c5e145"},
        {"UP", 23, 69, 76, "e1454545454545e1"},
        {"TAB", 5, 7, 13, "e1454545e14545"},
        {"TAB", 5, 67, 71, "e1454545e1"},
        {"TAB " + times(3, "DOWN"), 8, 8, 11, "454545e1"},
        {"TAB " + times(3, "DOWN"), 8, 20, 24, "e1454545e1"},
        {"TAB " + times(5, "DOWN"), 10, 7, 16, "e14545e1e1e1e14545e1"},
        {"TAB " + times(14, "DOWN"), 19, 47, 53, "e145454545e145"}, // ESEQ is four wide
        {"TAB " + times(20, "DOWN"), 22, 43, 45, "e14545"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string screen = screenWhenKeysRunOut(c.keys, runSettingsScreens);
        const std::string row = dumpRows(screen, c.y, c.y, true);
        EXPECT_EQ(row.substr(static_cast<std::size_t>(c.x1 - 1) * 2,
                             static_cast<std::size_t>(c.x2 - c.x1 + 1) * 2),
                  c.attrs);
    }
}

TEST_F(SettingsScreens, APageWhoseWindowCannotOpenReadsNoKey) {
    while (openWindow(1, 1, 3, 3, FRAME_NONE, ATTR_WHITE, ATTR_WHITE, ATTR_WHITE, ATTR_WHITE, "",
                      "") == 0) {
    }
    pc98::startHeadless("");
    EXPECT_EQ(settingsPage1(), -1);
    EXPECT_EQ(settingsPage2(), -2);
    settingsState.settingsScreen = 2;
    runSettingsScreens();
    EXPECT_EQ(settingsState.settingsScreen, 2);
    while (textScreen.depth > 0) {
        closeWindow();
    }
}

// A change on each page, then a way out.
TEST_F(SettingsScreens, ButtonsKeepResetOrCancelBothPages) {
    struct Case {
        const char* name;
        std::string leave;
        int cm64, repeat;
        std::uint16_t filter;
        int pageAfter;
        std::uint16_t filterChanged;
    };
    const std::string change = "RETURN DOWN RETURN TAB " + times(6, "DOWN") + "RETURN 12 RETURN ";
    const Case cases[] = {
        {"ESC twice cancels", "ESC ESC", 0, 0, 0x0001, 2, 0},
        {"ESC, then decide", "ESC RETURN", 1, 12, 0x0001, 2, 0},
        {"cancel button", times(7, "UP") + "RETURN", 0, 0, 0x0001, 2, 0},
        {"decide button", times(8, "UP") + "RETURN", 1, 12, 0x0001, 2, 0},
        {"reset button", times(9, "UP") + "RETURN", 0, 0, 0x87FF, 2, 1},
        {"ESC on a button cancels", times(8, "UP") + "ESC", 0, 0, 0x0001, 2, 0},
        {"left from page 1", "TAB ESC RETURN", 1, 12, 0x0001, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetOptionsToDefaults();
        // The filter on entering; only reset changes it.
        live().formatFilter = 0x0001;
        settingsState.filterChanged = 0;
        settingsState.settingsScreen = 1;
        pc98::startHeadless(change + c.leave);
        runSettingsScreens();
        EXPECT_EQ(live().slots[slot::cm64PartsOff], c.cm64);
        EXPECT_EQ(live().slots[slot::repeatCount], c.repeat);
        EXPECT_EQ(live().formatFilter, c.filter);
        EXPECT_EQ(settingsState.settingsScreen, c.pageAfter);
        EXPECT_EQ(settingsState.filterChanged, c.filterChanged);
        EXPECT_EQ(textScreen.depth, 0);
    }
}

} // namespace
} // namespace orventa::test
