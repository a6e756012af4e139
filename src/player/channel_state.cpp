/*
 * Remembers what the MIDI messages passed to keep have set on each channel, and has restore build
 * the messages that set it again. Values never received stay negative and are not sent. Data entry
 * is filed under the parameter selected at that moment, so keep must see the messages in the order
 * they were played. restore changes nothing and can be called repeatedly; clear forgets all
 * channels.
 */
#include "player/channel_state.h"

namespace orventa::player {
namespace {

constexpr int BANK_MSB = 0;
constexpr int BANK_LSB = 32;
constexpr int DATA_MSB = 6;
constexpr int DATA_LSB = 38;
constexpr int DATA_INCREMENT = 96;
constexpr int DATA_DECREMENT = 97;
constexpr int NRPN_LSB = 98;
constexpr int NRPN_MSB = 99;
constexpr int RPN_LSB = 100;
constexpr int RPN_MSB = 101;
constexpr int RESET_ALL_CONTROLLERS = 121;
constexpr int RPN_NULL = 127;
// One bit above the 14 of a parameter number, so that both kinds share one map without clashing:
// RPN 0/1 has key 1, NRPN 0/1 has key 16385.
constexpr int NRPN_BIT = 1 << 14;

// What Reset All Controllers sets back, besides the bend, the pressure and
// the parameter selected: modulation, expression and the four pedals.
constexpr int RESET_CONTROLLERS[] = {1, 11, 64, 65, 66, 67};

bool selectsParameter(int controller) {
    return controller >= NRPN_LSB && controller <= RPN_MSB;
}

MidiMessage controllerMessage(uint8_t channel, int controller, int value) {
    return {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(controller),
            static_cast<uint8_t>(value)};
}

// A half that is negative was never received and is left out.
void addSelection(uint8_t channel, bool nrpn, int msb, int lsb,
                  std::vector<MidiMessage>& messages) {
    if (msb >= 0) {
        messages.push_back(controllerMessage(channel, nrpn ? NRPN_MSB : RPN_MSB, msb));
    }
    if (lsb >= 0) {
        messages.push_back(controllerMessage(channel, nrpn ? NRPN_LSB : RPN_LSB, lsb));
    }
}

} // namespace

void ChannelState::keep(const MidiMessage& message) {
    // Only channel messages, status 0x80 to 0xEF, get through; system messages and data without a
    // status byte are ignored. Notes pass this test but match no case below, so they leave no
    // trace.
    if (message.size() < 2 || message[0] < 0x80 || message[0] >= 0xF0) {
        return;
    }
    Channel& channel = channels[message[0] & 0x0F];
    const int data1 = message[1] & 0x7F;
    const int data2 = message.size() > 2 ? message[2] & 0x7F : 0;
    switch (message[0] & 0xF0) {
    case 0xB0:
        keepController(channel, data1, data2);
        break;
    case 0xC0:
        channel.program = data1;
        break;
    case 0xD0:
        channel.pressure = data1;
        break;
    case 0xE0:
        // The low seven bits come first: E0 00 40 gives 0x40 << 7 = 8192, the centre.
        channel.bend = data2 << 7 | data1;
        break;
    default:
        break;
    }
}

void ChannelState::keepController(Channel& channel, int controller, int value) {
    // Bank, program, volume, pan and the parameter values already stored survive a reset. What is
    // unset here is no longer sent by restore.
    if (controller == RESET_ALL_CONTROLLERS) {
        for (int reset : RESET_CONTROLLERS) {
            channel.controllers[reset] = UNSET;
        }
        channel.bend = UNSET;
        channel.pressure = UNSET;
        channel.selectedMsb = UNSET;
        channel.selectedLsb = UNSET;
        return;
    }
    if (controller >= CONTROLLERS || controller == DATA_INCREMENT || controller == DATA_DECREMENT) {
        return; // steps of a parameter's value are not followed
    }
    if (selectsParameter(controller)) {
        bool nrpn = controller == NRPN_LSB || controller == NRPN_MSB;
        // Changing between RPN and NRPN drops both halves, so that halves of different kinds never
        // form one number. After a full RPN selection, controller 99 alone leaves the low half
        // unset, and data entry is ignored until 98 arrives.
        if (nrpn != channel.selectedNrpn) {
            channel.selectedNrpn = nrpn;
            channel.selectedMsb = UNSET;
            channel.selectedLsb = UNSET;
        }
        (controller == NRPN_MSB || controller == RPN_MSB ? channel.selectedMsb
                                                         : channel.selectedLsb) = value;
        return;
    }
    if (controller == DATA_MSB || controller == DATA_LSB) {
        // Data entry counts only with both halves known. RPN 127/127 means that no parameter is
        // selected; the same pair as an NRPN is an ordinary number.
        bool none = channel.selectedMsb < 0 || channel.selectedLsb < 0 ||
                    (!channel.selectedNrpn && channel.selectedMsb == RPN_NULL &&
                     channel.selectedLsb == RPN_NULL);
        if (!none) {
            // NRPN 1/8 becomes 16384 + 128 + 8 = 16520; restoreChannel takes the key apart in the
            // same way.
            int number = (channel.selectedNrpn ? NRPN_BIT : 0) | channel.selectedMsb << 7 |
                         channel.selectedLsb;
            // The entry is made by the first data value, so a parameter that was merely selected
            // is not among those restored.
            Parameter& parameter = channel.parameters[number];
            (controller == DATA_MSB ? parameter.dataMsb : parameter.dataLsb) = value;
        }
        return;
    }
    channel.controllers[controller] = value;
}

std::vector<MidiMessage> ChannelState::restore() const {
    std::vector<MidiMessage> messages;
    for (uint8_t number = 0; number < CHANNELS; ++number) {
        restoreChannel(channels[number], number, messages);
    }
    return messages;
}

void ChannelState::restoreChannel(const Channel& channel, uint8_t number,
                                  std::vector<MidiMessage>& messages) {
    // A program change takes the bank selected before it.
    for (int bank : {BANK_MSB, BANK_LSB}) {
        if (channel.controllers[bank] >= 0) {
            messages.push_back(controllerMessage(number, bank, channel.controllers[bank]));
        }
    }
    if (channel.program >= 0) {
        messages.push_back(
            {static_cast<uint8_t>(0xC0 | number), static_cast<uint8_t>(channel.program)});
    }
    // Bank select went out before the program. Data entry and parameter selection never reach this
    // array, because keepController returns before storing them there.
    for (int controller = 0; controller < CONTROLLERS; ++controller) {
        if (channel.controllers[controller] >= 0 && controller != BANK_MSB &&
            controller != BANK_LSB) {
            messages.push_back(
                controllerMessage(number, controller, channel.controllers[controller]));
        }
    }
    for (const auto& [parameterNumber, parameter] : channel.parameters) {
        // Data entry goes to whichever parameter is selected, so each selection must precede its
        // values.
        addSelection(number, (parameterNumber & NRPN_BIT) != 0, parameterNumber >> 7 & 0x7F,
                     parameterNumber & 0x7F, messages);
        if (parameter.dataMsb >= 0) {
            messages.push_back(controllerMessage(number, DATA_MSB, parameter.dataMsb));
        }
        if (parameter.dataLsb >= 0) {
            messages.push_back(controllerMessage(number, DATA_LSB, parameter.dataLsb));
        }
    }
    // The loop above has moved the selection. Sending the remembered one again lets later data
    // entry reach the parameter it was meant for.
    addSelection(number, channel.selectedNrpn, channel.selectedMsb, channel.selectedLsb, messages);
    if (channel.bend >= 0) {
        // Splits the 14 bits as keep joined them, low half first: 8192 goes out as 0x00, 0x40.
        messages.push_back({static_cast<uint8_t>(0xE0 | number),
                            static_cast<uint8_t>(channel.bend & 0x7F),
                            static_cast<uint8_t>(channel.bend >> 7)});
    }
    if (channel.pressure >= 0) {
        messages.push_back(
            {static_cast<uint8_t>(0xD0 | number), static_cast<uint8_t>(channel.pressure)});
    }
}

void ChannelState::clear() {
    channels = {};
}

} // namespace orventa::player
