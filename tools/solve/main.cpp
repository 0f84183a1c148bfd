// deckhaven-solve --variation V --seed N [--budget-ms M] [--script]
//
// Deals variation V (0..8) from generator state N as deckhaven-deal does, solves the deal with
// every card known, and prints the verdict, the time, the positions searched and the peak memory.
// With --script it prints instead a headless driver script that plays the winning line in the
// real game, its figures as comment lines on top: the line is played here first through the
// game's own pointer entry points, and the script repeats the points that worked.
//
// The driver's game starts with a Klondike deal from its seed; another variation is then chosen,
// and its deal draws from the generator where the Klondike deal left it. So for another variation
// the script starts the generator 52 steps earlier, where those steps end at N.
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "game/game.h"
#include "game/random.h"
#include "game/solver/line_play.h"
#include "game/solver/solver.h"
#include "tools/number_argument.h"

namespace {
using dh::tools::NumberArgument;

int Usage() {
    std::fputs(
        "usage: deckhaven-solve --variation V --seed N [--budget-ms M] [--script]\n"
        "       (V 0..8, N 0..4294967295, M milliseconds, 10000 unless given)\n",
        stderr);
    return 2;
}

// The multiplier's inverse modulo 2^32 (Newton's iteration doubles the correct low bits).
constexpr uint32_t InverseMultiplier() {
    uint32_t x = dh::kRandomMultiplier;
    for (int i = 0; i < 5; ++i)
        x *= 2u - dh::kRandomMultiplier * x;
    return x;
}
static_assert(InverseMultiplier() * dh::kRandomMultiplier == 1u);

// The generator state `steps` draws before `seed`.
uint32_t SeedBefore(uint32_t seed, uint32_t steps) {
    for (uint32_t i = 0; i < steps; ++i)
        seed = (seed - dh::kRandomIncrement) * InverseMultiplier();
    return seed;
}

const char* VerdictName(dh::Verdict verdict) {
    switch (verdict) {
        case dh::Verdict::Winnable:
            return "winnable";
        case dh::Verdict::NotWinnable:
            return "not winnable";
        case dh::Verdict::Undecided:
            return "undecided";
    }
    return "?";
}

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Deal(dh::Game& game, dh::Variation variation, uint32_t seed) {
    dh::ChooseVariation(game, variation);
    game.seed = seed;
    dh::NewGame(game);
}

// Counts the victory box, so that the replay knows the line won.
class VictoryCount : public dh::NullPresentation {
  public:
    void VictoryShow() override { ++victories; }
    uint32_t victories = 0;
};

// The script of the line, played first on a game of our own. False when the line failed there.
bool ScriptPrint(dh::Variation variation, uint32_t seed, const dh::SolverLine& line) {
    VictoryCount shown;
    const auto game = std::make_unique<dh::Game>(shown);
    Deal(*game, variation, seed);
    // The installed game turns face-down cards by itself; the turns in the line then need no
    // click, and the replay leaves them out.
    game->state.autoTurn = true;
    // The table window starts below the 20 rows of the title bar.
    constexpr int32_t kScreenY = 20;
    if (variation == dh::Variation::Klondike) {
        std::printf("seed %u\nkey Enter\n", seed);
    } else {
        std::printf("seed %u\nkey Enter\nvariation %u\n", SeedBefore(seed, 52),
                    static_cast<unsigned>(variation));
    }
    for (uint32_t i = 0; i < line.count; ++i) {
        dh::PlayedAction played;
        if (!dh::ActionPlay(*game, line.actions[i], played)) {
            std::fprintf(stderr, "deckhaven-solve: move %u of the line failed in the game\n",
                         i + 1);
            return false;
        }
        if (!played.pressed) continue;
        if (played.dragged) {
            std::printf("drag %d %d %d %d\n", played.x, played.y + kScreenY, played.toX,
                        played.toY + kScreenY);
        } else {
            std::printf("click %d %d\n", played.x, played.y + kScreenY);
        }
    }
    if (shown.victories != 1) {
        std::fputs("deckhaven-solve: the line did not win the game\n", stderr);
        return false;
    }
    std::puts("state screen");
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::optional<unsigned long> variation;
    std::optional<unsigned long> seed;
    unsigned long budgetMs = 10000;
    bool script = false;
    for (int i = 1; i < argc; ++i) {
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(argv[i], "--variation") == 0) {
            variation = NumberArgument(value, dh::kVariationCount - 1);
            if (!variation) return Usage();
            ++i;
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            seed = NumberArgument(value, 0xFFFFFFFFul);
            if (!seed) return Usage();
            ++i;
        } else if (std::strcmp(argv[i], "--budget-ms") == 0) {
            const std::optional<unsigned long> ms = NumberArgument(value, 3600000ul);
            if (!ms) return Usage();
            budgetMs = *ms;
            ++i;
        } else if (std::strcmp(argv[i], "--script") == 0) {
            script = true;
        } else {
            return Usage();
        }
    }
    if (!variation || !seed) return Usage();
    const auto v = static_cast<dh::Variation>(*variation);
    const auto n = static_cast<uint32_t>(*seed);

    dh::NullPresentation shown;
    const auto game = std::make_unique<dh::Game>(shown);
    Deal(*game, v, n);
    const auto result = std::make_unique<dh::SolverResult>();
    const std::atomic<bool> cancel{false};
    dh::SolverBudget budget;
    budget.milliseconds = static_cast<uint32_t>(budgetMs);
    dh::Solve(game->table, v, budget, cancel, *result);

    const char* prefix = script ? "# " : "";
    std::printf("%sverdict: %s\n", prefix, VerdictName(result->verdict));
    std::printf("%stime: %u ms\n", prefix, result->milliseconds);
    std::printf("%spositions: %llu\n", prefix, static_cast<unsigned long long>(result->positions));
    std::printf("%smemory: %llu KiB searched, %ld KiB peak resident\n", prefix,
                static_cast<unsigned long long>(result->memoryBytes >> 10), PeakResidentKiB());
    if (result->verdict == dh::Verdict::Winnable)
        std::printf("%smoves: %u\n", prefix, result->line.count);
    if (!script) return 0;
    if (result->verdict != dh::Verdict::Winnable) return 1;
    return ScriptPrint(v, n, result->line) ? 0 : 1;
}
