// Building a deck and dealing it.
//
// A deck is an array of cards from which DrawCard takes one at random: the card at a random index
// is the result and the last card moves into its place. Because the draws index into the array,
// the array order of each deck is part of what a seed deals, and the four deck builds keep it.
#pragma once

#include <array>
#include <cstdint>

#include "game/card.h"
#include "game/variation.h"

namespace dh {

struct Deck {
    std::array<CardCode, 104> cards{};
    uint32_t count = 0;  // cards still in the deck, at positions 0..count-1
};

// All cards enter without FaceUp, in the order the deal draws from.
Deck DeckBuild(DeckKind kind);
// One card taken at random out of the deck; no card when the deck is empty.
CardCode DrawCard(Deck& deck, uint32_t& seed);

// Face-down and face-up counts of work pile i (from 0) under a deal pattern.
struct PileDeal {
    uint32_t faceDown;
    uint32_t faceUp;
};
constexpr PileDeal DealOfPile(DealPattern pattern, uint32_t i) {
    switch (pattern) {
        case DealPattern::Staircase:
            return {i, 1};
        case DealPattern::ThreeEach:
            return {2, 1};
        case DealPattern::Spider:
            return {i < 4 ? 5u : 4u, 1};
    }
    return {0, 0};
}

}  // namespace dh
