// The one random generator: 32-bit linear congruential, seeded once from the clock at start-up and
// never reseeded between games, so successive games of one run differ. The deal, the random card
// set and the settings scrambling all draw from it.
#pragma once

#include <cstdint>

namespace dh {

inline constexpr uint32_t kRandomMultiplier = 1402680069u;
inline constexpr uint32_t kRandomIncrement = 136058u;

// Advances the seed and returns r with 0 <= r < n: the upper half of the 64-bit product seed x n.
constexpr uint32_t RandomBelow(uint32_t& seed, uint32_t n) {
    seed = seed * kRandomMultiplier + kRandomIncrement;
    return static_cast<uint32_t>((static_cast<uint64_t>(seed) * n) >> 32);
}

// hours x 65536 + minutes x 256 + seconds of the current UTC time.
uint32_t SeedFromClock();

}  // namespace dh
