// The 1 ms tick source and its periodic handlers.
//
// A tick counter counts milliseconds since the source started. Handlers register with a period of
// N ticks; each keeps a countdown that the tick walk lowers by one per tick, and when it reaches 0
// the handler is called and the countdown reloaded, so a handler is first called N ticks after it
// was added and then every N ticks. Handlers sit in a chain of TickBlocks of 15 entries each, in
// calling order; a new handler takes the first free place in the first block that has one, and a
// block that falls empty stays linked. The walk needs no allocation and no search.
//
// Two sources drive the walk. The real one is a thread that sleeps until the first handler runs
// out (or the chain changes, or a quarter second passes) and, when it wakes, runs one tick for
// every whole millisecond that has passed, so the counter keeps real time however the thread is
// scheduled; ticks in which no handler runs out are passed over in one step, and TickCountRead
// adds the milliseconds since the last wake-up to the ticks run, so the count reads the same as if
// the thread had woken every millisecond. A wake-up more than a second late is no scheduling
// hiccup but a process that stood still (stopped from the shell, held in a debugger, a suspended
// machine): it runs a single tick and drops the rest, so the game clock does not leap and no time
// penalty is charged for time nobody played. The counter counts the ticks that ran, so from then on
// it lags the real clock by the dropped span; it still equals the number of walks, and differences
// of two readings still measure running time. The manual one does nothing on its own: tests and
// tools advance it tick by tick, or through its clock with the thread's catching-up rule, which
// makes every handler call reproducible.
//
// Handlers run on the tick thread (counting handlers also on the thread that catches up). They only
// count, set flags and fill small buffers; they never add or remove handlers. One lock is held for
// each whole walk and for each change of the list, so the main thread can add and remove handlers
// while the walk goes on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace dh {

using TickHandler = void (*)(uintptr_t context);
using TickOwner = uint16_t;
// All code of this program registers under one owner value.
inline constexpr TickOwner kTickOwnerProgram = 1;

struct TickEntry {
    TickHandler handler;
    TickOwner owner;
    uintptr_t context;
    uint32_t reload;
    uint32_t countdown;
    bool counting;  // added by TickCounterAdd
};

inline constexpr uint32_t kTickBlockEntries = 15;
struct TickBlock {
    std::unique_ptr<TickBlock> next;
    uint32_t count = 0;
    std::array<TickEntry, kTickBlockEntries> entries{};
};

enum class TickSourceKind : uint8_t {
    Thread,  // the real 1 ms thread
    Manual,  // advanced by TickManualAdvance only
};

// Creates the first, empty block and starts the source; false when either fails. A second call
// while the source runs changes nothing and reports success.
bool TickInit(TickSourceKind kind);
// Stops the source and drops every block. The program never needs it (the source runs to the end
// of the process); tests and tools use it to start afresh.
void TickShutdown();

// Adds a handler with period `period` ticks; false when a new block was needed and none could be
// had (the list is then unchanged) or TickInit has not run.
bool TickHandlerAdd(TickHandler handler, TickOwner owner, uint32_t period, uintptr_t context);
// Adds a handler that only counts (or sets flags) for readers that call TickCatchUp first: the
// real source's thread does not wake for it. Its calls are the same, in the same order among all
// handlers, but may come late, on the thread of TickCatchUp or when the thread wakes for a timed
// handler or its longest sleep (a quarter second) runs out.
bool TickCounterAdd(TickHandler handler, TickOwner owner, uint32_t period, uintptr_t context);
// Real source: runs the ticks due by now on the caller's thread, so every counting handler has
// been called for the time passed. Nothing with the manual source, which is always up to date.
void TickCatchUp();
// Real source: a descriptor that becomes readable once the thread has run a timed handler, which
// may have changed what the game shows, so that a frame loop sleeping until input comes can wake
// for it too; TickWakeTake empties it. -1 with the manual source, before TickInit, or when the
// system gave none.
int TickWakeDescriptor();
void TickWakeTake();
// Removes the first entry (in calling order) with this handler and owner; false when none.
bool TickHandlerRemove(TickHandler handler, TickOwner owner);
// Removes the first entry with this handler, owner and context; false when none.
bool TickHandlerRemoveExact(TickHandler handler, TickOwner owner, uintptr_t context);
// Removes every entry of the owner.
void TickHandlerRemoveAll(TickOwner owner);
// Milliseconds since the source started (wraps after 2^32).
uint32_t TickCountRead();

// Manual source: runs `ticks` ticks on the caller's thread, each one whole walk. False (and
// nothing runs) when the manual source is not the one started.
bool TickManualAdvance(uint32_t ticks);
// Manual source: its clock moves on by `milliseconds` at once, as if the tick thread woke up that
// late, and the ticks the thread would then run (TickCatchUpCount) run on the caller's thread.
bool TickManualClockAdvance(uint64_t milliseconds);

// A wake-up later than this many milliseconds runs one tick instead of one per millisecond.
inline constexpr uint64_t kTickGapSkipped = 1000;
// The ticks a source runs on waking `elapsedMs` milliseconds after its last wake-up.
uint32_t TickCatchUpCount(uint64_t elapsedMs);

// The number of blocks in the chain and the handlers in use, for tests and diagnostics.
uint32_t TickBlockCount();
uint32_t TickHandlerCount();

}  // namespace dh
