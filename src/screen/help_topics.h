// The topics of the help file by what each one explains: every screen and
// dialog passes its own to the help viewer. The numbers are the file's head
// lines (">>n"), so they never change.
#pragma once

namespace orventa {

namespace help_topic {
enum : int {
    songList = 0,
    switchEntry = 1,
    settingsPage1 = 2,
    settingsPage2 = 3,
    narrowMenu = 4,
    bulkSelectMenu = 5,
    searchMenu = 6,
    sortMenu = 7,
    fileMenu = 8,
    drumAssignFile = 9,
    driveMode = 10,
    keyTranspose = 11,
    channelMap = 12,
    mute = 13,
    formatFilter = 14,
    directoryChooser = 15,
    listFileQuestion = 16,
    driveChooser = 17,
    newTitle = 18,
    repeatCount = 19,
    tempoAdjust = 20,
    timeBase = 21,
    fastForward = 22,
    jump = 23,
    numberRange = 24,
    dateRange = 25,
    searchText = 26,
    searchFileName = 27,
    searchExtension = 28,
    phoFile = 29,
    pcmToneFile = 30,
    defFile = 31,
    wrdFile = 32,
    // One a choice option.
    cm64PartsOff = 33,
    showVoiceCount = 34,
    tg100DomMode = 35,
    waitKeyAfterPlay = 36,
    fmBiosSegment = 37,
    gsVoiceDisplay = 38,
    gsPartOff = 39,
    helloMusicData = 40,
    midiInterface = 41,
    pcmPartToLa = 42,
    keepGsPartOn = 43,
    masterVolumeConversion = 44,
    noRcmToneSend = 45,
    pauseAtStart = 46,
    noReset = 47,
    reverbLevel = 48,
    reverbMode = 49,
    reverbTime = 50,
    gsCm64Simulation = 51,
    trackToChannel = 52,
    sendGsdCm6 = 53,
    pcmPartToCh11to16 = 54,
    barNumberPosition = 55,
    microMusicianExclusive = 56,
    tempoChangeDelay = 57,
    optFileMode = 58,
    batchPlayMode = 59,
    repeatMode = 60,
    hidePlayerScreen = 61,
    fixRolandDeviceId = 62,
};
} // namespace help_topic

// No topic: the string editor and the Yes/No question then open no help.
constexpr int NO_HELP_TOPIC = -1;

} // namespace orventa
