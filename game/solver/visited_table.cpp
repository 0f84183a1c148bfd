/*
 * Sizes, fills and grows the seen-position set. Prepare turns the byte budget into a slot ceiling
 * and allocates the first zeroed block. Add probes linearly from `key & mask` and grows the block
 * before the load passes three quarters. Grow moves every key into a zeroed block twice the size.
 */
#include "game/solver/visited_table.h"

#include <cstring>

namespace dh {

namespace {
constexpr uint64_t kFirstSlots = uint64_t{1} << 17;
}

void VisitedTable::Prepare(uint64_t bytes) {
    slotCeiling_ = 1024;
    // The ceiling doubles while twice as many 8-byte slots still fit: with 1048576 bytes it stops
    // at 131072 slots, since 262144 × 8 exceeds the budget.
    while (slotCeiling_ * 2 * sizeof(uint64_t) <= bytes)
        slotCeiling_ *= 2;
    const uint64_t first = slotCeiling_ < kFirstSlots ? slotCeiling_ : kFirstSlots;
    // A block is kept only at exactly the first size; a grown block is freed by reset. A failed
    // calloc leaves slotCount_ at 0, and Add then answers Full.
    if (slots_ && slotCount_ == first) {
        Clear();
        return;
    }
    slots_.reset(static_cast<uint64_t*>(std::calloc(first, sizeof(uint64_t))));
    slotCount_ = slots_ ? first : 0;
    used_ = 0;
}

bool VisitedTable::Grow() {
    if (slotCount_ >= slotCeiling_) return false;
    const uint64_t count = slotCount_ * 2;
    std::unique_ptr<uint64_t[], Free> grown(
        static_cast<uint64_t*>(std::calloc(count, sizeof(uint64_t))));
    if (!grown) return false;
    const uint64_t mask = count - 1;
    for (uint64_t s = 0; s < slotCount_; ++s) {
        const uint64_t key = slots_[s];
        if (key == 0) continue;
        // Each key is placed again under the new mask, since a key's home slot depends on the slot
        // count.
        uint64_t i = key & mask;
        while (grown[i] != 0)
            i = (i + 1) & mask;
        grown[i] = key;
    }
    slots_ = std::move(grown);
    slotCount_ = count;
    return true;
}

void VisitedTable::Clear() {
    if (used_ == 0) return;
    std::memset(slots_.get(), 0, slotCount_ * sizeof(uint64_t));
    used_ = 0;
}

VisitedTable::Outcome VisitedTable::Add(uint64_t key) {
    if (slotCount_ == 0) return Outcome::Full;
    // 0 marks a free slot.
    if (key == 0) key = 1;
    // With 1024 slots, growth happens once 768 are used. At the ceiling, used_ stays at three
    // quarters, so free slots remain and the lookup probe below always ends.
    if (used_ * 4 >= slotCount_ * 3 && !Grow()) {
        // Full: a key seen before is still told apart.
        const uint64_t mask = slotCount_ - 1;
        for (uint64_t i = key & mask; slots_[i] != 0; i = (i + 1) & mask) {
            if (slots_[i] == key) return Outcome::Seen;
        }
        return Outcome::Full;
    }
    const uint64_t mask = slotCount_ - 1;
    for (uint64_t i = key & mask;; i = (i + 1) & mask) {
        const uint64_t slot = slots_[i];
        if (slot == key) return Outcome::Seen;
        if (slot == 0) {
            slots_[i] = key;
            ++used_;
            return Outcome::Added;
        }
    }
}

}  // namespace dh
