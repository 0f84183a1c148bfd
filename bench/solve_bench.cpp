// solve_bench [--seeds N] [--budget-ms M] [--variation V]...
//
// The solver over the first N deals (seeds 0..N-1, 200 unless given) of each variation, one deal
// after another on one core: how many it decided within 0.1 s, 1 s and the budget (5 s unless
// given), split into won and proved lost, how many stayed undecided, the median time and the peak
// memory of a solve, and the positions searched per second of processor time over all of them
// (the wall clock on a shared machine says more about the neighbours). Not a Google
// Benchmark: the figures are counts over deals, and no other solver of these nine games runs here
// to stand beside it.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "bench/solver_bench_arguments.h"
#include "game/game.h"
#include "game/solver/solver.h"

namespace {
const char* const kNames[dh::kVariationCount] = {
    "Klondike",   "Spider (4 suits)", "Spider (1 suit)", "Spider (2 suits)", "Black Widow",
    "Spiderette", "Baby Spiderette",  "Double Klondike", "Will o the Wisp"};

struct Row {
    uint32_t wonBy[3] = {0, 0, 0};  // within 0.1 s, 1 s, the budget
    uint32_t lostBy[3] = {0, 0, 0};
    uint32_t undecided = 0;
    std::vector<uint32_t> times;
    uint64_t peakBytes = 0;
    uint64_t positions = 0;
};

// The processor time this process has used, in seconds.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
}  // namespace

int main(int argc, char** argv) {
    uint32_t seeds = 200;
    uint32_t budgetMs = 5000;
    const dh::bench::NumberOption options[] = {{"--seeds", &seeds}, {"--budget-ms", &budgetMs}};
    const std::optional<std::vector<uint32_t>> asked =
        dh::bench::SolverBenchArguments(argc, argv, options);
    if (!asked) {
        std::fputs("usage: solve_bench [--seeds N] [--budget-ms M] [--variation V]...\n", stderr);
        return 2;
    }
    const std::vector<uint32_t>& variations = *asked;
    const uint32_t limits[3] = {100, 1000, budgetMs};
    std::printf("%u deals each, budget %u ms, one thread\n", seeds, budgetMs);
    std::printf("%-18s %23s %23s %9s %9s %9s %11s\n", "", "won <=0.1s/1s/budget",
                "lost <=0.1s/1s/budget", "undecided", "median ms", "peak MiB", "pos/cpu-s");
    dh::NullPresentation shown;
    const auto game = std::make_unique<dh::Game>(shown);
    const auto result = std::make_unique<dh::SolverResult>();
    const std::atomic<bool> cancel{false};
    dh::SolverBudget budget;
    budget.milliseconds = budgetMs;
    for (const uint32_t v : variations) {
        Row row;
        const double processorBefore = ProcessorSeconds();
        for (uint32_t seed = 0; seed < seeds; ++seed) {
            dh::ChooseVariation(*game, static_cast<dh::Variation>(v));
            game->seed = seed;
            dh::NewGame(*game);
            dh::Solve(game->table, static_cast<dh::Variation>(v), budget, cancel, *result);
            row.times.push_back(result->milliseconds);
            row.peakBytes = std::max(row.peakBytes, result->memoryBytes);
            row.positions += result->positions;
            uint32_t* counts = result->verdict == dh::Verdict::Winnable      ? row.wonBy
                               : result->verdict == dh::Verdict::NotWinnable ? row.lostBy
                                                                             : nullptr;
            if (counts == nullptr) {
                ++row.undecided;
                continue;
            }
            for (int l = 0; l < 3; ++l) {
                if (result->milliseconds <= limits[l]) ++counts[l];
            }
        }
        std::sort(row.times.begin(), row.times.end());
        const uint32_t median = row.times.empty() ? 0 : row.times[row.times.size() / 2];
        char won[32];
        char lost[32];
        std::snprintf(won, sizeof won, "%u/%u/%u", row.wonBy[0], row.wonBy[1], row.wonBy[2]);
        std::snprintf(lost, sizeof lost, "%u/%u/%u", row.lostBy[0], row.lostBy[1], row.lostBy[2]);
        const double seconds = std::max(ProcessorSeconds() - processorBefore, 1e-3);
        std::printf("%-18s %23s %23s %9u %9u %9.1f %11.0f\n", kNames[v], won, lost, row.undecided,
                    median, static_cast<double>(row.peakBytes) / (1 << 20),
                    static_cast<double>(row.positions) / seconds);
        std::fflush(stdout);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident of the whole run: %.1f MiB\n",
                static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
}
