/*
 * Builds each deck kind in the fixed array order that a seeded deal depends on, then draws by
 * taking a random slot and moving the last card into it, so the remaining cards always fill
 * positions 0..count-1.
 */
#include "game/deal.h"

#include "game/random.h"

namespace dh {

namespace {
void AppendSuitRun(Deck& deck, Suit suit) {
    // Ranks run from king down to ace; the loop stops when rank reaches 0, so each run adds 13
    // cards.
    for (uint8_t rank = kRankKing; rank >= kRankAce; --rank) {
        deck.cards[deck.count++] = CardCode::FromRankSuit(rank, suit);
    }
}
}  // namespace

Deck DeckBuild(DeckKind kind) {
    Deck deck;
    switch (kind) {
        case DeckKind::OneDeck:
            for (uint8_t value = 52; value >= 1; --value)
                deck.cards[deck.count++] = {value};
            break;
        case DeckKind::TwoDecks:
            for (uint8_t value = 52; value >= 1; --value) {
                deck.cards[deck.count++] = {value};
                deck.cards[deck.count++] = {value};
            }
            break;
        case DeckKind::SpiderOneSuit:
            for (int copy = 0; copy < 8; ++copy)
                AppendSuitRun(deck, Suit::Spades);
            break;
        case DeckKind::SpiderTwoSuits:
            for (int copy = 0; copy < 4; ++copy)
                AppendSuitRun(deck, Suit::Spades);
            for (int copy = 0; copy < 4; ++copy)
                AppendSuitRun(deck, Suit::Hearts);
            break;
    }
    return deck;
}

CardCode DrawCard(Deck& deck, uint32_t& seed) {
    if (deck.count == 0) return {};
    const uint32_t r = RandomBelow(seed, deck.count);
    const CardCode card = deck.cards[r];
    // With 5 cards and r = 1, the card at slot 4 fills slot 1 and count drops to 4.
    deck.cards[r] = deck.cards[deck.count - 1];
    --deck.count;
    return card;
}

}  // namespace dh
