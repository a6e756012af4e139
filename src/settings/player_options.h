// The player's option record, its three copies (live, defaults, saved for
// cancel), the settings of the system that travel beside it, and the
// switch list the record turns into on the player's command line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orventa {

constexpr int OPTION_SLOT_COUNT = 36;
constexpr std::size_t CHANNEL_MAP_BYTES = 17;      // 16 characters and NUL
constexpr std::size_t OPTION_FILE_NAME_BYTES = 13; // 8.3 name padded to 12, NUL
constexpr std::size_t PLAYER_OPTIONS_BYTES = 160;
constexpr int SWITCH_LIST_CAPACITY = 128;

constexpr char IDENTITY_CHANNEL_MAP[] = "123456789ABCDEFG";
// An option file name that leaves the choice to the player. The session file
// gives it back without its trailing blank; both forms mean the same.
constexpr char DEFAULT_OPTION_FILE[] = "<<Default>> ";
// "<使用しない>" (not used) in Shift-JIS: the switch is given with no file.
std::string_view notUsedOptionFile();

// Indexes of the 36 option slots, in record order.
namespace slot {
enum : int {
    cm64PartsOff,           // 0/1
    tg100DomMode,           // 0/1
    fmBiosSegment,          // 0 C000H, 1 C800H, 2 CC00H, 3 D000H, 4 D400H
    waitKeyAfterPlay,       // 0/1; 0 gives "/E"
    helloMusicData,         // 0/1
    midiInterface,          // 0 automatic, 1-20 a fixed interface
    pcmPartToLa,            // 0/1
    microMusicianExclusive, // 0-2
    keepGsPartOn,           // 0/1
    masterVolumeConversion, // 0-2
    noRcmToneSend,          // 0/1
    noReset,                // 0/1
    reverbMode,             // 0-4
    gsCm64Simulation,       // 0-2
    trackToChannel,         // 0/1
    tempoChangeDelay,       // 0/1
    sendGsdCm6,             // 0/1, never a switch
    pcmPartToCh11to16,      // 0/1
    showVoiceCount,         // 0/1
    pauseAtStart,           // 0/1
    hidePlayerScreen,       // 0/1
    reverbLevel,            // 0 not used, 1-8 level 0-7
    gsVoiceDisplay,         // 0/1
    reverbTime,             // 0 not used, 1-8 time 0-7
    gsPartOff,              // 0/1
    barNumberPosition,      // 0-4
    fastForwardBars,        // signed, 0 none
    fastForwardTempo,       // signed, 0 the player's own
    keyTranspose,           // -14 ... +14
    repeatCount,            // signed, 0 not given
    timeBase,               // signed, 0 not given
    tempoAdjust,            // signed
    optFileMode,            // 0 use per-song OPT files, 1 do not
    batchPlayMode,          // 0/1
    repeatMode,             // 0/1
    orderMode,              // ORDER_LOAD ... ORDER_DATE_TIME (catalogue/song_table.h)
};
} // namespace slot

// The 160-byte record, copied as one block by reset, save and restore. Text
// fields are Shift-JIS, NUL-terminated inside their arrays.
struct PlayerOptions {
    std::int16_t slots[OPTION_SLOT_COUNT];
    std::int16_t fixRolandDeviceId; // 0/1, never a switch
    char channelMap[CHANNEL_MAP_BYTES];
    char drumAssignFile[OPTION_FILE_NAME_BYTES];
    char phoFile[OPTION_FILE_NAME_BYTES];
    char pcmToneFile[OPTION_FILE_NAME_BYTES];
    char defFile[OPTION_FILE_NAME_BYTES];
    char wrdFile[OPTION_FILE_NAME_BYTES];
    std::uint16_t trackPlayMask; // bit k set: track k + 1 plays
    std::uint16_t formatFilter;  // FormatKind bits the list shows
};
static_assert(sizeof(PlayerOptions) == PLAYER_OPTIONS_BYTES);

// Whether value lies in the range the dialogs give the slot.
bool slotValueInRange(int slotIndex, int value);
// The slot's value, or 0 when it lies outside the slot's range (a hand-edited
// session file can hold anything) or slotIndex names no slot. Readers that
// index by a slot use this.
std::int16_t slotValue(const PlayerOptions& options, int slotIndex);

// The result of buildSwitchList, in emitting order. The OPT-file reader
// fills the same list with the lines of an OPT file.
struct SwitchList {
    std::array<std::string, SWITCH_LIST_CAPACITY> entries;
    int count = 0;
};

struct SettingsState {
    PlayerOptions liveOptions{};    // in force; every consumer reads this one
    PlayerOptions defaultOptions{}; // set once by buildDefaultOptions
    PlayerOptions savedOptions{};   // taken on entering the settings screens
    // Beside the record: not copied, reset or restored with it.
    std::uint16_t allDriveMode = 0;  // 0 one directory, 1 all drives
    std::uint16_t filterChanged = 0; // set by the settings screens, cleared by the main loop
    std::uint16_t playerVersion = 0; // 0 peluxv3.exe, 1 peluxv4.exe
    std::int16_t settingsScreen = 1; // page shown first when the screens open
    SwitchList switchList;
};
extern SettingsState settingsState;

// Fills defaultOptions: every slot 0 but optFileMode 1, the identity channel
// map, the default file names, all tracks playing, every format shown.
void buildDefaultOptions();
// The status line shows fields of the record, but it is drawn by the list
// view, which builds on settings: start-up registers its drawStatusLine here.
// None registered: nothing is redrawn.
using StatusLineDrawer = void (*)();
void setStatusLineDrawer(StatusLineDrawer drawer);
// Draws the status line through the registered drawer.
void redrawStatusLine();

// Each copies the whole record, then redraws the status line.
void resetOptionsToDefaults(); // liveOptions := defaultOptions
void saveOptionsForCancel();   // savedOptions := liveOptions
void restoreSavedOptions();    // liveOptions := savedOptions

// Rebuilds settingsState.switchList from liveOptions in the player's fixed
// order; the default record gives "/E" alone.
void buildSwitchList();

} // namespace orventa
