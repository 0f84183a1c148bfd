#include "game/game.h"

#include "game/deal.h"
#include "game/time_score.h"
#include "game/undo_redo.h"

namespace dh {

namespace {
// The variation's deal: its rules into the layout, its deck built, the work piles dealt from the
// first (each from its bottom card up, only the top card face up), the rest onto the stock so that
// the last card drawn lies on top.
void DealVariation(Game& game) {
    LayoutApplyRules(game.layout, game.variation);
    const VariationRules& rules = RulesOf(game.variation);
    Deck deck = DeckBuild(rules.deck);
    for (uint32_t i = 0; i < rules.workPileCount; ++i) {
        Pile pile = game.table.Work(i);
        const PileDeal counts = DealOfPile(rules.pattern, i);
        for (uint32_t n = 0; n < counts.faceDown; ++n)
            pile.Append(DrawCard(deck, game.seed));
        for (uint32_t n = 0; n < counts.faceUp; ++n) {
            pile.Append(DrawCard(deck, game.seed).TurnedUp());
        }
    }
    Pile stock = game.table.Stock();
    while (deck.count > 0)
        stock.Append(DrawCard(deck, game.seed));
}
}  // namespace

void NewGame(Game& game) {
    {
        // The clock stops first, under the time tick's lock: a tick must not count into the new
        // game's score or seconds.
        const std::lock_guard clock(game.state.clockMutex);
        game.state.clockState = kClockHeldBit;
        game.state.score = 0;
        game.state.seconds = 0;
        game.state.penaltyCountdown = kPenaltyPeriod;
    }
    ShowScore(game);
    game.table.Clear();
    game.liftZoom.Reset();
    game.state.hoverPile.reset();
    // Nothing is lifted any more; the focus keeps its place for the keys that follow.
    game.focus.carrying = false;
    DealVariation(game);
    ClearUndo(game);
    ClearRedo(game);
    game.statusLine.RemarkShow(false);
    ShowScoreAndTime(game);
    game.presentation->RedrawRequest();
    game.presentation->PointerButtonsForget();
}

void ChooseVariation(Game& game, Variation v) {
    if (v == game.variation) return;
    game.variation = v;
    game.presentation->BackgroundLoad(LookOf(v).background);
    LayoutApplyLook(game.layout, v, game.presentation->ButtonWidth(),
                    game.presentation->ButtonHeight());
    NewGame(game);
}

}  // namespace dh
