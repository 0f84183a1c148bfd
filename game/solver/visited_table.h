// The positions the search has seen: an open-addressing set of 64-bit keys in one block of fixed
// size, chosen once from the memory budget. It never grows; once it is three quarters full it
// refuses new keys, and the search then knows that it can no longer prove anything.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace dh {

class VisitedTable {
  public:
    // The largest power-of-two number of slots that fits `bytes` (at least 1024).
    explicit VisitedTable(uint64_t bytes);
    // False when the block could not be had.
    bool Ready() const { return slots_ != nullptr; }

    enum class Outcome : uint8_t { Added, Seen, Full };
    Outcome Add(uint64_t key);
    uint64_t Bytes() const { return slotCount_ * sizeof(uint64_t); }
    uint64_t Count() const { return used_; }

  private:
    struct Free {
        void operator()(uint64_t* p) const { std::free(p); }
    };
    // From calloc: a large block comes as untouched zero pages, so a short solve pays only for
    // the pages it writes.
    std::unique_ptr<uint64_t[], Free> slots_;
    uint64_t slotCount_ = 0;
    uint64_t used_ = 0;
};

}  // namespace dh
