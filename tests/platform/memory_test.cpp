/*
 * Checks the memory owner's contract: a zeroed allocation, a move that leaves the source empty, a
 * zero-byte block that still counts as allocated, and injected allocation failures; and checks
 * that ClockReadAt writes bytes 0, 2, 4, 6, 8 and 9 of a record and leaves the odd bytes before 8
 * alone.
 */
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "platform/clock.h"

namespace dh {
namespace {

TEST(MemoryTest, ZeroedBlockIsZeroAndOwnedOnce) {
    MemBlock block = MemAllocZeroed(4096);
    ASSERT_TRUE(block);
    EXPECT_EQ(block.Size(), 4096u);
    EXPECT_TRUE(
        std::all_of(block.Bytes().begin(), block.Bytes().end(), [](uint8_t b) { return b == 0; }));

    MemBlock moved = std::move(block);
    EXPECT_FALSE(block);  // NOLINT(bugprone-use-after-move): the moved-from owner is empty
    EXPECT_TRUE(moved);
    MemFree(std::move(moved));
    EXPECT_FALSE(moved);  // NOLINT(bugprone-use-after-move)
}

TEST(MemoryTest, ZeroSizeIsAValidBlock) {
    // A block tests true when it was allocated, not when it has bytes, so size 0 still counts.
    MemBlock block = MemAlloc(0);
    EXPECT_TRUE(block);
    EXPECT_EQ(block.Size(), 0u);
}

TEST(MemoryTest, InjectedFailuresReportEmptyBlocksThenRecover) {
    // The failure count covers MemAlloc and MemAllocZeroed alike, so the third call succeeds
    // again.
    MemFailNextAllocations(2);
    EXPECT_FALSE(MemAlloc(16));
    EXPECT_FALSE(MemAllocZeroed(16));
    EXPECT_TRUE(MemAlloc(16));
}

TEST(ClockTest, ReadsUtcIntoItsBytesAndLeavesTheOthers) {
    ClockRecord record;
    // 0xAA marks the bytes the read must leave untouched.
    record.fill(0xAA);
    ClockReadAt(1104537598, record);  // 2004-12-31 23:59:58 UTC
    EXPECT_EQ(record[0], 58);
    EXPECT_EQ(record[2], 59);
    EXPECT_EQ(record[4], 23);
    EXPECT_EQ(record[6], 31);
    EXPECT_EQ(record[8], 12);
    EXPECT_EQ(record[9], 212);
    for (int untouched : {1, 3, 5, 7})
        EXPECT_EQ(record[untouched], 0xAA);
}

}  // namespace
}  // namespace dh
