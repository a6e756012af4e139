// optionDescriptions as data: the texts are written here in UTF-8 and turned
// into padded Shift-JIS once.
#include "settings/option_descriptions.h"

#include "platform/codepage/codepage.h"
#include "screen/help_topics.h"
#include "settings/player_options.h"

#include <algorithm>
#include <initializer_list>

namespace orventa {

namespace {

// Turns a constant table of options into the descriptions the choice dialog shows, and reads and
// writes the value behind each option. An option number indexes the table; the entry's field then
// says where the value is kept, and that value is itself an index into the entry's texts.
// Conversion happens once, on the first call of optionDescriptions, which the value functions go
// through as well. storedChoiceValue gives the raw number, choiceValue one that has a text, and
// setChoiceValue stores what it is given.
struct DescriptionText {
    // An index into liveOptions.slots, or one of the two FIELD_ constants for values kept
    // elsewhere. Those constants must differ from the slot indices used here, or the switches
    // below would send a slot to the wrong place.
    int field;
    int helpTopic;
    // Tells runChoiceOption to redraw the status line once the dialog is done.
    bool redrawsStatusLine;
    const char* title;
    // The position of a text is the value stored for it, not the number in its prefix: for the
    // reverb level, 0 is the unused setting and 3 is \"/RL2\". Inserting or reordering texts
    // changes what stored values mean. The list only points at its array, which lives as long as
    // the namespace-scope table; an entry built inside a function and returned would point at a
    // dead one.
    std::initializer_list<const char*> texts;
};

// In choice option order.
const DescriptionText DESCRIPTION_TEXTS[CHOICE_OPTION_COUNT] = {
    {slot::cm64PartsOff,
     help_topic::cm64PartsOff,
     false,
     "／ＣＭＤ ＣＭ－６４のＬＡ／ＰＣＭパートの設定",
     {"     ＣＭ－６４のＬＡ／ＰＣＭパートをＯＮにする",
      "/CMD ＣＭ－６４のＬＡ／ＰＣＭパートをＯＦＦにする"}},
    {slot::showVoiceCount,
     help_topic::showVoiceCount,
     false,
     "／ＣＫ ＭＴＲ画面に発音中の音の数を表示",
     {"    発音中の音の数を表示しない", "/CK 発音中の音の数を表示する"}},
    {slot::tg100DomMode,
     help_topic::tg100DomMode,
     true,
     "／ＤＯＭ 音色名をＴＧ－１００のＤＯＭモードに設定",
     {"     表示音色をＴＧ１００のＤＯＭモードにしない",
      "/DOM 表示音色をＴＧ１００のＤＯＭモードにする"}},
    {slot::waitKeyAfterPlay,
     help_topic::waitKeyAfterPlay,
     false,
     "／Ｅ 演奏終了時、キー入力待ち",
     {"/E 演奏後スペースキー入力待ちをしない", "   演奏後スペースキー入力待ちをする"}},
    {slot::fmBiosSegment,
     help_topic::fmBiosSegment,
     true,
     "／ＦＳ： ＦＭ音源のＢＩＯＳ－ＲＯＭのセグメント指定",
     {"       ＦＭ音源のＢＩＯＳ－ＲＯＭのセグメント 0C000H",
      "/FS:C8 ＦＭ音源のＢＩＯＳ－ＲＯＭのセグメント 0C800H",
      "/FS:CC ＦＭ音源のＢＩＯＳ－ＲＯＭのセグメント 0CC00H",
      "/FS:D0 ＦＭ音源のＢＩＯＳ－ＲＯＭのセグメント 0D000H",
      "/FS:D4 ＦＭ音源のＢＩＯＳ－ＲＯＭのセグメント 0D400H"}},
    {slot::hidePlayerScreen,
     help_topic::hidePlayerScreen,
     false,
     "／Ｇ ZAVIVの画面を表示",
     {"   ZAVIV画面を表示する", "/G ZAVIV画面を表示しない"}},
    {slot::gsVoiceDisplay,
     help_topic::gsVoiceDisplay,
     true,
     "／ＧＳ 音色表示等のＧＳ規格対応",
     {"    表示音色をＧＳ規格にしない", "/GS 表示音色をＧＳ規格にする"}},
    {slot::gsPartOff,
     help_topic::gsPartOff,
     false,
     "／ＧＳＤ ＧＳ音源部分のＯＮ／ＯＦＦ",
     {"     ＧＳ音源をＯＮにする", "/GSD ＧＳ音源をＯＦＦにする"}},
    {slot::helloMusicData,
     help_topic::helloMusicData,
     false,
     "／ＨＭ ＭＭ２データをハローミュージックのデータとする",
     {"    ハローミュージック以外のデータを演奏する", "/HM ハローミュージックのデータを演奏する"}},
    {slot::midiInterface,
     help_topic::midiInterface,
     true,
     "／Ｉ 使用インターフェイスの指定",
     {"     Ｉ／Ｆ自動選択",
      "/I0  ＭＰＵ－ＰＣ９８で演奏",
      "/I1  マイクロミュージシャン Ｂ－ＳＥＴ Ｉ／Ｆ で演奏",
      "/I2  マイクロミュージシャン Ｃ－ＳＥＴ Ｉ／Ｆ で演奏",
      "/I3  ＲＳ２３２ｃ ( 31.25 Kbps ) で演奏 ( EMU-232c )",
      "/I31 ＲＳ２３２ｃ ( 38.40 Kbps  )で演奏 ( TG-100 to HOST の PC-2 )",
      "/I32 ＲＳ２３２ｃ ( 28.80 Kbps  )で演奏 ( KEY ELECTRONICS 社 MIDIator )",
      "/I51 ＦＭ音源で演奏 ＦＭ × １ ＋ ＰＳＧ（リズム）",
      "/I52 ＦＭ音源で演奏 ＦＭ × ２ ＋ ＰＳＧ（リズム）",
      "/I53 ＦＭ音源で演奏 ＦＭ × ３ ＋ ＰＳＧ（リズム）",
      "/I54 ＦＭ音源で演奏 ＦＭ × ３ ＋ ＰＳＧ（楽音）× １ ＋ ＰＳＧ（リズム）",
      "/I55 ＦＭ音源で演奏 ＦＭ × ３ ＋ ＰＳＧ（楽音）× ２ ＋ ＰＳＧ（リズム）",
      "/I56 ＦＭ音源で演奏 ＦＭ × ３ ＋ ＰＳＧ（楽音）× ３",
      "/I81 ＢＥＥＰによる演奏 （同時発音数１声）",
      "/I82 ＢＥＥＰによる演奏 （同時発音数２声）",
      "/I83 ＢＥＥＰによる演奏 （同時発音数３声）",
      "/I84 ＢＥＥＰによる演奏 （同時発音数４声）",
      "/I85 ＢＥＥＰによる演奏 （同時発音数５声）",
      "/I86 ＢＥＥＰによる演奏 （同時発音数６声）",
      "/I87 ＢＥＥＰによる演奏 （同時発音数７声）",
      "/I88 ＢＥＥＰによる演奏 （同時発音数８声）"}},
    {slot::pcmPartToLa,
     help_topic::pcmPartToLa,
     false,
     "／ＬＡ ミュージ郎のＰＣＭパートをＬＡに変換",
     {"    ミュージ郎のＰＣＭパートをＬＡ音色に変更しない",
      "/LA ミュージ郎のＰＣＭパートをＬＡ音色に変更する"}},
    {slot::keepGsPartOn,
     help_topic::keepGsPartOn,
     false,
     "／ＭＴ ミュージ郎２のＬＡ／ＰＣＭパートのＯＦＦの禁止",
     {"    ミュージ郎２データでＧＳ音源部をＯＦＦにする",
      "/MT ミュージ郎２データでＧＳ音源部をＯＦＦにしない"}},
    {slot::masterVolumeConversion,
     help_topic::masterVolumeConversion,
     false,
     "／ＭＶ マスターボリュームの変換",
     {"     マスターボリュームの変換を行わない",
      "/MV1 マスターボリュームをトラックボリュームに変換する",
      "/MV2 マスターボリュームをエクスプレッションに変換する"}},
    {slot::noRcmToneSend,
     help_topic::noRcmToneSend,
     false,
     "／Ｎ ＲＣＭデータの音色データ送信の禁止",
     {"   ＲＣＭデータの音色ファイルを送信します",
      "/N ＲＣＭデータの音色ファイルを送信を禁止します"}},
    {slot::pauseAtStart,
     help_topic::pauseAtStart,
     true,
     "／ＰＡ 演奏開始時のポーズ設定",
     {"    起動時ただちに演奏を開始します", "/PA 起動時にポーズ状態にします"}},
    {slot::noReset,
     help_topic::noReset,
     false,
     "／Ｒ ＭＴ－３２／ＣＭ－６４／ＧＳ音源のリセットの禁止",
     {"   リセットのエクスクルーシブメッセージを送信する",
      "/R リセットのエクスクルーシブメッセージを送信しない"}},
    {slot::reverbLevel,
     help_topic::reverbLevel,
     false,
     "／ＲＬ ＭＴ－３２／ＣＭ－６４のリバーブレベルの設定",
     {"     リバーブレベルを使用しない", "/RL0 リバーブレベルを０にします",
      "/RL1 リバーブレベルを１にします", "/RL2 リバーブレベルを２にします",
      "/RL3 リバーブレベルを３にします", "/RL4 リバーブレベルを４にします",
      "/RL5 リバーブレベルを５にします", "/RL6 リバーブレベルを６にします",
      "/RL7 リバーブレベルを７にします"}},
    {slot::reverbMode,
     help_topic::reverbMode,
     false,
     "／ＲＭ ＭＴ－３２／ＣＭ－６４のリバーブモードの設定",
     {"     リバーブモードを使用しない", "/RM0 リバーブモードを Ｒｏｏｍ にします",
      "/RM1 リバーブモードを Ｈａｌｌ にします", "/RM2 リバーブモードを Ｐｌａｔｅ にします",
      "/RM3 リバーブモードを Ｄｅｌａｙ にします"}},
    {slot::reverbTime,
     help_topic::reverbTime,
     false,
     "／ＲＴ ＭＴ－３２／ＣＭ－６４のリバーブタイムの設定",
     {"     リバーブタイムを使用しない", "/RT0 リバーブタイムを０にします",
      "/RT1 リバーブタイムを１にします", "/RT2 リバーブタイムを２にします",
      "/RT3 リバーブタイムを３にします", "/RT4 リバーブタイムを４にします",
      "/RT5 リバーブタイムを５にします", "/RT6 リバーブタイムを６にします",
      "/RT7 リバーブタイムを７にします"}},
    {slot::gsCm64Simulation,
     help_topic::gsCm64Simulation,
     false,
     "／ＳＣ ＧＳ音源でＣＭ－６４をシミュレート",
     {"     ＧＳ音源でＣＭ－６４をシミュレートしない",
      "/SC  ＧＳ音源でＣＭ－６４をシミュレートする",
      "/SC2 ＧＳ音源でＣＭ－６４のＰＣＭパートのみシミュレートする"}},
    {slot::trackToChannel,
     help_topic::trackToChannel,
     false,
     "／ＴＣ ＭＩＤＩトラック番号をＭＩＤＩチャンネルに変換",
     {"    ＭＩＤＩトラック番号をＭＩＤＩチャンネルに置換しない",
      "/TC ＭＩＤＩトラック番号をＭＩＤＩチャンネルに置換する"}},
    {slot::pcmPartToCh11to16,
     help_topic::pcmPartToCh11to16,
     false,
     "／Ｕ ミュージ郎データのＰＣＭパートを１１～１６チャンネルに出力",
     {"   ＰＣＭパートを１１～１６チャンネルに出力しない",
      "/U ＰＣＭパートを１１～１６チャンネルに出力する"}},
    {slot::barNumberPosition,
     help_topic::barNumberPosition,
     false,
     "／ＢＡＲ ＷＲＤファイル表示時の小節番号の表示",
     {"         小節番号を表示しない", "/BAR0    小節番号を左上に表示する",
      "/BAR76   小節番号を右上に表示する", "/BAR1920 小節番号を左下に表示する",
      "/BAR1996 小節番号を右下に表示する"}},
    // The prefixes of this option lack the slash; its texts stand as they
    // are, which the rows hide anyway.
    {slot::microMusicianExclusive,
     help_topic::microMusicianExclusive,
     false,
     "／ＭＭ マイクロミュージシャンのエクスクルーシブ",
     {"    マイクロミュージシャンのエクスクルーシブ処理に固定しない",
      "MM0 マイクロミュージシャン２．０のエクスクルーシブ処理に固定",
      "MM1 マイクロミュージシャン２．１のエクスクルーシブ処理に固定"}},
    {slot::tempoChangeDelay,
     help_topic::tempoChangeDelay,
     false,
     "／ＴＤ テンポ変化発生時の対応",
     {"    テンポ変化の実行を１ステップ遅らせない", "/TD テンポ変化の実行を１ステップ遅らせる"}},
    {slot::sendGsdCm6,
     help_topic::sendGsdCm6,
     false,
     "／ＴＦ .GSD .CM6 の送信",
     {"    .GSD .CM6 ファイルを送信しない", "/TF .GSD .CM6 ファイルを送信する"}},
    {FIELD_ROLAND_DEVICE_ID,
     help_topic::fixRolandDeviceId,
     false,
     "／＄ Ｄｅｖ．ＩＤの設定",
     {"   Roland Exc.Dev.IDを17に固定しない", "/$ Roland Exc.Dev.IDを17に固定する"}},
    {slot::optFileMode,
     help_topic::optFileMode,
     true,
     "ＯＰＴファイルの作成",
     {"ＯＰＴファイルを使用する", "ＯＰＴファイルを使用しない"}},
    {slot::batchPlayMode,
     help_topic::batchPlayMode,
     true,
     "バッチモードを使用しない",
     {"バッチプレイモードＯＦＦ", "バッチプレイモードＯＮ"}},
    {slot::repeatMode,
     help_topic::repeatMode,
     true,
     "繰り返し演奏の指定",
     {"リピート演奏をしない", "リピート演奏をする"}},
    {FIELD_ALL_DRIVE_MODE,
     help_topic::driveMode,
     true,
     "ドライブモード",
     {"カレントドライブモード", "フルドライブモード"}},
};

// Converts one table entry. The value texts come out equally long, while the title keeps its own
// length because openWindow centres it by its size.
OptionDescription describe(const DescriptionText& text) {
    OptionDescription description{
        text.field, text.helpTopic, text.redrawsStatusLine, codepage::sjis(text.title), {}};
    std::size_t longest = 0;
    for (const char* valueText : text.texts) {
        description.texts.push_back(codepage::sjis(valueText));
        // The length has to be taken after conversion: a kana is three bytes in UTF-8 but two in
        // Shift-JIS, where bytes match screen cells.
        longest = std::max(longest, description.texts.back().size());
    }
    for (std::string& valueText : description.texts) {
        // In the drive mode entry the texts are 22 and 18 bytes, so the second gets four blanks.
        valueText.resize(longest, ' ');
    }
    return description;
}

} // namespace

// The number as stored, with no range check; it may have no text. runChoiceOption compares against
// this one, so accepting the first row over a stored value without a text still replaces it by 0.
int storedChoiceValue(int option) {
    const int field = optionDescriptions()[static_cast<std::size_t>(option)].field;
    // The FIELD_ constants must be caught before the default uses field as an array index. A new
    // constant of that kind needs a case here and in setChoiceValue.
    switch (field) {
    case FIELD_ROLAND_DEVICE_ID:
        return settingsState.liveOptions.fixRolandDeviceId;
    case FIELD_ALL_DRIVE_MODE:
        // Kept beside liveOptions, not in it, so assigning liveOptions as a whole leaves the drive
        // mode alone.
        return settingsState.allDriveMode;
    default:
        return settingsState.liveOptions.slots[field];
    }
}

// The table is built by the first call and never changed afterwards, so callers may hold
// references into it. describe must not call back into this function, since the static is still
// being initialised then.
const std::array<OptionDescription, CHOICE_OPTION_COUNT>& optionDescriptions() {
    static const std::array<OptionDescription, CHOICE_OPTION_COUNT> descriptions = [] {
        std::array<OptionDescription, CHOICE_OPTION_COUNT> made;
        for (int option = 0; option < CHOICE_OPTION_COUNT; ++option) {
            // Table order fixes the option number. Leaving an entry out would still compile: later
            // options would shift down and the last would have a null title.
            made[static_cast<std::size_t>(option)] = describe(DESCRIPTION_TEXTS[option]);
        }
        return made;
    }();
    return descriptions;
}

// The value to use for picking a text. With the nine reverb level texts, 8 stays 8, while 9 or -1
// gives 0; the stored number itself is not corrected.
int choiceValue(int option) {
    const OptionDescription& description = optionDescriptions()[static_cast<std::size_t>(option)];
    const int value = storedChoiceValue(option);
    return value >= 0 && value < static_cast<int>(description.texts.size()) ? value : 0;
}

// Stores value without checking it against the texts and redraws nothing; both are left to the
// caller. runChoiceOption passes a row index from choiceDialog, which has a text by construction.
void setChoiceValue(int option, int value) {
    const int field = optionDescriptions()[static_cast<std::size_t>(option)].field;
    switch (field) {
    case FIELD_ROLAND_DEVICE_ID:
        settingsState.liveOptions.fixRolandDeviceId = static_cast<std::int16_t>(value);
        break;
    case FIELD_ALL_DRIVE_MODE:
        settingsState.allDriveMode = static_cast<std::uint16_t>(value);
        break;
    default:
        settingsState.liveOptions.slots[field] = static_cast<std::int16_t>(value);
        break;
    }
}

} // namespace orventa
