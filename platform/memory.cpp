/*
 * Hands out heap blocks wrapped in MemBlock, which frees its pointer through Release on
 * destruction, move-assignment and MemFree alike. A pending-failure counter lets tests make
 * allocations return an empty block.
 */
#include "platform/memory.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace dh {

namespace {
uint32_t failuresPending = 0;

uint8_t* BlockTake(uint32_t size) {
    // Each pending failure is used up by one request, whatever its size.
    if (failuresPending > 0) {
        --failuresPending;
        return nullptr;
    }
    // malloc(0) may give null; ask for one byte so that a zero-size block is still a valid block.
    return static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
}
}  // namespace

MemBlock::~MemBlock() {
    Release();
}

MemBlock::MemBlock(MemBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MemBlock& MemBlock::operator=(MemBlock&& other) noexcept {
    // Without this check, a self-move would free the block and then leave the owner empty.
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MemBlock::Release() {
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
}

MemBlock MemAlloc(uint32_t size) {
    uint8_t* data = BlockTake(size);
    if (data == nullptr) return {};
    return MemBlock(data, size);
}

MemBlock MemAllocZeroed(uint32_t size) {
    uint8_t* data = BlockTake(size);
    if (data == nullptr) return {};
    // A size-0 block still owns the one byte that BlockTake asked for, and that byte is zeroed
    // too.
    std::memset(data, 0, size == 0 ? 1 : size);
    return MemBlock(data, size);
}

void MemFree(MemBlock&& block) {
    block.Release();
}

void MemFailNextAllocations(uint32_t count) {
    failuresPending = count;
}

}  // namespace dh
