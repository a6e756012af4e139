// The shuffle's linear congruential generator.
#include "catalogue/random_numbers.h"

namespace orventa {

RandomState randomState;

void seedRandom(std::uint32_t seed) {
    randomState.state = seed;
}

int nextRandom() {
    randomState.state = randomState.state * 22695477u + 1u;
    return static_cast<int>((randomState.state >> 16) & 0x7FFF);
}

} // namespace orventa
