// The animation counter that makes the drop highlight pulse and the hovered button bob.
//
// A tick handler counts one byte up every 7 ms; it wraps at 256. The frame builder reads the byte
// without a lock (it is the only value the handler writes) and folds it into a triangle: the
// counter itself while its top bit is clear, 127 minus its low seven bits otherwise, so the value
// rises from 0 to 127 and falls back once every 1792 ms.
#pragma once

#include <atomic>
#include <cstdint>

namespace dh {

inline constexpr uint32_t kAnimationTickPeriod = 7;

// The tick handler: `context` is the address of the std::atomic<uint8_t> counter.
void AnimationCounterTick(uintptr_t context);

constexpr uint8_t AnimationTriangle(uint8_t counter) {
    return (counter & 0x80) == 0 ? counter : static_cast<uint8_t>(127 - (counter & 0x7F));
}

}  // namespace dh
