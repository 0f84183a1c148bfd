#include "game/solver/deal_winnable.h"

#include <atomic>
#include <chrono>
#include <memory>

#include "game/game.h"
#include "game/solver/solver.h"

namespace dh {

bool DealWinnable(Game& game, const WinnableDealBudget& budget) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(budget.totalMs);
    const std::atomic<bool> cancel{false};
    // The result holds a whole winning line: too large for the stack of the game's thread. Each
    // solve starts it afresh, and works in the memory the one before it used.
    const auto result = std::make_unique<SolverResult>();
    SolverMemory memory;
    for (;;) {
        NewGame(game);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        SolverBudget solve;
        solve.milliseconds =
            static_cast<uint32_t>(left < budget.perDealMs ? left : budget.perDealMs);
        Solve(game.table, game.variation, solve, cancel, *result, memory);
        if (result->verdict == Verdict::Winnable) return true;
    }
}

}  // namespace dh
