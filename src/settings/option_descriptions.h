// The texts that describe every value of every choice option: a dialog title
// and one text per value, in value order, with the field each option edits,
// its help topic and whether its dialog redraws the status line. The value
// texts of items 0-26 begin with a switch prefix of one length per option
// (printSkipping's item); the settings rows hide it, the choice dialogs show
// it. Texts are Shift-JIS, padded with blanks to the longest text of their
// option so that a shorter one printed over a longer one leaves nothing.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace orventa {

// The choice options; the first 27 are printSkipping's item numbers.
namespace choice {
enum : int {
    cm64PartsOff,
    showVoiceCount,
    tg100DomMode,
    waitKeyAfterPlay,
    fmBiosSegment,
    hidePlayerScreen,
    gsVoiceDisplay,
    gsPartOff,
    helloMusicData,
    midiInterface,
    pcmPartToLa,
    keepGsPartOn,
    masterVolumeConversion,
    noRcmToneSend,
    pauseAtStart,
    noReset,
    reverbLevel,
    reverbMode,
    reverbTime,
    gsCm64Simulation,
    trackToChannel,
    pcmPartToCh11to16,
    barNumberPosition,
    microMusicianExclusive,
    tempoChangeDelay,
    sendGsdCm6,
    fixRolandDeviceId,
    // Printed whole: no switch prefix.
    optFileMode,
    batchPlayMode,
    repeatMode,
    allDriveMode,
};
} // namespace choice
constexpr int CHOICE_OPTION_COUNT = 31;

// Fields that are no slot of the record.
constexpr int FIELD_ROLAND_DEVICE_ID = -1;
constexpr int FIELD_ALL_DRIVE_MODE = -2; // beside the record

struct OptionDescription {
    int field;              // slot index, or one of the FIELD_ values
    int helpTopic;          // of its choice dialog
    bool redrawsStatusLine; // after its dialog closes, whatever was chosen
    std::string title;
    std::vector<std::string> texts;
};

// Indexed by choice option; made once, on first use.
const std::array<OptionDescription, CHOICE_OPTION_COUNT>& optionDescriptions();

// The option's field as it is stored.
int storedChoiceValue(int option);
// The option's value as its row shows it and its dialog starts on it: the
// field, or 0 when the field holds a value the option has no text for (a
// hand-edited session file).
int choiceValue(int option);
// Stores a value into the option's field.
void setChoiceValue(int option, int value);

} // namespace orventa
