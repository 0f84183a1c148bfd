// Deckhaven's entry point. Until the window and the main loop exist, the program deals a game of
// Klondike seeded from the clock and prints the table.
#include <cstdio>

#include "game/game.h"
#include "game/random.h"
#include "game/table_text.h"

int main() {
    dh::NullPresentation shown;
    dh::Game game(shown);
    game.seed = dh::SeedFromClock();
    dh::NewGame(game);
    std::fputs(dh::TableText(game).c_str(), stdout);
    return 0;
}
