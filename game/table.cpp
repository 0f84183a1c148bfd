/*
 * Pushes and pops removed runs as a stack, and empties the whole table.
 */
#include "game/table.h"

#include <algorithm>
#include <cstdlib>

namespace dh {

bool RemovedRuns::Push(std::span<const CardCode, kRunLength> run) {
    // A full stack refuses the run and leaves the stack unchanged.
    if (count >= kRemovedRunCapacity) return false;
    std::copy(run.begin(), run.end(), runs[count].begin());
    ++count;
    return true;
}

std::optional<RemovedRuns::Run> RemovedRuns::Pop() {
    if (count == 0) return std::nullopt;
    --count;
    Run run = runs[count];
    // The vacated slot is reset, so the defaulted operator== treats the popped state as equal to
    // one that never held the run.
    runs[count] = Run{};
    return run;
}

void TableBlock::Clear() {
    areas_.fill(CardCode{});
    liftSource.reset();
    removedRuns = RemovedRuns{};
}

}  // namespace dh
