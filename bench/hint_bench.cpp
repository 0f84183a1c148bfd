// hint_bench [--seeds N] [--per-game P] [--variation V]...
//
// How soon the hint has a first answer on positions met in play. For the first N deals (seeds
// 0..N-1, 10 unless given) of each variation it collects positions two ways: along the solver's
// winning line (when a one-second solve finds one), and along random play (each move drawn among
// the moves the position offers, a row dealt now and then); at most P of each per deal (25 unless
// given), spread evenly over the game. On each position it starts the hint's search as the game
// does (HintSearch with the game's budget, Begin on the new table) and times how long until
// Answer() first has something, the first short search's answer or a decided one. It prints per
// variation the share answered within 100 ms, the share decided (won or proved lost) within
// 100 ms, and the median and 90th percentile of the first answer's time.
//
// Not a Google Benchmark: the figures are shares over positions, with no peer beside them. The
// search runs on its one thread; this thread only polls.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "bench/solver_bench_arguments.h"
#include "game/game.h"
#include "game/random.h"
#include "game/solver/hint_search.h"
#include "game/solver/line_play.h"
#include "game/solver/solver.h"
#include "game/solver/solver_board.h"

namespace {
const char* const kNames[dh::kVariationCount] = {
    "Klondike",   "Spider (4 suits)", "Spider (1 suit)", "Spider (2 suits)", "Black Widow",
    "Spiderette", "Baby Spiderette",  "Double Klondike", "Will o the Wisp"};

using Clock = std::chrono::steady_clock;

void Deal(dh::Game& game, dh::Variation v, uint32_t seed) {
    dh::ChooseVariation(game, v);
    game.seed = seed;
    dh::NewGame(game);
}

// Keeps at most `most` of `all`, spread evenly.
void Thin(std::vector<dh::TableBlock>& all, uint32_t most, std::vector<dh::TableBlock>& out) {
    const auto n = static_cast<uint32_t>(all.size());
    if (n == 0) return;
    const uint32_t kept = std::min(n, most);
    for (uint32_t i = 0; i < kept; ++i)
        out.push_back(all[static_cast<uint64_t>(i) * n / kept]);
    all.clear();
}

// The positions along the solver's winning line of the deal, played through the game's pointer
// entry points, up to the last move (which wins and deals anew).
void LinePositions(dh::Variation v, uint32_t seed, std::vector<dh::TableBlock>& out) {
    dh::NullPresentation shown;
    const auto game = std::make_unique<dh::Game>(shown);
    Deal(*game, v, seed);
    const auto result = std::make_unique<dh::SolverResult>();
    const std::atomic<bool> never{false};
    dh::SolverBudget budget = dh::HintBudget();
    budget.milliseconds = 1000;
    dh::Solve(game->table, v, budget, never, *result);
    if (result->verdict != dh::Verdict::Winnable) return;
    game->state.autoTurn = true;
    for (uint32_t i = 0; i + 1 < result->line.count; ++i) {
        dh::PlayedAction played;
        if (!dh::ActionPlay(*game, result->line.actions[i], played)) return;
        if (played.pressed) out.push_back(game->table);
    }
}

// The positions of random play from the deal: up to `moves` moves drawn among those offered.
void RandomPositions(dh::Variation v, uint32_t seed, uint32_t moves,
                     std::vector<dh::TableBlock>& out) {
    dh::NullPresentation shown;
    const auto game = std::make_unique<dh::Game>(shown);
    Deal(*game, v, seed);
    const auto board = std::make_unique<dh::SolverBoard>(v);
    const auto list = std::make_unique<dh::MoveList>();
    board->Table() = game->table;
    uint32_t draw = seed * 2654435761u + 1;
    for (uint32_t m = 0; m < moves; ++m) {
        board->Moves(*list);
        if (list->count == 0) return;
        const dh::MacroMove move = list->moves[dh::RandomBelow(draw, list->count)];
        if (!board->Apply(move, nullptr) || !board->Settle(nullptr)) return;
        out.push_back(board->Table());
        if (board->Clear()) return;
    }
}

struct Timing {
    double firstMs = 0;
    bool decided = false;
};

Timing FirstAnswer(dh::HintSearch& hints, const dh::TableBlock& table, dh::Variation v) {
    const Clock::time_point start = Clock::now();
    hints.Begin(table, v);
    Timing timing;
    while (true) {
        const std::optional<dh::HintAnswer> answer = hints.Answer();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (answer) {
            timing.firstMs = ms;
            timing.decided = answer->verdict != dh::Verdict::Undecided;
            return timing;
        }
        if (ms > 10000) {
            timing.firstMs = ms;
            return timing;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

double Percentile(const std::vector<double>& sorted, uint32_t percent) {
    if (sorted.empty()) return 0;
    const size_t i = std::min(sorted.size() - 1, sorted.size() * percent / 100);
    return sorted[i];
}
}  // namespace

int main(int argc, char** argv) {
    uint32_t seeds = 10;
    uint32_t perGame = 25;
    const dh::bench::NumberOption options[] = {{"--seeds", &seeds}, {"--per-game", &perGame}};
    const std::optional<std::vector<uint32_t>> asked =
        dh::bench::SolverBenchArguments(argc, argv, options);
    if (!asked) {
        std::fputs("usage: hint_bench [--seeds N] [--per-game P] [--variation V]...\n", stderr);
        return 2;
    }
    const std::vector<uint32_t>& variations = *asked;
    std::printf(
        "the hint's first answer on positions of %u deals each (winning lines and random "
        "play, at most %u of each per deal), the game's budget\n",
        seeds, perGame);
    std::printf("%-18s %9s %13s %13s %9s %9s\n", "", "positions", "answered<=100", "decided<=100",
                "median ms", "90% ms");
    for (const uint32_t number : variations) {
        const auto v = static_cast<dh::Variation>(number);
        std::vector<dh::TableBlock> positions;
        std::vector<dh::TableBlock> one;
        for (uint32_t seed = 0; seed < seeds; ++seed) {
            LinePositions(v, seed, one);
            Thin(one, perGame, positions);
            RandomPositions(v, seed, 4 * perGame, one);
            Thin(one, perGame, positions);
        }
        dh::HintSearch hints(dh::HintBudget());
        std::vector<double> times;
        uint32_t answered = 0;
        uint32_t decided = 0;
        for (const dh::TableBlock& table : positions) {
            const Timing t = FirstAnswer(hints, table, v);
            times.push_back(t.firstMs);
            if (t.firstMs <= 100) {
                ++answered;
                if (t.decided) ++decided;
            }
        }
        hints.Cancel();
        std::sort(times.begin(), times.end());
        const double n = positions.empty() ? 1 : static_cast<double>(positions.size());
        std::printf("%-18s %9zu %12.1f%% %12.1f%% %9.1f %9.1f\n", kNames[number], positions.size(),
                    100.0 * answered / n, 100.0 * decided / n, Percentile(times, 50),
                    Percentile(times, 90));
        std::fflush(stdout);
    }
    return 0;
}
