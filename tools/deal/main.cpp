// deckhaven-deal --variation N --seed S
//
// Deals variation N (0..8) from generator state S through the game's own NewGame and prints the
// table as text: for bug reports ("this deal misbehaves") and for pinning deals in tests.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "game/game.h"
#include "game/table_text.h"
#include "tools/number_argument.h"

namespace {
using dh::tools::NumberArgument;

int Usage() {
    std::fputs("usage: deckhaven-deal --variation N --seed S   (N 0..8, S 0..4294967295)\n",
               stderr);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::optional<unsigned long> variation;
    std::optional<unsigned long> seed;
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
        } else {
            return Usage();
        }
    }
    if (!variation || !seed) return Usage();

    dh::NullPresentation shown;
    dh::Game game(shown);
    dh::ChooseVariation(game, static_cast<dh::Variation>(*variation));
    game.seed = static_cast<uint32_t>(*seed);
    dh::NewGame(game);
    std::fputs(dh::TableText(game).c_str(), stdout);
    return 0;
}
