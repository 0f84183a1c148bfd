#include "game/solver/visited_table.h"

namespace dh {

VisitedTable::VisitedTable(uint64_t bytes) {
    slotCount_ = 1024;
    while (slotCount_ * 2 * sizeof(uint64_t) <= bytes)
        slotCount_ *= 2;
    slots_.reset(static_cast<uint64_t*>(std::calloc(slotCount_, sizeof(uint64_t))));
    if (!slots_) slotCount_ = 0;
}

VisitedTable::Outcome VisitedTable::Add(uint64_t key) {
    // 0 marks a free slot.
    if (slotCount_ == 0) return Outcome::Full;
    if (key == 0) key = 1;
    const uint64_t mask = slotCount_ - 1;
    for (uint64_t i = key & mask;; i = (i + 1) & mask) {
        const uint64_t slot = slots_[i];
        if (slot == key) return Outcome::Seen;
        if (slot == 0) {
            if (used_ * 4 >= slotCount_ * 3) return Outcome::Full;
            slots_[i] = key;
            ++used_;
            return Outcome::Added;
        }
    }
}

}  // namespace dh
