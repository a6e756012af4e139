// What goes to a MIDI port, without one: naming a port, the reset, the
// bytes of each event and what a stop sends.
#include "player/midi_port.h"
#include "player/player.h"

#include <gtest/gtest.h>

namespace orventa::player {
namespace {

// Whether it is a JACK port, its client:port number, the client's name and the port's name.
// choosePort answers with a position in this list, so a new entry in the middle shifts the numbers
// expected below.
const std::vector<MidiPortEntry> PORTS = {
    {false, "14:0", "Midi Through", "Midi Through Port-0"},
    {false, "20:0", "UM-ONE", "UM-ONE MIDI 1"},
    {false, "20:1", "UM-ONE", "UM-ONE MIDI 2"},
    {false, "128:0", "TiMidity", "TiMidity port 0"},
    {true, "", "receiver", "in"},
};

TEST(MidiPortTest, PortsAreNamedAsTheSequencerToolsNameThem) {
    struct Case {
        const char* wanted;
        std::optional<std::size_t> chosen;
    };
    // When several ports fit, the first in the list wins: "UM" fits entries 1 and 2 and gives 1. A
    // full number has to match exactly, so "20:5" gives nothing instead of another port of client
    // 20.
    const Case cases[] = {
        {"20:1", 2},          // client:port
        {"20", 1},            // a client number: its first port
        {"128", 3},           //
        {"UM", 1},            // the start of a client name
        {"TiMidity port", 3}, // the start of a port name
        {"UM-ONE:UM-ONE MIDI 2", 2},
        {"receiver:in", 4}, // a JACK port by its full name
        {"rec", 4},
        {"20:5", std::nullopt},
        {"21", std::nullopt},
        {"Fluid", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        EXPECT_EQ(choosePort(PORTS, c.wanted), c.chosen);
    }
    EXPECT_EQ(portLine(PORTS[1]), "20:0 UM-ONE:UM-ONE MIDI 1");
    EXPECT_EQ(portLine(PORTS[4]), "receiver:in (JACK)");
}

TEST(MidiPortTest, TheModeSwitchesChooseTheReset) {
    PlayerSwitches switches;
    EXPECT_EQ(resetSysex(switches),
              (MidiMessage{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}));
    switches.gsOff = true;
    EXPECT_EQ(resetSysex(switches), (MidiMessage{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    // gsOff is still set here, so this also shows that sendReset decides before the kind of reset
    // is chosen.
    switches.sendReset = false;
    EXPECT_TRUE(resetSysex(switches).empty());
}

TEST(MidiPortTest, ResetsInTheSongAreKnownWhateverTheDevice) {
    struct Case {
        MidiMessage sysex;
        bool reset;
    };
    // The third byte is the device number and differs between the rows that are resets, so it must
    // not be compared. The reverb row starts like the GS reset and differs only from its address
    // on, 40 01 30 against 40 00 7F. The last row ends before the bytes that would tell what it
    // is, so the length has to be checked first.
    const Case cases[] = {
        {{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, true},                                // GM On
        {{0xF0, 0x7E, 0x10, 0x09, 0x03, 0xF7}, true},                                // GM2 On
        {{0xF0, 0x41, 0x11, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}, true},  // GS
        {{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, true},              // XG
        {{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 0x04, 0x0B, 0xF7}, false}, // reverb
        {{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x40, 0xF7}, false}, // master volume
        {{0xF0, 0x7E, 0xF7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sysex.size());
        EXPECT_EQ(isModuleReset(c.sysex), c.reset);
    }
}

// Master volume is a 14-bit number sent with its low seven bits first. The default gain gives
// 0x3FFF, sent as 7F 7F, and half of it 0x2000, sent as 00 40. A gain above the default is held at
// full, as the message can carry no more.
TEST(MidiPortTest, TheVolumeKeysGainIsMasterVolumeFullFromTheDefaultOn) {
    EXPECT_EQ(masterVolumeSysex(GAIN_DEFAULT),
              (MidiMessage{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x7F, 0x7F, 0xF7}));
    EXPECT_EQ(masterVolumeSysex(2.0), masterVolumeSysex(GAIN_DEFAULT));
    EXPECT_EQ(masterVolumeSysex(GAIN_DEFAULT / 2),
              (MidiMessage{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x40, 0xF7}));
    EXPECT_EQ(masterVolumeSysex(0), (MidiMessage{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x00, 0xF7}));
}

TEST(MidiPortTest, TheResetPauseComesFromItsVariableWithinBounds) {
    EXPECT_EQ(resetPauseMs(nullptr), RESET_PAUSE_MS_DEFAULT);
    EXPECT_EQ(resetPauseMs("250"), 250);
    EXPECT_EQ(resetPauseMs("0"), 0);
    // The whole text has to be a number within the bounds. A value outside them gives the default
    // and not the nearest bound: "10001" does not become the largest pause.
    for (const char* bad : {"", "fast", "-5", "20ms", "10001"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(resetPauseMs(bad), RESET_PAUSE_MS_DEFAULT);
    }
}

TEST(MidiPortTest, ChannelEventsKeepTheirLengths) {
    EXPECT_EQ(channelMessage({0x90, 3, 60, 100}), (MidiMessage{0x93, 60, 100}));
    EXPECT_EQ(channelMessage({0xB0, 15, 7, 127}), (MidiMessage{0xBF, 7, 127}));
    // Program change and channel pressure have a single data byte; a third byte would be read by
    // the receiver as the data of another message.
    EXPECT_EQ(channelMessage({0xC0, 0, 5, 0}), (MidiMessage{0xC0, 5}));
    EXPECT_EQ(channelMessage({0xD0, 1, 64, 0}), (MidiMessage{0xD1, 64}));
    // Pitch bend holds its whole 14-bit value in data1 and is split here: 0x2081 has the low seven
    // bits 0x01 and the high seven 0x41, sent in that order.
    EXPECT_EQ(channelMessage({0xE0, 2, 0x2000 + 0x81, 0}), (MidiMessage{0xE2, 0x01, 0x41}));
}

TEST(MidiPortTest, ReleasingSendsANoteOffForEachKeyDownThenTheControllers) {
    SoundingNotes notes;
    // Of the four keys pressed, channel 0's 64 is ended by a note-off and channel 2's 67 by
    // velocity 0, which leaves 60 on channel 0 and 36 on channel 9.
    notes.note({0x90, 0, 60, 100});
    notes.note({0x90, 9, 36, 100});
    notes.note({0x90, 0, 64, 100});
    notes.note({0x80, 0, 64, 0});
    notes.note({0x90, 2, 67, 90});
    notes.note({0x90, 2, 67, 0}); // a note-on at velocity 0 ends the note
    std::vector<MidiMessage> sent = notes.releaseAll();
    // Two note-offs and two controllers for each channel. It ends the test on a mismatch because
    // the positions below rely on that size.
    ASSERT_EQ(sent.size(), 2u + 2u * CHANNELS);
    EXPECT_EQ(sent[0], (MidiMessage{0x80, 60, 0}));
    EXPECT_EQ(sent[1], (MidiMessage{0x89, 36, 0}));
    for (int channel = 0; channel < CHANNELS; ++channel) {
        SCOPED_TRACE(channel);
        const auto status = static_cast<uint8_t>(0xB0 | channel);
        // After the two note-offs each channel has two places: channel 3 has positions 8 and 9.
        // All Sound Off (120) comes before Reset All Controllers (121).
        EXPECT_EQ(sent[2 + 2 * channel], (MidiMessage{status, 120, 0}));
        EXPECT_EQ(sent[3 + 2 * channel], (MidiMessage{status, 121, 0}));
    }
    // Releasing also forgets the keys, so a second call repeats the controllers but no note-off.
    EXPECT_EQ(notes.releaseAll().size(), 2u * CHANNELS) << "nothing is left down";
}

} // namespace
} // namespace orventa::player
