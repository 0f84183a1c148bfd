// The game being played: its variation, layout, table, score and clock, and the generator.
//
// One Game lives for the whole run. NewGame deals the current variation afresh; ChooseVariation
// switches the variation and deals. Neither can fail: the deck and the piles are fixed-size data,
// and every deal fits its piles.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "game/presentation.h"
#include "game/table.h"
#include "game/variation.h"

namespace dh {

// The size of one card as drawn, which all positions and hit tests use. A card set sets it.
struct CardSize {
    uint32_t width = 90;
    uint32_t height = 132;
};

struct Game {
    explicit Game(Presentation& shown) : presentation(&shown) {}

    Presentation* presentation;
    Variation variation = Variation::Klondike;
    TableLayout layout;
    TableBlock table;
    GameState state;
    uint32_t seed = 0;
    CardSize card;
};

// Resets score and clock (held until the first press), empties the table and deals the current
// variation from the generator.
void NewGame(Game& game);

// Switches to variation v and deals a new game; choosing the variation being played changes
// nothing.
void ChooseVariation(Game& game, Variation v);

}  // namespace dh
