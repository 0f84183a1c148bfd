#include "platform/ticks.h"

#include <time.h>

#include <atomic>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace dh {

namespace {

struct TickState {
    std::mutex lock;  // held for each whole walk and each change of the chain
    std::unique_ptr<TickBlock> first;
    std::atomic<uint32_t> counter{0};
    TickSourceKind kind = TickSourceKind::Manual;
    bool running = false;
    std::atomic<bool> stopping{false};
    std::thread thread;

    ~TickState() { Stop(); }

    void Stop() {
        stopping = true;
        if (thread.joinable()) thread.join();
        stopping = false;
    }
};

TickState& State() {
    static TickState state;
    return state;
}

// One timer event: count it, then lower every countdown and call the handlers that ran out.
void TickRun(TickState& state) {
    std::lock_guard guard(state.lock);
    state.counter.fetch_add(1, std::memory_order_relaxed);
    for (TickBlock* block = state.first.get(); block != nullptr; block = block->next.get()) {
        for (uint32_t i = 0; i < block->count; ++i) {
            TickEntry& entry = block->entries[i];
            if (--entry.countdown == 0) {
                entry.countdown = entry.reload;
                entry.handler(entry.context);
            }
        }
    }
}

void DeadlineAdvance(timespec& deadline) {
    deadline.tv_nsec += 1000000;
    if (deadline.tv_nsec >= 1000000000) {
        deadline.tv_nsec -= 1000000000;
        ++deadline.tv_sec;
    }
}

uint64_t Milliseconds(const timespec& time) {
    return static_cast<uint64_t>(time.tv_sec) * 1000 +
           static_cast<uint64_t>(time.tv_nsec) / 1000000;
}

// The real source: absolute 1 ms deadlines, and on each wake-up the ticks TickCatchUpCount allows
// for the time that has passed, so a late wake-up catches up instead of losing time, and a process
// that was stopped does not replay the time it stood still.
void TickThreadRun(TickState* state) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    uint64_t clockDone = Milliseconds(start);  // the clock time the ticks run so far stand for
    timespec deadline = start;
    while (!state->stopping.load()) {
        DeadlineAdvance(deadline);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != 0) {
            if (state->stopping.load()) return;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t nowMs = Milliseconds(now);
        const uint32_t due = TickCatchUpCount(nowMs - clockDone);
        clockDone = nowMs;
        for (uint32_t i = 0; i < due && !state->stopping.load(); ++i)
            TickRun(*state);
        // After a long stall, sleep to the next whole millisecond rather than to deadlines long
        // past.
        if (Milliseconds(deadline) + 1 < nowMs) deadline = now;
    }
}

template <typename Match>
bool RemoveFirst(Match&& match) {
    TickState& state = State();
    std::lock_guard guard(state.lock);
    for (TickBlock* block = state.first.get(); block != nullptr; block = block->next.get()) {
        for (uint32_t i = 0; i < block->count; ++i) {
            if (!match(block->entries[i])) continue;
            for (uint32_t j = i + 1; j < block->count; ++j)
                block->entries[j - 1] = block->entries[j];
            --block->count;
            return true;
        }
    }
    return false;
}

}  // namespace

uint32_t TickCatchUpCount(uint64_t elapsedMs) {
    if (elapsedMs > kTickGapSkipped) return 1;
    return static_cast<uint32_t>(elapsedMs);
}

bool TickInit(TickSourceKind kind) {
    TickState& state = State();
    if (state.running) return true;
    {
        std::lock_guard guard(state.lock);
        try {
            state.first = std::make_unique<TickBlock>();
        } catch (const std::bad_alloc&) {
            return false;
        }
        state.counter = 0;
        state.kind = kind;
    }
    if (kind == TickSourceKind::Thread) {
        try {
            state.thread = std::thread(TickThreadRun, &state);
        } catch (const std::system_error&) {
            std::lock_guard guard(state.lock);
            state.first.reset();
            return false;
        }
    }
    state.running = true;
    return true;
}

void TickShutdown() {
    TickState& state = State();
    state.Stop();
    std::lock_guard guard(state.lock);
    // Unlink iteratively: a long chain must not recurse through the destructors.
    std::unique_ptr<TickBlock> block = std::move(state.first);
    while (block)
        block = std::move(block->next);
    state.running = false;
    state.counter = 0;
}

bool TickHandlerAdd(TickHandler handler, TickOwner owner, uint32_t period, uintptr_t context) {
    TickState& state = State();
    std::lock_guard guard(state.lock);
    if (!state.first) return false;
    TickBlock* block = state.first.get();
    while (block->count >= kTickBlockEntries) {
        if (!block->next) {
            try {
                block->next = std::make_unique<TickBlock>();
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        block = block->next.get();
    }
    block->entries[block->count] = {handler, owner, context, period, period};
    ++block->count;
    return true;
}

bool TickHandlerRemove(TickHandler handler, TickOwner owner) {
    return RemoveFirst(
        [&](const TickEntry& e) { return e.handler == handler && e.owner == owner; });
}

bool TickHandlerRemoveExact(TickHandler handler, TickOwner owner, uintptr_t context) {
    return RemoveFirst([&](const TickEntry& e) {
        return e.handler == handler && e.owner == owner && e.context == context;
    });
}

void TickHandlerRemoveAll(TickOwner owner) {
    TickState& state = State();
    std::lock_guard guard(state.lock);
    for (TickBlock* block = state.first.get(); block != nullptr; block = block->next.get()) {
        uint32_t kept = 0;
        for (uint32_t i = 0; i < block->count; ++i) {
            if (block->entries[i].owner != owner) block->entries[kept++] = block->entries[i];
        }
        block->count = kept;
    }
}

uint32_t TickCountRead() {
    return State().counter.load(std::memory_order_relaxed);
}

bool TickManualAdvance(uint32_t ticks) {
    TickState& state = State();
    if (!state.running || state.kind != TickSourceKind::Manual) return false;
    for (uint32_t i = 0; i < ticks; ++i)
        TickRun(state);
    return true;
}

bool TickManualClockAdvance(uint64_t milliseconds) {
    TickState& state = State();
    if (!state.running || state.kind != TickSourceKind::Manual) return false;
    const uint32_t due = TickCatchUpCount(milliseconds);
    for (uint32_t i = 0; i < due; ++i)
        TickRun(state);
    return true;
}

uint32_t TickBlockCount() {
    TickState& state = State();
    std::lock_guard guard(state.lock);
    uint32_t count = 0;
    for (TickBlock* block = state.first.get(); block != nullptr; block = block->next.get())
        ++count;
    return count;
}

uint32_t TickHandlerCount() {
    TickState& state = State();
    std::lock_guard guard(state.lock);
    uint32_t count = 0;
    for (TickBlock* block = state.first.get(); block != nullptr; block = block->next.get())
        count += block->count;
    return count;
}

}  // namespace dh
