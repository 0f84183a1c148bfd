#include "platform/ticks.h"

#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace dh {

namespace {

// The longest the thread sleeps without a handler due: short enough that a wake-up later than
// kTickGapSkipped always means the process stood still, long enough to cost nothing.
constexpr uint32_t kTickLongestSleep = 250;

struct TickState {
    std::mutex lock;                  // held for each whole walk and each change of the chain
    std::condition_variable changed;  // the chain changed, or the thread is to stop
    std::unique_ptr<TickBlock> first;
    // The ticks run, in the high half, and in the low half the millisecond of the thread's clock
    // (since it started) they stand for: one word, so a reader gets a matching pair.
    std::atomic<uint64_t> done{0};
    TickSourceKind kind = TickSourceKind::Manual;
    bool running = false;
    bool stopping = false;  // under `lock`
    // The real source, under `lock`: the clock millisecond the ticks run so far stand for, and
    // the one tick 0 stood for, moved on by every span a gap dropped (so that deadlines stay on
    // whole milliseconds of the tick count).
    uint32_t clockDone = 0;
    int64_t origin = 0;
    std::chrono::steady_clock::time_point start;
    std::thread thread;
    // The real source: readable once the thread has run a timed handler (TickWakeDescriptor).
    int wake = -1;

    ~TickState() {
        Stop();
        WakeClose();
    }

    void WakeClose() {
        if (wake >= 0) close(wake);
        wake = -1;
    }

    void Stop() {
        {
            std::lock_guard guard(lock);
            stopping = true;
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
        std::lock_guard guard(lock);
        stopping = false;
    }

    uint32_t Counter() const { return static_cast<uint32_t>(done.load() >> 32); }
    // The thread's clock in whole milliseconds since it started (wraps with the counter).
    uint32_t ClockMs(std::chrono::steady_clock::time_point now) const {
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
    }
};

TickState& State() {
    static TickState state;
    return state;
}

// The ticks until the first handler runs out; `limit` when none runs out sooner. With
// `timedOnly`, counting handlers are left out. Under the lock.
uint32_t TicksToFirstDue(const TickState& state, uint32_t limit, bool timedOnly) {
    for (const TickBlock* block = state.first.get(); block != nullptr; block = block->next.get()) {
        for (uint32_t i = 0; i < block->count; ++i) {
            const TickEntry& entry = block->entries[i];
            if (!(timedOnly && entry.counting)) limit = std::min(limit, entry.countdown);
        }
    }
    return limit;
}

// `ticks` timer events, each as if the walk ran once per tick: every countdown is lowered, and
// the handlers that run out are called in chain order at the tick they run out, with the counter
// already counting that tick. Ticks in which nothing runs out are passed over in one step. Under
// the lock, held for all of them: there are at most as many steps as handler calls. True when a
// timed handler (not a counting one) was called.
bool TicksRun(TickState& state, uint32_t ticks, uint32_t clockMs) {
    bool timed = false;
    while (ticks > 0) {
        const uint32_t step = std::max(TicksToFirstDue(state, ticks, false), 1u);
        const uint32_t counter = state.Counter() + step;
        // The clock millisecond these ticks stand for: a reader between two steps adds the ticks
        // still to run, not more.
        const uint32_t stands = clockMs - (ticks - step);
        state.done.store((static_cast<uint64_t>(counter) << 32) | stands);
        for (TickBlock* block = state.first.get(); block != nullptr; block = block->next.get()) {
            for (uint32_t i = 0; i < block->count; ++i) {
                TickEntry& entry = block->entries[i];
                entry.countdown -= step;
                if (entry.countdown == 0) {
                    entry.countdown = entry.reload;
                    entry.handler(entry.context);
                    timed = timed || !entry.counting;
                }
            }
        }
        ticks -= step;
    }
    return timed;
}

// The ticks of the real source up to now, by TickCatchUpCount's rule for the whole milliseconds
// passed since the last run: a late run catches up instead of losing time, and a process that was
// stopped does not replay the time it stood still. Under the lock. True when a timed handler ran.
bool TicksRunToNow(TickState& state) {
    const uint32_t nowMs = state.ClockMs(std::chrono::steady_clock::now());
    const uint32_t elapsed = nowMs - state.clockDone;
    if (elapsed == 0) return false;
    const uint32_t due = TickCatchUpCount(elapsed);
    state.origin += static_cast<int64_t>(elapsed) - due;
    state.clockDone = nowMs;
    return TicksRun(state, due, nowMs);
}

// The real source. It sleeps until the first timed handler runs out (at most kTickLongestSleep),
// or until the chain changes, then runs the ticks up to now. In between, TickCountRead adds the
// milliseconds passed to the ticks run, by the same rule.
void TickThreadRun(TickState* state) {
    std::unique_lock guard(state->lock);
    while (!state->stopping) {
        const uint32_t wait = std::max(TicksToFirstDue(*state, kTickLongestSleep, true), 1u);
        const int64_t dueMs = state->origin + static_cast<int64_t>(state->Counter()) + wait;
        state->changed.wait_until(guard, state->start + std::chrono::milliseconds(dueMs));
        if (state->stopping) return;
        // A timed handler may have changed what the game shows: a frame loop waiting for input
        // wakes for it as well.
        if (TicksRunToNow(*state) && state->wake >= 0) eventfd_write(state->wake, 1);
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
        state.done = 0;
        state.clockDone = 0;
        state.origin = 0;
        state.kind = kind;
        state.start = std::chrono::steady_clock::now();
    }
    if (kind == TickSourceKind::Thread) {
        // Without the descriptor the source still runs; waits for input just do not end for it.
        state.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        try {
            state.thread = std::thread(TickThreadRun, &state);
        } catch (const std::system_error&) {
            std::lock_guard guard(state.lock);
            state.first.reset();
            state.WakeClose();
            return false;
        }
    }
    state.running = true;
    return true;
}

void TickShutdown() {
    TickState& state = State();
    state.Stop();
    state.WakeClose();
    std::lock_guard guard(state.lock);
    // Unlink iteratively: a long chain must not recurse through the destructors.
    std::unique_ptr<TickBlock> block = std::move(state.first);
    while (block)
        block = std::move(block->next);
    state.running = false;
    state.done = 0;
}

namespace {

bool HandlerAdd(TickHandler handler, TickOwner owner, uint32_t period, uintptr_t context,
                bool counting) {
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
    block->entries[block->count] = {handler, owner, context, period, period, counting};
    ++block->count;
    // The thread may be asleep past this handler's first call.
    if (!counting) state.changed.notify_all();
    return true;
}

}  // namespace

bool TickHandlerAdd(TickHandler handler, TickOwner owner, uint32_t period, uintptr_t context) {
    return HandlerAdd(handler, owner, period, context, false);
}

bool TickCounterAdd(TickHandler handler, TickOwner owner, uint32_t period, uintptr_t context) {
    return HandlerAdd(handler, owner, period, context, true);
}

void TickCatchUp() {
    TickState& state = State();
    std::lock_guard guard(state.lock);
    if (state.running && state.kind == TickSourceKind::Thread) TicksRunToNow(state);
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

int TickWakeDescriptor() {
    return State().wake;
}

void TickWakeTake() {
    const int wake = State().wake;
    eventfd_t count = 0;
    if (wake >= 0) eventfd_read(wake, &count);
}

uint32_t TickCountRead() {
    TickState& state = State();
    const uint64_t done = state.done.load();
    const auto counter = static_cast<uint32_t>(done >> 32);
    if (state.kind != TickSourceKind::Thread || !state.running) return counter;
    // The ticks the thread would run if it woke now, without waking it.
    const uint32_t elapsed =
        state.ClockMs(std::chrono::steady_clock::now()) - static_cast<uint32_t>(done);
    return counter + TickCatchUpCount(elapsed);
}

bool TickManualAdvance(uint32_t ticks) {
    TickState& state = State();
    if (!state.running || state.kind != TickSourceKind::Manual) return false;
    for (uint32_t i = 0; i < ticks; ++i) {
        std::lock_guard guard(state.lock);
        TicksRun(state, 1, 0);
    }
    return true;
}

bool TickManualClockAdvance(uint64_t milliseconds) {
    TickState& state = State();
    if (!state.running || state.kind != TickSourceKind::Manual) return false;
    std::lock_guard guard(state.lock);
    TicksRun(state, TickCatchUpCount(milliseconds), 0);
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
