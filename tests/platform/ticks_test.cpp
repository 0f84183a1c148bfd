// Tick handlers on the manual clock, and the real 1 ms thread.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/ticks.h"

namespace dh {
namespace {

// Every call appends its context, so a test sees which handlers ran and in which order.
std::vector<uintptr_t> calls;
void Record(uintptr_t context) {
    calls.push_back(context);
}
void RecordOther(uintptr_t context) {
    calls.push_back(1000 + context);
}

class TickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        calls.clear();
        ASSERT_TRUE(TickInit(TickSourceKind::Manual));
    }
    void TearDown() override { TickShutdown(); }
};

TEST_F(TickTest, FirstCallAfterThePeriodThenEveryPeriod) {
    ASSERT_TRUE(TickHandlerAdd(Record, kTickOwnerProgram, 1024, 7));
    ASSERT_TRUE(TickManualAdvance(1023));
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(TickManualAdvance(1));
    EXPECT_EQ(calls, std::vector<uintptr_t>{7});
    ASSERT_TRUE(TickManualAdvance(1024 * 3 - 1));
    EXPECT_EQ(calls.size(), 3u);
    ASSERT_TRUE(TickManualAdvance(1));
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(TickCountRead(), 4096u);
}

TEST_F(TickTest, PeriodZeroIsNeverCalledInPractice) {
    ASSERT_TRUE(TickHandlerAdd(Record, kTickOwnerProgram, 0, 1));
    ASSERT_TRUE(TickManualAdvance(100000));
    EXPECT_TRUE(calls.empty());
}

TEST_F(TickTest, SixteenthHandlerOpensASecondBlockAndFreedPlacesAreReused) {
    for (uintptr_t i = 0; i < 16; ++i)
        ASSERT_TRUE(TickHandlerAdd(Record, kTickOwnerProgram, 1, i));
    EXPECT_EQ(TickBlockCount(), 2u);
    ASSERT_TRUE(TickHandlerRemoveExact(Record, kTickOwnerProgram, 3));
    ASSERT_TRUE(TickHandlerAdd(Record, kTickOwnerProgram, 1, 99));
    EXPECT_EQ(TickBlockCount(), 2u);
    ASSERT_TRUE(TickManualAdvance(1));
    // The new handler sits at the end of the first block, before the one of the second block.
    const std::vector<uintptr_t> expected = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 99, 15};
    EXPECT_EQ(calls, expected);
}

TEST_F(TickTest, RemovalKeepsOrderAndTakesTheFirstMatch) {
    ASSERT_TRUE(TickHandlerAdd(Record, kTickOwnerProgram, 1, 1));
    ASSERT_TRUE(TickHandlerAdd(RecordOther, kTickOwnerProgram, 1, 2));
    ASSERT_TRUE(TickHandlerAdd(Record, kTickOwnerProgram, 1, 3));
    ASSERT_TRUE(TickHandlerRemove(Record, kTickOwnerProgram));  // registered twice: the first goes
    ASSERT_TRUE(TickManualAdvance(1));
    EXPECT_EQ(calls, (std::vector<uintptr_t>{1002, 3}));
    EXPECT_FALSE(TickHandlerRemove(Record, 2));                          // other owner
    EXPECT_FALSE(TickHandlerRemoveExact(Record, kTickOwnerProgram, 1));  // already gone
    EXPECT_TRUE(TickHandlerRemoveExact(Record, kTickOwnerProgram, 3));
    EXPECT_FALSE(TickHandlerRemove(Record, kTickOwnerProgram));
}

TEST_F(TickTest, CountdownsSurviveRemovalOfEarlierEntries) {
    ASSERT_TRUE(TickHandlerAdd(Record, kTickOwnerProgram, 5, 1));
    ASSERT_TRUE(TickHandlerAdd(Record, kTickOwnerProgram, 5, 2));
    ASSERT_TRUE(TickManualAdvance(3));
    ASSERT_TRUE(TickHandlerRemoveExact(Record, kTickOwnerProgram, 1));
    ASSERT_TRUE(TickManualAdvance(2));
    EXPECT_EQ(calls, std::vector<uintptr_t>{2});
}

// Many ticks run at once (as after a late wake-up) still call every handler in tick order, and
// within one tick in chain order, counting handlers among the others.
TEST_F(TickTest, TicksRunTogetherCallInTickThenChainOrder) {
    ASSERT_TRUE(TickCounterAdd(Record, kTickOwnerProgram, 3, 1));
    ASSERT_TRUE(TickHandlerAdd(Record, kTickOwnerProgram, 2, 2));
    ASSERT_TRUE(TickManualClockAdvance(6));
    EXPECT_EQ(calls, (std::vector<uintptr_t>{2, 1, 2, 1, 2}));
    EXPECT_EQ(TickCountRead(), 6u);
    ASSERT_TRUE(TickManualAdvance(1));
    ASSERT_TRUE(TickManualClockAdvance(1));
    EXPECT_EQ(calls, (std::vector<uintptr_t>{2, 1, 2, 1, 2, 2}));
}

TEST_F(TickTest, RemoveAllLeavesTheBlocksLinked) {
    for (uintptr_t i = 0; i < 20; ++i)
        ASSERT_TRUE(TickHandlerAdd(Record, kTickOwnerProgram, 1, i));
    ASSERT_TRUE(TickHandlerAdd(Record, 2, 1, 500));
    TickHandlerRemoveAll(kTickOwnerProgram);
    EXPECT_EQ(TickHandlerCount(), 1u);
    EXPECT_EQ(TickBlockCount(), 2u);
    ASSERT_TRUE(TickManualAdvance(1));
    EXPECT_EQ(calls, std::vector<uintptr_t>{500});
    TickHandlerRemoveAll(2);
    EXPECT_EQ(TickHandlerCount(), 0u);
    EXPECT_EQ(TickBlockCount(), 2u);
}

// The clock that the real thread follows, driven by hand: a wake-up up to a second late catches up
// tick by tick, a longer gap (a stopped process) runs one tick and drops the rest, so a handler
// with the game clock's period is not called once per second nobody played.
TEST_F(TickTest, AGapOfMoreThanASecondIsSkippedNotReplayed) {
    ASSERT_TRUE(TickHandlerAdd(Record, kTickOwnerProgram, 1024, 1));
    struct Step {
        uint64_t gap;
        uint32_t counter;
        size_t calls;
    } steps[] = {
        {1000, 1000, 0},   // a second late: every millisecond runs
        {24, 1024, 1},     // the handler's first period is complete
        {60000, 1025, 1},  // a minute stopped: one tick, the rest dropped
        {1001, 1026, 1},   // just over a second
        {1000, 2026, 1},
        {22, 2048, 2},  // the countdown went on from where it stood: 1024 ticks run
        {4000000000, 2049, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.gap);
        ASSERT_TRUE(TickManualClockAdvance(step.gap));
        EXPECT_EQ(TickCountRead(), step.counter);
        EXPECT_EQ(calls.size(), step.calls);
    }
    EXPECT_EQ(TickCatchUpCount(0), 0u);
    EXPECT_EQ(TickCatchUpCount(kTickGapSkipped), kTickGapSkipped);
    EXPECT_EQ(TickCatchUpCount(kTickGapSkipped + 1), 1u);
}

TEST(TickSourceTest, NothingRegistersBeforeInit) {
    EXPECT_FALSE(TickHandlerAdd(Record, kTickOwnerProgram, 1, 0));
    EXPECT_FALSE(TickManualAdvance(1));
    EXPECT_FALSE(TickManualClockAdvance(1));
}

std::atomic<uint32_t> threadCalls{0};
void CountCall(uintptr_t) {
    threadCalls.fetch_add(1);
}

TEST(TickSourceTest, RealThreadCountsMilliseconds) {
    ASSERT_TRUE(TickInit(TickSourceKind::Thread));
    EXPECT_FALSE(TickManualAdvance(1));
    threadCalls = 0;
    ASSERT_TRUE(TickHandlerAdd(CountCall, kTickOwnerProgram, 10, 0));
    const uint32_t before = TickCountRead();
    const auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const uint32_t after = TickCountRead();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    TickShutdown();
    // Loose bounds: the counter follows the clock however the thread was scheduled.
    const auto difference = static_cast<int64_t>(after - before);
    EXPECT_GE(difference, 90);
    EXPECT_LE(difference, elapsed.count() + 10);
    EXPECT_GE(threadCalls.load(), 8u);
}

// A counting handler does not wake the thread, but catching up calls it for all the time passed.
TEST(TickSourceTest, CountingHandlerIsCaughtUpWhenAsked) {
    ASSERT_TRUE(TickInit(TickSourceKind::Thread));
    threadCalls = 0;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(TickCounterAdd(CountCall, kTickOwnerProgram, 10, 0));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TickCatchUp();
    const uint32_t counterCalls = threadCalls.load();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    const uint32_t counted = TickCountRead();
    TickShutdown();
    EXPECT_GE(counterCalls, 9u);
    EXPECT_LE(counterCalls, static_cast<uint32_t>(elapsed.count() / 10 + 1));
    EXPECT_GE(counted, 100u);
}

bool Readable(int descriptor, int milliseconds) {
    pollfd watched{descriptor, POLLIN, 0};
    return poll(&watched, 1, milliseconds) > 0;
}

// The thread's wake descriptor: readable after it ran a timed handler, emptied by TickWakeTake,
// and left alone when it only caught up counting handlers. None with the manual source.
TEST(TickSourceTest, TimedHandlersMakeTheWakeDescriptorReadable) {
    ASSERT_TRUE(TickInit(TickSourceKind::Manual));
    EXPECT_EQ(TickWakeDescriptor(), -1);
    TickShutdown();

    ASSERT_TRUE(TickInit(TickSourceKind::Thread));
    const int wake = TickWakeDescriptor();
    ASSERT_GE(wake, 0);
    // A counter alone: the thread wakes every quarter second at most and catches it up, but that
    // is no reason to wake a frame loop.
    ASSERT_TRUE(TickCounterAdd(CountCall, kTickOwnerProgram, 1, 0));
    EXPECT_FALSE(Readable(wake, 400));
    ASSERT_TRUE(TickHandlerAdd(CountCall, kTickOwnerProgram, 5, 0));
    EXPECT_TRUE(Readable(wake, 5000));
    TickHandlerRemoveAll(kTickOwnerProgram);
    TickWakeTake();
    EXPECT_FALSE(Readable(wake, 0));
    TickShutdown();
    EXPECT_EQ(TickWakeDescriptor(), -1);
}

TEST(TickSourceTest, HandlersChangeWhileTheThreadWalks) {
    ASSERT_TRUE(TickInit(TickSourceKind::Thread));
    for (int round = 0; round < 2000; ++round) {
        ASSERT_TRUE(TickHandlerAdd(CountCall, kTickOwnerProgram, 1, static_cast<uintptr_t>(round)));
        if (round % 3 == 0) TickHandlerRemove(CountCall, kTickOwnerProgram);
    }
    TickHandlerRemoveAll(kTickOwnerProgram);
    EXPECT_EQ(TickHandlerCount(), 0u);
    TickShutdown();
}

}  // namespace
}  // namespace dh
