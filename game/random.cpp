/*
 * Builds the generator's start seed from three fields of the clock record.
 */
#include "game/random.h"

#include "platform/clock.h"

namespace dh {

uint32_t SeedFromClock() {
    ClockRecord clock{};
    ClockRead(clock);
    return static_cast<uint32_t>(clock[4]) * 65536u + static_cast<uint32_t>(clock[2]) * 256u +
           clock[0];
}

}  // namespace dh
