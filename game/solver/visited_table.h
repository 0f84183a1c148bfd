// The positions the search has seen: an open-addressing set of 64-bit keys with a fixed ceiling
// from the memory budget. It starts small and doubles while it is three quarters full, since a
// fresh page costs a fault at its first write and most solves end after a few thousand positions;
// at the ceiling it refuses new keys, and the search then knows that it can no longer prove
// anything.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace dh {

class VisitedTable {
  public:
    // Holds nothing until Prepare.
    VisitedTable() = default;
    // Readies the table for a new search: empty, at its first size, and from now on at most the
    // largest power-of-two number of slots that fits `bytes` (at least 1024). A block of the first
    // size is kept and cleared; a larger one, grown by the last search, is given back.
    void Prepare(uint64_t bytes);
    // False when the block could not be had.
    bool Ready() const { return slots_ != nullptr; }

    enum class Outcome : uint8_t { Added, Seen, Full };
    Outcome Add(uint64_t key);
    // Forgets every key (the block keeps its size).
    void Clear();
    uint64_t Bytes() const { return slotCount_ * sizeof(uint64_t); }
    uint64_t Count() const { return used_; }

  private:
    struct Free {
        void operator()(uint64_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint64_t[], Free> slots_;
    bool Grow();

    uint64_t slotCount_ = 0;
    uint64_t slotCeiling_ = 0;
    uint64_t used_ = 0;
};

}  // namespace dh
