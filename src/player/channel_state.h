// What a song has set on each channel of a module, read from the channel
// messages sent to it: the controllers, the program, the registered and
// non-registered parameters, the bend and the channel pressure. After a
// stop's Reset All Controllers the messages of restore() bring the module
// back to where the song had it, so that a pause or a seek goes on as the
// song would.
#pragma once

#include "player/event_routing.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace orventa::player {

using MidiMessage = std::vector<uint8_t>;

class ChannelState {
  public:
    // Keeps what a channel message sets; any other message changes nothing.
    void keep(const MidiMessage& message);
    // Per channel: the bank and the program, the other controllers in their
    // order, each parameter with its data and the one selected last, then
    // the bend and the pressure. Only what the song has set.
    std::vector<MidiMessage> restore() const;
    void clear();

  private:
    static constexpr int CONTROLLERS = 120; // 120 on are channel mode messages
    static constexpr int UNSET = -1;

    // A parameter as its selecting controllers name it: bit 14 for a
    // non-registered one, then the number's MSB and LSB.
    struct Parameter {
        int dataMsb = UNSET;
        int dataLsb = UNSET;
    };
    struct Channel {
        std::array<int, CONTROLLERS> controllers;
        int program = UNSET;
        int bend = UNSET;
        int pressure = UNSET;
        std::map<int, Parameter> parameters;
        int selectedMsb = UNSET; // of the parameter number, as sent
        int selectedLsb = UNSET;
        bool selectedNrpn = false;
        Channel() { controllers.fill(UNSET); }
    };

    void keepController(Channel& channel, int controller, int value);
    static void restoreChannel(const Channel& channel, uint8_t number,
                               std::vector<MidiMessage>& messages);

    std::array<Channel, CHANNELS> channels{};
};

} // namespace orventa::player
