// Small helpers for the rules tests: tables written as card names, the points of piles and cards
// in table-window coordinates, and the press/release pair as the main loop sends it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/move_rules.h"
#include "game/table_geometry.h"
#include "game/table_text.h"
#include "playout.h"
#include "recording_presentation.h"

namespace dh::test {

// "+KS" is the King of spades face up, "-10H" the ten of hearts face down.
inline CardCode CardNamed(const std::string& name) {
    const bool faceUp = name.at(0) == '+';
    const std::string rankText = name.substr(1, name.size() - 2);
    const char suitChar = name.back();
    static const std::map<std::string, uint8_t> ranks{
        {"A", 1}, {"2", 2}, {"3", 3},   {"4", 4},  {"5", 5},  {"6", 6}, {"7", 7},
        {"8", 8}, {"9", 9}, {"10", 10}, {"J", 11}, {"Q", 12}, {"K", 13}};
    static const std::map<char, Suit> suits{
        {'C', Suit::Clubs}, {'D', Suit::Diamonds}, {'H', Suit::Hearts}, {'S', Suit::Spades}};
    return CardCode::FromRankSuit(ranks.at(rankText), suits.at(suitChar), faceUp);
}

inline std::vector<CardCode> CardsNamed(const std::string& names) {
    std::vector<CardCode> cards;
    std::istringstream in(names);
    std::string name;
    while (in >> name)
        cards.push_back(CardNamed(name));
    return cards;
}

// The face-up cards of `suit` ("C", "D", "H", "S") from the Ace up to `topRank`, in the names
// above: a target pile built that far.
inline std::string AscendingNames(const char* suit, int topRank) {
    static const char* const kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K"};
    std::string cards;
    for (int r = 0; r < topRank; ++r)
        cards += std::string(" +") + kRanks[r] + suit;
    return cards;
}

inline void PileSet(Game& game, PileId pile, const std::string& names) {
    Pile p = game.table.PileAt(pile);
    p.Clear();
    ASSERT_TRUE(p.AppendString(CardsNamed(names)));
}

inline std::string PileNames(const Game& game, PileId pile) {
    return PileText(game.table.PileAt(pile));
}

// A game of `v` with empty piles, the clock held, score 0 and fresh histories, for tables built
// by hand.
inline void EmptyTable(Game& game, Variation v) {
    ChooseVariation(game, v);
    NewGame(game);
    game.table.Clear();
}

}  // namespace dh::test
