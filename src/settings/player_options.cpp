// The option record's three copies, its defaults and the ranges of its slots.
#include "settings/player_options.h"

#include "platform/codepage/codepage.h"

#include <algorithm>
#include <cstring>

namespace orventa {

// Owns the one settings state and moves whole option records between its three copies.
// buildDefaultOptions has to run before resetOptionsToDefaults, and saveOptionsForCancel before
// restoreSavedOptions, because the source record is all zero until then. The three copy functions
// assign first and redraw last, so the registered drawer finds the new state in place. slotValue
// checks what it reads against a table of ranges that has one entry per slot.
SettingsState settingsState;

namespace {

struct SlotRange {
    int low;
    int high;
};

constexpr int SIGNED_LOW = -32768;
constexpr int SIGNED_HIGH = 32767;

// In slot order; the values the dialogs can give each slot.
constexpr SlotRange SLOT_RANGES[OPTION_SLOT_COUNT] = {
    {0, 1},
    {0, 1},
    {0, 4},
    {0, 1},
    {0, 1},
    {0, 20},
    {0, 1},
    {0, 2},
    {0, 1},
    {0, 2},
    {0, 1},
    {0, 1},
    {0, 4},
    {0, 2},
    {0, 1},
    {0, 1},
    {0, 1},
    {0, 1},
    {0, 1},
    {0, 1},
    {0, 1},
    {0, 8},
    {0, 1},
    {0, 8},
    {0, 1},
    {0, 4},
    {SIGNED_LOW, SIGNED_HIGH}, // fastForwardBars
    {SIGNED_LOW, SIGNED_HIGH}, // fastForwardTempo
    {-14, 14},                 // keyTranspose
    {SIGNED_LOW, SIGNED_HIGH}, // repeatCount
    {SIGNED_LOW, SIGNED_HIGH}, // timeBase
    {SIGNED_LOW, SIGNED_HIGH}, // tempoAdjust
    {0, 1},
    {0, 1},
    {0, 1},
    {0, 4},
};

StatusLineDrawer statusLineDrawer = nullptr;

// Clears the whole field first, so the copy of at most size - 1 bytes always leaves a NUL behind
// it. The 12 bytes of "<<Default>> " just fit a size of 13. size must be at least 1.
void setText(char* field, std::size_t size, std::string_view text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

} // namespace

std::string_view notUsedOptionFile() {
    // Converted once, on the first call; being static, the text outlives every view handed out.
    static const std::string text = codepage::sjis("<使用しない>");
    return text;
}

bool slotValueInRange(int slotIndex, int value) {
    if (slotIndex < 0 || slotIndex >= OPTION_SLOT_COUNT) {
        return false;
    }
    return value >= SLOT_RANGES[slotIndex].low && value <= SLOT_RANGES[slotIndex].high;
}

std::int16_t slotValue(const PlayerOptions& options, int slotIndex) {
    if (slotIndex < 0 || slotIndex >= OPTION_SLOT_COUNT) {
        return 0;
    }
    const std::int16_t value = options.slots[slotIndex];
    // 0 lies in every slot's range, so the fallback is itself valid: a keyTranspose of 15 reads as
    // 0.
    return slotValueInRange(slotIndex, value) ? value : 0;
}

void setStatusLineDrawer(StatusLineDrawer drawer) {
    statusLineDrawer = drawer;
}

void redrawStatusLine() {
    if (statusLineDrawer != nullptr) {
        statusLineDrawer();
    }
}

void buildDefaultOptions() {
    PlayerOptions& options = settingsState.defaultOptions;
    options = PlayerOptions{};
    options.slots[slot::optFileMode] = 1;
    options.fixRolandDeviceId = 0;
    setText(options.channelMap, CHANNEL_MAP_BYTES, IDENTITY_CHANNEL_MAP);
    for (char* field : {options.drumAssignFile, options.phoFile, options.pcmToneFile,
                        options.defFile, options.wrdFile}) {
        setText(field, OPTION_FILE_NAME_BYTES, DEFAULT_OPTION_FILE);
    }
    options.trackPlayMask = 0xFFFF;
    // 0x07FF sets bits 0-10 and 0x8000 sets bit 15; bits 11-14 stay clear.
    options.formatFilter = 0x87FF; // the eleven song formats and batch files
}

void resetOptionsToDefaults() {
    settingsState.liveOptions = settingsState.defaultOptions;
    redrawStatusLine();
}

void saveOptionsForCancel() {
    settingsState.savedOptions = settingsState.liveOptions;
    redrawStatusLine();
}

void restoreSavedOptions() {
    settingsState.liveOptions = settingsState.savedOptions;
    redrawStatusLine();
}

} // namespace orventa
