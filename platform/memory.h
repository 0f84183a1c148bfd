// Raw memory blocks.
//
// Every untyped block of bytes the program uses (history stacks, loaded files, directory listings,
// image pixels, concatenated strings) comes from MemAlloc or MemAllocZeroed and goes back through
// MemFree. A block never moves while it lives and has exactly one owner: MemBlock is that owner, so
// a block is released when its owner goes out of scope even if MemFree is never called. The
// allocator reports failure instead of throwing; every caller tests the block before using it and
// passes the failure on or takes its own fallback.
//
// The block remembers its size. Callers still address it directly, but writes through Bytes() are
// bounded by the span, which keeps "nothing is ever written outside a block" checkable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace dh {

class MemBlock {
  public:
    MemBlock() = default;
    ~MemBlock();
    MemBlock(MemBlock&& other) noexcept;
    MemBlock& operator=(MemBlock&& other) noexcept;
    MemBlock(const MemBlock&) = delete;
    MemBlock& operator=(const MemBlock&) = delete;

    explicit operator bool() const { return data_ != nullptr; }
    uint8_t* Data() { return data_; }
    const uint8_t* Data() const { return data_; }
    uint32_t Size() const { return size_; }
    std::span<uint8_t> Bytes() { return {data_, size_}; }
    std::span<const uint8_t> Bytes() const { return {data_, size_}; }

  private:
    friend MemBlock MemAlloc(uint32_t size);
    friend MemBlock MemAllocZeroed(uint32_t size);
    friend void MemFree(MemBlock&& block);
    MemBlock(uint8_t* data, uint32_t size) : data_(data), size_(size) {}
    void Release();

    uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
};

// A new block with undefined contents; an empty block when none can be had. A request for 0 bytes
// gives a valid block of size 0.
MemBlock MemAlloc(uint32_t size);
// A new block filled with zero bytes; an empty block when none can be had.
MemBlock MemAllocZeroed(uint32_t size);
// Gives the block back at once (the same happens when the last owner goes away).
void MemFree(MemBlock&& block);

// Makes the next `count` allocations fail, so that tests can reach the paths that lose a record or
// give up when memory runs out. Main thread only, as the allocator itself.
void MemFailNextAllocations(uint32_t count);

}  // namespace dh
