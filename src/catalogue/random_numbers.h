// The random numbers of the shuffle: a 32-bit linear congruential generator.
// Saved play orders depend on this sequence: a seed must keep giving it.
#pragma once

#include <cstdint>

namespace orventa {

struct RandomState {
    std::uint32_t state = 1;
};
extern RandomState randomState;

// Start-up seeds with the current time in seconds.
void seedRandom(std::uint32_t seed);
// 0 ... 32767.
int nextRandom();

} // namespace orventa
