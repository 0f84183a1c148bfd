// Baselines for a later hint and solver feature: how fast the rules run a game.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/game.h"
#include "game/history.h"
#include "game/undo_redo.h"
#include "tests/game/playout.h"

namespace dh {
namespace {

// Random presses, drops, stock clicks, undos and redos at real pile coordinates; a new deal every
// 500 actions.
void RandomPlayoutDeckhaven(benchmark::State& state) {
    NullPresentation shown;
    Game game(shown);
    ChooseVariation(game, static_cast<Variation>(state.range(0)));
    game.seed = 2024;
    game.state.autoTurn = true;
    NewGame(game);
    test::RandomPlayer player(7);
    uint32_t actions = 0;
    for (auto _ : state) {
        player.Step(game);
        if (++actions % 500 == 0) NewGame(game);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RandomPlayoutDeckhaven)
    ->Name("RandomPlayout/deckhaven")
    ->Arg(static_cast<int>(Variation::Klondike))
    ->Arg(static_cast<int>(Variation::Spider4));

// A King and a Queen moved back and forth 100 000 times, then every move undone and redone.
void UndoRedo100kDeckhaven(benchmark::State& state) {
    NullPresentation shown;
    Game game(shown);
    NewGame(game);
    game.table.Clear();
    game.table.Work(0).Append(CardCode::FromRankSuit(kRankKing, Suit::Spades, true));
    game.table.Work(0).Append(CardCode::FromRankSuit(12, Suit::Hearts, true));
    game.table.Work(1).Append(CardCode::FromRankSuit(kRankKing, Suit::Clubs, true));
    constexpr uint32_t kMoves = 100'000;
    for (uint32_t i = 0; i < kMoves; ++i) {
        const uint32_t from = i % 2;
        test::Drag(game, test::WorkTopPoint(game, from), test::WorkTopPoint(game, 1 - from));
    }
    if (game.undoHistory.Count() != kMoves) state.SkipWithError("moves were not recorded");
    for (auto _ : state) {
        while (UndoAvailable(game))
            Undo(game);
        while (RedoAvailable(game))
            Redo(game);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kMoves);
}
BENCHMARK(UndoRedo100kDeckhaven)->Name("UndoRedo100k/deckhaven")->Unit(benchmark::kMillisecond);

constexpr uint32_t kRecords = 100'000;

// The packed 13-byte record stack on platform memory blocks against the obvious alternative.
void HistoryPushPopDeckhaven(benchmark::State& state) {
    HistoryStack stack;
    for (auto _ : state) {
        for (uint32_t i = 0; i < kRecords; ++i)
            stack.Push({i, i + 1, i, 1});
        uint32_t sum = 0;
        while (const auto r = stack.Pop())
            sum += r->from;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(HistoryPushPopDeckhaven)->Name("HistoryPushPop100k/deckhaven");

void HistoryPushPopVector(benchmark::State& state) {
    std::vector<HistoryRecord> stack;
    for (auto _ : state) {
        for (uint32_t i = 0; i < kRecords; ++i)
            stack.push_back({i, i + 1, i, 1});
        uint32_t sum = 0;
        while (!stack.empty()) {
            sum += stack.back().from;
            stack.pop_back();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(HistoryPushPopVector)->Name("HistoryPushPop100k/std_vector");

}  // namespace
}  // namespace dh

BENCHMARK_MAIN();
