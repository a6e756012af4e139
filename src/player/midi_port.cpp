// The ALSA sequencer is looked for through its device before RtMidi is
// asked, and a JACK server through libjack with its messages silenced:
// both libraries otherwise print to the terminal when there is none.
#include "player/midi_port.h"

#include "player/player.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <thread>
#include <unistd.h>

namespace orventa::player {
namespace {

constexpr const char* CLIENT_NAME = "orventa";
constexpr const char* ALSA_SEQUENCER = "/dev/snd/seq";
constexpr uint8_t ALL_SOUND_OFF = 120;
constexpr uint8_t RESET_ALL_CONTROLLERS = 121;

// Device 17 (0x10), as the player always addresses a Roland module.
constexpr uint8_t GS_RESET[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
constexpr uint8_t GM_SYSTEM_ON[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
constexpr uint16_t MASTER_VOLUME_FULL = 0x3FFF;

void quietJack(const char*) {}

// With a callback set, RtMidi reports errors here instead of printing or throwing, so open() has
// to ask isPortOpen() whether it worked.
void ignoreError(RtMidiError::Type, const std::string&, void*) {}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool jackServerRuns() {
    jack_set_error_function(quietJack);
    jack_set_info_function(quietJack);
    jack_status_t status{};
    // JackNoStartServer keeps the mere look for a server from starting one.
    jack_client_t* probe = jack_client_open("orventa-probe", JackNoStartServer, &status);
    if (probe == nullptr) {
        return false;
    }
    jack_client_close(probe);
    return true;
}

// RtMidi names an ALSA port "client:port C:P" and a JACK port by its full
// name "client:port".
MidiPortEntry entryOf(const std::string& name, bool jack) {
    MidiPortEntry entry;
    entry.jack = jack;
    std::string names = name;
    if (!jack) {
        // The address follows the last space, as the names may hold spaces themselves: "Midi
        // Through:Midi Through Port-0 14:0" gives the address "14:0" and leaves the rest as names.
        std::size_t space = name.rfind(' ');
        if (space != std::string::npos) {
            entry.address = name.substr(space + 1);
            names = name.substr(0, space);
        }
    }
    // Splits at the first colon. Without one the whole text is the client name and the port name
    // stays empty.
    std::size_t colon = names.find(':');
    entry.clientName = names.substr(0, colon);
    entry.portName = colon == std::string::npos ? "" : names.substr(colon + 1);
    return entry;
}

// The constructor can throw, as it runs before the error callback is set; null then stands for a
// system that is not there.
std::unique_ptr<RtMidiOut> outputOf(RtMidi::Api api) {
    try {
        auto out = std::make_unique<RtMidiOut>(api, CLIENT_NAME);
        out->setErrorCallback(ignoreError, nullptr);
        return out;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

// One output client per system there is, each with its ports as they stand.
struct OpenSystems {
    std::unique_ptr<RtMidiOut> alsa;
    std::unique_ptr<RtMidiOut> jack;
    MidiPortList list;
};

void addPorts(RtMidiOut& out, bool jack, std::vector<MidiPortEntry>& ports) {
    unsigned count = out.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        ports.push_back(entryOf(out.getPortName(i), jack));
    }
}

// What a system adds to the list, or why it adds nothing.
void addSystem(RtMidiOut* out, bool jack, const std::string& absent, MidiPortList& list,
               std::string& missing) {
    // Both systems add to the same list, so only its growth tells whether this one had a port.
    std::size_t before = list.ports.size();
    if (out != nullptr) {
        addPorts(*out, jack, list.ports);
    }
    if (list.ports.size() == before) {
        std::string why = out == nullptr ? absent
                                         : std::string("no port on the ") +
                                               (jack ? "JACK server" : "ALSA sequencer");
        missing += (missing.empty() ? "" : ", ") + why;
    }
}

OpenSystems openSystems() {
    OpenSystems systems;
    if (access(ALSA_SEQUENCER, R_OK | W_OK) == 0) {
        systems.alsa = outputOf(RtMidi::LINUX_ALSA);
    }
    if (jackServerRuns()) {
        systems.jack = outputOf(RtMidi::UNIX_JACK);
    }
    std::string missing;
    // ALSA's ports come first in the list, then JACK's. MidiPort::open relies on this order to
    // turn a place in the list into RtMidi's own port number.
    addSystem(systems.alsa.get(), false, std::string("no ALSA sequencer (") + ALSA_SEQUENCER + ")",
              systems.list, missing);
    addSystem(systems.jack.get(), true, "no JACK server", systems.list, missing);
    if (systems.list.ports.empty()) {
        systems.list.missing = missing;
    }
    return systems;
}

std::string listed(const MidiPortList& list) {
    if (list.ports.empty()) {
        return "none: " + list.missing;
    }
    std::string text;
    for (const MidiPortEntry& entry : list.ports) {
        text += (text.empty() ? "" : "; ") + portLine(entry);
    }
    return text;
}

} // namespace

std::string portLine(const MidiPortEntry& entry) {
    std::string names = entry.clientName + ":" + entry.portName;
    return entry.jack ? names + " (JACK)" : entry.address + " " + names;
}

// Goes through the ports twice: exact matches first, beginnings of names only after, so that an
// exact name further down wins over a mere beginning higher up.
std::optional<std::size_t> choosePort(const std::vector<MidiPortEntry>& ports,
                                      std::string_view wanted) {
    if (wanted.empty()) {
        return std::nullopt;
    }
    std::size_t colon = wanted.find(':');
    // Digits are needed on both sides: "14:0" is an address, "14:" is tried as the beginning of a
    // name.
    bool address = colon != std::string_view::npos && allDigits(wanted.substr(0, colon)) &&
                   allDigits(wanted.substr(colon + 1));
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const MidiPortEntry& port = ports[i];
        std::string client = port.address.substr(0, port.address.find(':'));
        // The client number is compared whole, so "14" finds 14:0 but not 140:0. A JACK port's
        // address is empty and matches neither numeric form.
        if ((address && port.address == wanted) || (allDigits(wanted) && client == wanted) ||
            (port.jack && port.clientName + ":" + port.portName == wanted)) {
            return i;
        }
    }
    // A number that found no port ends here, or "12" could pick a client whose name merely begins
    // with 12.
    if (address || allDigits(wanted)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const MidiPortEntry& port = ports[i];
        if (port.clientName.starts_with(wanted) || port.portName.starts_with(wanted) ||
            (port.clientName + ":" + port.portName).starts_with(wanted)) {
            return i;
        }
    }
    return std::nullopt;
}

MidiMessage resetSysex(const PlayerSwitches& switches) {
    if (!switches.sendReset) {
        return {};
    }
    if (switches.gsOff) {
        return MidiMessage(std::begin(GM_SYSTEM_ON), std::end(GM_SYSTEM_ON));
    }
    return MidiMessage(std::begin(GS_RESET), std::end(GS_RESET));
}

bool isModuleReset(const MidiMessage& sysex) {
    // Each a maker's ID, what follows the device number, and its length.
    struct Reset {
        uint8_t maker;
        std::array<uint8_t, 5> after;
        std::size_t afterSize;
    };
    static constexpr Reset RESETS[] = {
        {0x7E, {0x09}, 1},                         // GM System On and Off, GM2 On
        {0x41, {0x42, 0x12, 0x40, 0x00, 0x7F}, 5}, // GS reset
        {0x43, {0x4C, 0x00, 0x00, 0x7E}, 4},       // XG System On
    };
    for (const Reset& reset : RESETS) {
        // Byte 2, the device number, is skipped: for F0 41 10 42 12 40 00 7F the comparison starts
        // at 42. The size is tested first, since the reads after it count on 3 + afterSize bytes.
        // Only afterSize bytes of the array count; the rest is filler.
        if (sysex.size() >= 3 + reset.afterSize && sysex[1] == reset.maker &&
            std::equal(reset.after.begin(), reset.after.begin() + reset.afterSize,
                       sysex.begin() + 3)) {
            return true;
        }
    }
    return false;
}

// The 14-bit value goes out low seven bits first. Half the default gain gives 8191.5, rounded to
// 8192, sent as 00 40; the default or more gives 7F 7F.
MidiMessage masterVolumeSysex(double gain) {
    const double share = std::clamp(gain / GAIN_DEFAULT, 0.0, 1.0);
    const auto value = static_cast<uint16_t>(std::lround(share * MASTER_VOLUME_FULL));
    return {0xF0,
            0x7F,
            0x7F,
            0x04,
            0x01,
            static_cast<uint8_t>(value & 0x7F),
            static_cast<uint8_t>(value >> 7),
            0xF7};
}

int resetPauseMs(const char* value) {
    std::string_view text = value != nullptr ? value : "";
    int ms = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // The whole text has to be the number: "100ms" stops at the m and gives the default, as do an
    // empty text, a negative number and one too large for an int. 0 is accepted and means no
    // pause.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || ms < 0 ||
        ms > RESET_PAUSE_MS_MAX) {
        return RESET_PAUSE_MS_DEFAULT;
    }
    return ms;
}

// Data bytes are cut to seven bits so that none can pass for a status byte. Program change and
// channel pressure carry one data byte, the others two.
MidiMessage channelMessage(const MidiEvent& event) {
    const auto status = static_cast<uint8_t>((event.type & 0xF0) | (event.channel & 0x0F));
    switch (event.type & 0xF0) {
    case 0xC0:
    case 0xD0:
        return {status, static_cast<uint8_t>(event.data1 & 0x7F)};
    // A bend of 8192 becomes 00 40, the low seven bits first.
    case 0xE0: // the bend comes as one 14-bit value
        return {status, static_cast<uint8_t>(event.data1 & 0x7F),
                static_cast<uint8_t>(event.data1 >> 7 & 0x7F)};
    default:
        return {status, static_cast<uint8_t>(event.data1 & 0x7F),
                static_cast<uint8_t>(event.data2 & 0x7F)};
    }
}

void SoundingNotes::note(const MidiEvent& event) {
    if (event.type != 0x80 && event.type != 0x90) {
        return;
    }
    // A note-on with velocity 0 is a release in MIDI. A key is down or not, without a count, so
    // one struck twice gets a single note-off.
    down[event.channel & 0x0F][event.data1 & 0x7F] = event.type == 0x90 && event.data2 > 0;
}

std::vector<MidiMessage> SoundingNotes::releaseAll() {
    std::vector<MidiMessage> messages;
    for (int channel = 0; channel < CHANNELS; ++channel) {
        for (int key = 0; key < 128; ++key) {
            if (down[channel][key]) {
                messages.push_back(channelMessage({0x80, channel, key, 0}));
            }
        }
        down[channel].reset();
    }
    // These go to every channel, also those with no key down, so the list is never empty.
    for (int channel = 0; channel < CHANNELS; ++channel) {
        messages.push_back(channelMessage({0xB0, channel, ALL_SOUND_OFF, 0}));
        messages.push_back(channelMessage({0xB0, channel, RESET_ALL_CONTROLLERS, 0}));
    }
    return messages;
}

// The clients opened for the look close again on return; only the list outlives them.
MidiPortList listMidiPorts() {
    return openSystems().list;
}

MidiPort::MidiPort() = default;

// Constructor and destructor are defined here because the header only declares RtMidiOut, and
// unique_ptr needs the complete type to delete it.
MidiPort::~MidiPort() = default;

int MidiPort::open(std::string_view wanted, std::string& errorText) {
    OpenSystems systems = openSystems();
    std::optional<std::size_t> chosen = choosePort(systems.list.ports, wanted);
    if (!chosen) {
        errorText = "no MIDI port \"" + std::string(wanted) +
                    "\" (ORVENTA_AUDIO=midi:PORT); orventa --ports lists " + listed(systems.list);
        return 3;
    }
    const MidiPortEntry& entry = systems.list.ports[*chosen];
    std::size_t alsaCount = systems.alsa != nullptr ? systems.alsa->getPortCount() : 0;
    // Keeps the very client whose ports were listed, so that the index fits its numbering; the
    // other system's client closes on return.
    out = std::move(entry.jack ? systems.jack : systems.alsa);
    // With three ALSA ports, place 4 in the list is JACK's port 1.
    auto index = static_cast<unsigned>(entry.jack ? *chosen - alsaCount : *chosen);
    out->openPort(index, "out");
    if (!out->isPortOpen()) {
        errorText = "the MIDI port " + portLine(entry) + " does not open";
        // Without out, sendLocked sends nothing after a failed open.
        out.reset();
        return 3;
    }
    openedName = portLine(entry);
    return 0;
}

// With no reset to send there is no pause either. Otherwise the lock is held through the pause, so
// that no other thread's message reaches the module while it resets.
void MidiPort::sendReset(const PlayerSwitches& switches, int pauseMs) {
    MidiMessage reset = resetSysex(switches);
    if (reset.empty()) {
        return;
    }
    std::lock_guard lock(sending);
    state.clear();
    sendLocked(reset);
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
}

void MidiPort::sendEvent(const MidiEvent& event) {
    MidiMessage message = channelMessage(event);
    // Recording and sending share one lock, so a releaseAll from another thread sees the note both
    // recorded and sent, or neither.
    std::lock_guard lock(sending);
    sounding.note(event);
    state.keep(message);
    sendLocked(message);
}

void MidiPort::sendSysex(const uint8_t* data, std::size_t size) {
    MidiMessage message{0xF0};
    message.insert(message.end(), data, data + size);
    message.push_back(0xF7);
    std::lock_guard lock(sending);
    sendLocked(message);
    // A reset in the song wipes what the channels had, so the kept state goes too, and a lowered
    // master volume has to be sent again.
    if (isModuleReset(message)) {
        state.clear();
        if (!volume.empty()) {
            sendLocked(volume);
        }
    }
}

void MidiPort::setVolume(double gain) {
    MidiMessage message = masterVolumeSysex(gain);
    std::lock_guard lock(sending);
    sendLocked(message);
    // Kept only below the default gain; at full volume there is nothing to repeat after a reset.
    volume = gain < GAIN_DEFAULT ? message : MidiMessage{};
}

// Sends through sendLocked, not sendEvent: the resets must not reach state, which restoreChannels
// needs afterwards, and sendEvent would take the mutex a second time.
void MidiPort::releaseAll() {
    std::lock_guard lock(sending);
    for (const MidiMessage& message : sounding.releaseAll()) {
        sendLocked(message);
    }
}

// One lock over the whole list keeps events of the song from falling between the restored
// messages.
void MidiPort::restoreChannels() {
    std::lock_guard lock(sending);
    for (const MidiMessage& message : state.restore()) {
        sendLocked(message);
    }
}

// The caller holds sending. Before a port is open the message is dropped.
void MidiPort::sendLocked(const MidiMessage& message) {
    if (out != nullptr) {
        out->sendMessage(message.data(), message.size());
    }
}

} // namespace orventa::player
