/*
 * Counts the shared animation byte up by one per tick, wrapping at 256.
 */
#include "game/ui/table/animation.h"

namespace dh {

void AnimationCounterTick(uintptr_t context) {
    auto* counter = reinterpret_cast<std::atomic<uint8_t>*>(context);
    if (counter != nullptr) counter->fetch_add(1, std::memory_order_relaxed);
}

}  // namespace dh
