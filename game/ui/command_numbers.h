// The numbers of the commands that menu entries and game buttons issue.
//
//    1 next card set             10 about box                 19 new game: Spider (4 suits)
//    2 previous card set         11 a random card set         20 new game: Spider (2 suits)
//    3 (reserved, nothing)       12 highscores of the game    21 new game: Spider (1 suit)
//    4 quit                      13 automatic turn on/off     22 new game: Black Widow
//    5 new game                  14 rounded borders on/off    23 new game: Spiderette
//    6 automatic end             15 help: the rules           24 new game: Baby Spiderette
//    7 undo                      16 German                    25 new game: Double Klondike
//    8 redo                      17 English                   26 new game: Will o the Wisp
//    9 zooming on/off            18 new game: Klondike        27 hint: the next move
//
//   28 winnable deals only on/off                              29 the same deal again
//   30 choose a deal number      31 statistics of the game
//
// 0 and any number outside 1..31 do nothing. The numbers are plain data: the menu tree carries
// them, the menu returns the one chosen, and the command table (commands.h) runs it, so the menus
// need not know what a command does.
#pragma once

#include <array>
#include <cstdint>

#include "game/variation.h"

namespace dh {

inline constexpr uint32_t kCommandCount = 31;

enum Command : uint32_t {
    kCommandNone = 0,
    kCommandCardSetNext = 1,
    kCommandCardSetPrevious = 2,
    kCommandReserved = 3,
    kCommandQuit = 4,
    kCommandNewGame = 5,
    kCommandAutomaticEnd = 6,
    kCommandUndo = 7,
    kCommandRedo = 8,
    kCommandZoomToggle = 9,
    kCommandAbout = 10,
    kCommandCardSetRandom = 11,
    kCommandHighscores = 12,
    kCommandAutoTurnToggle = 13,
    kCommandRoundedBordersToggle = 14,
    kCommandHelp = 15,
    kCommandGerman = 16,
    kCommandEnglish = 17,
    kCommandVariationFirst = 18,  // 18..26, in the order of kCommandVariations
    kCommandVariationLast = 26,
    kCommandHint = 27,
    kCommandWinnableDealsToggle = 28,
    kCommandRestart = 29,
    kCommandDealChoose = 30,
    kCommandStatistics = 31,
};

// The variations of commands 18..26, in order.
inline constexpr std::array<Variation, kVariationCount> kCommandVariations{
    Variation::Klondike,       Variation::Spider4,        Variation::Spider2,
    Variation::Spider1,        Variation::BlackWidow,     Variation::Spiderette,
    Variation::BabySpiderette, Variation::DoubleKlondike, Variation::WillOTheWisp,
};
static_assert(kCommandVariationFirst + kCommandVariations.size() - 1 == kCommandVariationLast);

// The command that starts a new game of `variation` (kCommandNone for a number that is none).
constexpr uint32_t VariationCommand(uint8_t variation) {
    for (size_t i = 0; i < kCommandVariations.size(); ++i) {
        if (static_cast<uint8_t>(kCommandVariations[i]) == variation)
            return kCommandVariationFirst + static_cast<uint32_t>(i);
    }
    return kCommandNone;
}

}  // namespace dh
