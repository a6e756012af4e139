// The switch entry: the letters of a switch name typed after "/" open that
// option's dialog without the settings pages.
#include "platform/codepage/codepage.h"
#include "screen/fields.h"
#include "screen/help_hook.h"
#include "screen/help_topics.h"
#include "settings/option_descriptions.h"
#include "settings/option_dialogs.h"
#include "settings/option_file_chooser.h"

#include <string>
#include <string_view>

namespace orventa {

namespace {

// Reads a switch name key by key and opens the dialog that belongs to it. Each key becomes a
// character, is tried as the continuation of some name in the table, and is then checked for a
// complete match; a key that continues no name closes the window with no dialog opened. The table
// holds functions without arguments, so an option that needs its number passed gets a function
// made for that number.
template <int option> void choiceOf() {
    runChoiceOption(option);
}

struct SwitchName {
    std::string_view typed; // upper case; '\r' stands for RETURN
    void (*open)();
};

// The names as typed after the "/". A name that is the start of a longer
// one ends with RETURN.
constexpr SwitchName SWITCH_NAMES[] = {
    {"#", channelMapDialog},
    {"$", choiceOf<choice::fixRolandDeviceId>},
    {"B", choiceOf<choice::barNumberPosition>},
    {"CK", choiceOf<choice::showVoiceCount>},
    {"CM", choiceOf<choice::cm64PartsOff>},
    {"DO", choiceOf<choice::tg100DomMode>},
    {"DR", chooseDrumAssignFile},
    {"E", choiceOf<choice::waitKeyAfterPlay>},
    {"F", choiceOf<choice::fmBiosSegment>},
    {"G\r", choiceOf<choice::hidePlayerScreen>},
    {"GS\r", choiceOf<choice::gsVoiceDisplay>},
    {"GSD", choiceOf<choice::gsPartOff>},
    {"H", choiceOf<choice::helloMusicData>},
    {"I", choiceOf<choice::midiInterface>},
    {"K", keyTransposeDialog},
    {"L\r", repeatCountDialog},
    {"LA", choiceOf<choice::pcmPartToLa>},
    {"M\r", muteDialog},
    {"MM", choiceOf<choice::microMusicianExclusive>},
    {"MT", choiceOf<choice::keepGsPartOn>},
    {"MV", choiceOf<choice::masterVolumeConversion>},
    {"N", choiceOf<choice::noRcmToneSend>},
    {"P:", choosePhoFile},
    {"PA", choiceOf<choice::pauseAtStart>},
    {"PT", choosePcmToneFile},
    {"R\r", choiceOf<choice::noReset>},
    {"RL", choiceOf<choice::reverbLevel>},
    {"RM", choiceOf<choice::reverbMode>},
    {"RT", choiceOf<choice::reverbTime>},
    {"S", choiceOf<choice::gsCm64Simulation>},
    {"T\r", tempoAdjustDialog},
    {"T:", chooseDefFile},
    {"TB", timeBaseDialog},
    {"TC", choiceOf<choice::trackToChannel>},
    {"TD", choiceOf<choice::tempoChangeDelay>},
    {"TF", choiceOf<choice::sendGsdCm6>},
    {"U", choiceOf<choice::pcmPartToCh11to16>},
    {"W", chooseWrdFile},
    {"Z", fastForwardDialog},
};

// Matches whole names only: G alone finds nothing, G with RETURN or GSD finds its entry.
const SwitchName* findName(std::string_view typed) {
    for (const SwitchName& name : SWITCH_NAMES) {
        if (name.typed == typed) {
            return &name;
        }
    }
    return nullptr;
}

// A complete name counts as its own start, so this test can come before findName without turning a
// finished name away.
bool startsAName(std::string_view typed) {
    for (const SwitchName& name : SWITCH_NAMES) {
        if (name.typed.starts_with(typed)) {
            return true;
        }
    }
    return false;
}

// The key as a character of a name: letters in upper case, RETURN as '\r';
// 0 for a key that types nothing.
char nameCharacter(KeyCode key) {
    if (key == KEYCODE_RETURN) {
        return '\r';
    }
    // Only the low byte can be a character, and it must lie between 0x21 and 0x7E, so a blank or a
    // control code such as ESC types nothing.
    const int ch = key & 0xFF;
    return ch > 0x20 && ch < 0x7F ? codepage::upperAscii(static_cast<char>(ch)) : '\0';
}

constexpr int FIRST_NAME_COLUMN = 18;

} // namespace

void switchEntryDialog() {
    if (openWindow(15, 10, 66, 12, FRAME_BAR, ATTR_GREEN_REV, ATTR_YELLOW, ATTR_GREEN_REV,
                   ATTR_GREEN_REV, codepage::sjis("パラメータを入力してください   "),
                   codepage::sjis("　　　　　　　　　　　　   ＥＳＣ：中止")) != 0) {
        return;
    }
    printAt(17, 11, "/");
    std::string typed;
    for (;;) {
        // The mark stands on the last letter typed, or on the first column while there is none:
        // after GS it is at 18 + 2 - 1 = 19.
        const int marked =
            FIRST_NAME_COLUMN + (typed.empty() ? 0 : static_cast<int>(typed.size()) - 1);
        fillAttrRow(marked, marked, 11, ATTR_RED_REV);
        const KeyCode key = readKey();
        fillAttrRow(marked, marked, 11, ATTR_YELLOW);
        // Help is offered only before the first letter; after that the key is treated like the
        // others.
        if (key == KEYCODE_HELP && typed.empty()) {
            openHelpTopic(help_topic::switchEntry);
            continue;
        }
        const char ch = nameCharacter(key);
        if (ch == 0) {
            break;
        }
        // The longer name is tested before typed changes, so a key that fits no name is not
        // printed.
        const std::string candidate = typed + ch;
        if (!startsAName(candidate)) {
            break;
        }
        // RETURN is neither printed nor kept. It stands only at the end of names, so a candidate
        // that ends with it and passed the test above is complete and ends the loop below.
        if (ch != '\r') {
            typed = candidate;
            printAt(FIRST_NAME_COLUMN + static_cast<int>(typed.size()) - 1, 11, std::string(1, ch));
        }
        // A name opens at its last key: T then B opens the time base dialog at once, T then RETURN
        // the tempo dialog.
        if (const SwitchName* name = findName(candidate)) {
            // The dialog runs over the entry window, which closes only after it returns.
            name->open();
            break;
        }
    }
    closeWindow();
}

} // namespace orventa
