/*
 * Answers the search's three questions through the rules of a Game of its own: which moves a
 * position offers, what making one does, and what follows without choice. Moves lifts each
 * candidate into the lifted pile, asks the work and target drop rules for each destination, then
 * puts the cards back. Apply makes one macro move with the table-move functions, and Settle
 * repeats the forced steps until nothing changes; both append the player's clicks to a line when
 * one is given. With pruning on, rarely useful Spider moves are left out and pruned_ records it.
 */
#include "game/solver/solver_board.h"

#include <algorithm>

#include "game/move_rules.h"
#include "game/runs.h"
#include "game/stock.h"
#include "game/table_moves.h"

namespace dh {

namespace {
// Index of the lowest face-up card, or the length when none shows: three face-down cards under two
// face-up ones give 3, and an empty pile gives 0.
uint32_t LowestFaceUp(const Pile& pile) {
    const std::span<const CardCode> cards = pile.Cards();
    for (uint32_t k = 0; k < cards.size(); ++k) {
        if (cards[k].FaceUp()) return k;
    }
    return static_cast<uint32_t>(cards.size());
}

// The cards of the open pile and the stock, read once for a walk along the draw order.
struct DrawOrder {
    std::span<const CardCode> open;
    std::span<const CardCode> stock;

    explicit DrawOrder(const TableBlock& table)
        : open(table.PileAt(kOpenPile).Cards()), stock(table.PileAt(kStock).Cards()) {}
    uint32_t Size() const { return static_cast<uint32_t>(open.size() + stock.size()); }
    // The card at place `index` of the draw order (the open pile bottom to top, then the stock
    // top to bottom).
    CardCode operator[](uint32_t index) const {
        // Stock cards follow the open pile from the stock's top down, the order draws bring them
        // up. Open a,b and stock c,d,e with e on top read a,b,e,d,c, so index i is the card on top
        // once the open pile holds i+1 cards.
        if (index < open.size()) return open[index];
        return stock[stock.size() - 1 - (index - open.size())];
    }
};

// The cards from `from` to the top into the lifted pile, and back: what a press and a refused drop
// do to the table (the lifted pile is no pile of the table changes).
void Lift(TableBlock& table, Position from) {
    // The cards are appended to the lifted pile before the source is cut at from.index, since the
    // cut would take them off first.
    Pile pile = table.PileAt(from.pile);
    table.Lifted().AppendString(pile.Cards().subspan(from.index));
    pile.CutAt(from.index);
}

void PutBack(TableBlock& table, PileId pile) {
    Pile lifted = table.Lifted();
    table.PileAt(pile).AppendString(lifted.Cards());
    lifted.Clear();
}

// No line means nothing to record and counts as done; a full line returns false, and the move that
// recorded fails with it.
bool Record(SolverLine* line, PlayerAction action) {
    return line == nullptr || line->Push(action);
}
}  // namespace

SolverBoard::SolverBoard(Variation v) : game_(shown_) {
    game_.variation = v;
    LayoutApplyRules(game_.layout, v);
}

// Targets are not looked at: the table is clear once the stock, the open pile and every work pile
// are empty.
bool SolverBoard::Clear() const {
    const TableBlock& table = game_.table;
    if (!table.PileAt(kStock).Empty() || !table.PileAt(kOpenPile).Empty()) return false;
    for (uint32_t i = 0; i < kWorkPileCount; ++i) {
        if (!table.PileAt(WorkPile(i)).Empty()) return false;
    }
    return true;
}

// More cards home and fewer cards hidden score higher. Two targets of three cards give +12, one
// removed run gives 2*kRunLength, and a work pile whose lowest face-up card sits at index 4 gives
// -4.
int32_t SolverBoard::Progress() const {
    const TableBlock& table = game_.table;
    int32_t progress = 0;
    for (uint32_t i = 0; i < game_.layout.targetCount; ++i)
        progress += 2 * static_cast<int32_t>(table.PileAt(TargetPile(i)).Length());
    progress += 2 * static_cast<int32_t>(table.removedRuns.count * kRunLength);
    for (uint32_t i = 0; i < game_.layout.workPileCount; ++i)
        progress -= static_cast<int32_t>(LowestFaceUp(table.PileAt(WorkPile(i))));
    return progress;
}

// Expects the card in question in the lifted pile, and gives the first target whose drop rule
// accepts it.
std::optional<uint32_t> SolverBoard::TargetAccepting() const {
    for (uint32_t j = 0; j < game_.layout.targetCount; ++j) {
        if (TargetRuleHolds(game_, j)) return j;
    }
    return std::nullopt;
}

SolverBoard::TargetTops SolverBoard::TopsRead() const {
    TargetTops tops;
    for (uint32_t j = 0; j < game_.layout.targetCount && j < tops.cards.size(); ++j)
        tops.cards[j] = game_.table.PileAt(TargetPile(j)).Top();
    return tops;
}

bool SolverBoard::SafeToTarget(CardCode card, const TargetTops& tops) const {
    const uint32_t rank = card.Rank();
    // Ranks of two and below go home at once.
    if (rank <= 2) return true;
    // How many target piles of a suit have reached at least a rank.
    const uint32_t decks = game_.layout.targetCount / 4;
    const auto reached = [&](uint32_t suit, uint32_t atLeast) {
        uint32_t n = 0;
        for (uint32_t j = 0; j < game_.layout.targetCount && j < tops.cards.size(); ++j) {
            const CardCode top = tops.cards[j];
            if (!top.IsNone() && static_cast<uint32_t>(top.SuitOf()) == suit &&
                top.Rank() >= atLeast)
                ++n;
        }
        return n;
    };
    const uint32_t suit = static_cast<uint32_t>(card.SuitOf());
    // Suits pair by colour as 0 with 3 and 1 with 2, so 3 - suit is the other suit of the same
    // colour.
    const uint32_t sameColourOther = 3 - suit;
    const bool black = suit == 0 || suit == 3;
    const uint32_t opposite1 = black ? 1 : 0;
    const uint32_t opposite2 = black ? 2 : 3;
    // Example with one deck: a 7 of suit 1 needs suits 0 and 3 at 6 or more and suit 2 at 5 or
    // more.
    return reached(opposite1, rank - 1) == decks && reached(opposite2, rank - 1) == decks &&
           reached(sameColourOther, rank - 2) == decks;
}

// Offers every work pile whose drop rule accepts the lifted cards, and offers an empty pile only
// once when piles are interchangeable. An empty pile comes 30 later, and a pile whose top shares
// the suit of the lifted bottom card comes 5 sooner.
void SolverBoard::DropsOnWork(MoveList& out, MacroMove::Kind kind, Position from, int16_t order,
                              bool pilesInterchangeable) {
    const TableBlock& table = game_.table;
    bool emptyOffered = false;
    for (uint32_t j = 0; j < game_.layout.workPileCount; ++j) {
        const PileId pile = WorkPile(j);
        if (kind == MacroMove::Kind::Drag && pile == from.pile) continue;
        const bool empty = table.PileAt(pile).Empty();
        if (empty && pilesInterchangeable && emptyOffered) continue;
        if (!WorkRuleHolds(game_, j)) continue;
        int16_t o = order;
        if (empty) {
            emptyOffered = true;
            o = static_cast<int16_t>(o + 30);
        } else if (table.PileAt(pile).Top().SuitOf() == table.PileAt(kLifted).At(0).SuitOf()) {
            o = static_cast<int16_t>(o - 5);
        }
        out.Push({kind, from, pile, o});
    }
}

void SolverBoard::MovesKlondike(MoveList& out) {
    TableBlock& table = game_.table;
    Pile lifted = table.Lifted();
    // Work-pile cards onto targets and other work piles.
    for (uint32_t i = 0; i < game_.layout.workPileCount; ++i) {
        Pile pile = table.Work(i);
        const uint32_t length = pile.Length();
        const uint32_t lowest = LowestFaceUp(pile);
        // Every face-up card from the lowest up is a candidate; LiftCheckRun rejects starts that
        // do not lift as a run.
        for (uint32_t k = lowest; k < length; ++k) {
            const Position from{WorkPile(i), static_cast<uint8_t>(k)};
            if (!LiftCheckRun(game_, from)) continue;
            Lift(table, from);
            // Only a single top card can go to a target: at order 2 when it bares a face-down
            // card, and at 10 otherwise.
            if (k + 1 == length) {
                if (const std::optional<uint32_t> j = TargetAccepting())
                    out.Push({MacroMove::Kind::Drag, from, TargetPile(*j),
                              static_cast<int16_t>(k == lowest && k > 0 ? 2 : 10)});
            }
            // A pile that holds nothing but these cards gains nothing from an empty pile.
            const bool wholePile = k == 0;
            int16_t order = 40;
            // Moves that bare a face-down card come first, and deeper ones sooner: k = 1 gives 4
            // and k = 3 gives 2. A whole pile gives 25, and any other start 40.
            if (k == lowest) order = wholePile ? 25 : static_cast<int16_t>(5 - k);
            // Starting true keeps a whole pile from being offered any empty pile.
            bool emptyOffered = wholePile;
            for (uint32_t j = 0; j < game_.layout.workPileCount; ++j) {
                if (j == i) continue;
                const bool empty = table.Work(j).Empty();
                if (empty && emptyOffered) continue;
                if (!WorkRuleHolds(game_, j)) continue;
                if (empty) emptyOffered = true;
                out.Push({MacroMove::Kind::Drag, from, WorkPile(j),
                          static_cast<int16_t>(order + (empty ? 3 : 0))});
            }
            PutBack(table, WorkPile(i));
        }
    }
    // Cards of the stock and open pile, each card once.
    const DrawOrder order(table);
    // Indexed by card value, so with duplicate values only the one earliest in draw order is
    // offered.
    std::array<bool, 64> seen{};
    for (uint32_t index = 0; index < order.Size(); ++index) {
        const CardCode card = order[index];
        if (seen[card.Value()]) continue;
        seen[card.Value()] = true;
        lifted.Append(card.TurnedUp());
        // Here from.index is a place in the draw order, which Apply's FromStock reads; it is not a
        // place in the open pile.
        const Position from{kOpenPile, static_cast<uint8_t>(index)};
        if (const std::optional<uint32_t> j = TargetAccepting())
            out.Push({MacroMove::Kind::FromStock, from, TargetPile(*j), 12});
        DropsOnWork(out, MacroMove::Kind::FromStock, from, 20, true);
        lifted.Clear();
    }
    // Target tops back onto work piles.
    for (uint32_t t = 0; t < game_.layout.targetCount; ++t) {
        const Pile target = table.Target(t);
        if (target.Empty()) continue;
        lifted.Append(target.Top().TurnedUp());
        const Position from{TargetPile(t), static_cast<uint8_t>(target.Length() - 1)};
        DropsOnWork(out, MacroMove::Kind::Drag, from, 60, true);
        lifted.Clear();
    }
}

// True when `card` may lie on `below` as part of a run: below is face-up and one rank higher, and
// of the same suit unless runs of any suit are removed.
bool SolverBoard::Natural(CardCode below, CardCode card) const {
    return below.FaceUp() && below.Rank() == card.Rank() + 1 &&
           (below.SuitOf() == card.SuitOf() ||
            game_.layout.afterMoveCheck == AfterMoveCheck::RemoveRunsAnySuit);
}

// True when some other pile holds a face-up card that would lie naturally on `card` and does not
// already lie on its own natural card (or is its pile's bottom card).
bool SolverBoard::WantedElsewhere(CardCode card, uint32_t except1, uint32_t except2) const {
    for (uint32_t p = 0; p < game_.layout.workPileCount; ++p) {
        if (p == except1 || p == except2) continue;
        const std::span<const CardCode> cards = game_.table.PileAt(WorkPile(p)).Cards();
        for (uint32_t k = 0; k < cards.size(); ++k) {
            if (!cards[k].FaceUp() || !Natural(card, cards[k])) continue;
            if (k == 0 || !Natural(cards[k - 1], cards[k])) return true;
        }
    }
    return false;
}

void SolverBoard::MovesSpider(MoveList& out) {
    TableBlock& table = game_.table;
    const bool stockEmpty = table.Stock().Empty();
    for (uint32_t i = 0; i < game_.layout.workPileCount; ++i) {
        Pile pile = table.Work(i);
        const std::span<const CardCode> cards = pile.Cards();
        const auto length = static_cast<uint32_t>(cards.size());
        const uint32_t lowest = LowestFaceUp(pile);
        for (uint32_t k = lowest; k < length; ++k) {
            const Position from{WorkPile(i), static_cast<uint8_t>(k)};
            const CardCode card = cards[k];
            // Cards that already lie on their own next card only leave it for nothing better.
            const bool natural = k > lowest && Natural(cards[k - 1], card);
            // With pruning on, a card resting on its natural next card is never moved off it.
            if (natural && pruning_) {
                pruned_ = true;
                continue;
            }
            if (!LiftCheckRun(game_, from)) continue;
            // On a card one higher of another suit: a move elsewhere only pays when the card it
            // leaves is wanted by a card of its suit.
            const bool lateral = k > lowest && cards[k - 1].FaceUp() &&
                                 cards[k - 1].Rank() == card.Rank() + 1 && !natural;
            int16_t order = 20;
            if (k == lowest && k > 0) {
                // Baring a face-down card comes first, and deeper starts sooner: k = 2 gives -2,
                // below every other order.
                order = static_cast<int16_t>(0 - static_cast<int16_t>(k));
            } else if (k == 0) {
                // The whole pile: only worth it onto a card (the pile becomes empty).
                order = 15;
            } else if (natural) {
                order = 45;
            }
            // Only the card's own pile i is excluded when looking for a card that wants the one
            // left behind.
            const bool leftWanted = lateral && WantedElsewhere(cards[k - 1], i, kWorkPileCount);
            Lift(table, from);
            const bool interchangeable = stockEmpty;
            bool emptyOffered = false;
            for (uint32_t j = 0; j < game_.layout.workPileCount; ++j) {
                if (j == i) continue;
                const bool empty = table.Work(j).Empty();
                // Once the stock is empty, moving a whole pile onto an empty pile gives a position
                // whose key is unchanged.
                if (empty && (k == 0 && stockEmpty)) continue;
                if (empty && interchangeable && emptyOffered) continue;
                if (!WorkRuleHolds(game_, j)) continue;
                const bool inSuit = !empty && Natural(table.Work(j).Top(), card);
                // Pruning drops moves onto an empty pile of a whole pile or of a lateral card. It
                // also drops lateral moves that neither build in suit nor free a wanted card.
                if (pruning_ &&
                    ((empty && (k == 0 || lateral)) || (lateral && !inSuit && !leftWanted))) {
                    pruned_ = true;
                    continue;
                }
                int16_t o = order;
                if (empty) {
                    emptyOffered = true;
                    o = static_cast<int16_t>(o + 35);
                } else if (inSuit) {
                    o = static_cast<int16_t>(o - 8);
                }
                out.Push({MacroMove::Kind::Drag, from, WorkPile(j), o});
            }
            PutBack(table, WorkPile(i));
        }
    }
    if (!stockEmpty && AllPilesFilled(game_)) out.Push({MacroMove::Kind::DealRow, {}, kStock, 50});
}

// Generates the position's moves and sorts them by ascending order. The sort is stable, so equal
// orders keep their generation order.
void SolverBoard::Moves(MoveList& out) {
    out.count = 0;
    out.overflowed = false;
    if (KlondikeFamily()) {
        MovesKlondike(out);
    } else {
        MovesSpider(out);
    }
    // Insertion sort: stable, in place (no buffer), and the lists are short and nearly sorted.
    for (uint32_t i = 1; i < out.count; ++i) {
        const MacroMove move = out.moves[i];
        uint32_t j = i;
        for (; j > 0 && out.moves[j - 1].order > move.order; --j)
            out.moves[j] = out.moves[j - 1];
        out.moves[j] = move;
    }
}

// One stock click: the stock's top card goes onto the open pile, or, when the stock is empty, the
// open pile is turned back into the stock. It is recorded as a StockClick.
bool SolverBoard::DrawOne(SolverLine* line) {
    TableBlock& table = game_.table;
    const uint32_t stockLength = table.Stock().Length();
    bool done = false;
    if (stockLength > 0) {
        done = CardsMove(table, Position{kStock, static_cast<uint8_t>(stockLength - 1)}, 1,
                         Position{kOpenPile, static_cast<uint8_t>(table.Open().Length())});
    } else {
        done = PileTurnOver(table, kOpenPile, kStock);
    }
    return done && Record(line, {PlayerAction::Kind::StockClick, {}, kStock});
}

// Moves every card from from.index up to the top of its pile onto the top of `to`, recorded as a
// Drag.
bool SolverBoard::Drag(Position from, PileId to, SolverLine* line) {
    TableBlock& table = game_.table;
    const uint32_t length = table.PileAt(from.pile).Length();
    if (from.index >= length) return false;
    const uint32_t count = length - from.index;
    const Position dest{to, static_cast<uint8_t>(table.PileAt(to).Length())};
    if (!CardsMove(table, from, count, dest)) return false;
    // A card lifted off the open pile or a target shows its face, as the press turns it up.
    if (from.Kind() != PileKind::Work &&
        !table.PileAt(to).Set(dest.index, table.PileAt(to).At(dest.index).TurnedUp()))
        return false;
    return Record(line, {PlayerAction::Kind::Drag, from, to});
}

bool SolverBoard::Apply(const MacroMove& move, SolverLine* line) {
    TableBlock& table = game_.table;
    switch (move.kind) {
        case MacroMove::Kind::Drag:
            return Drag(move.from, move.to, line);
        case MacroMove::Kind::FromStock: {
            // Clicks until the card lies on top of the open pile, through a turn-back if it was
            // drawn already.
            const uint32_t index = move.from.index;
            const uint32_t total = table.Stock().Length() + table.Open().Length();
            if (index >= total) return false;
            const uint32_t drawn = table.Open().Length();
            // Example: the open pile holds 3 cards and the stock 4. Index 1 lies under the open
            // top, so four draws empty the stock, one click turns the pile back, and two draws
            // bring the card up. Index 5 needs 3 draws; index 2 is already on top.
            if (index + 1 < drawn) {
                while (!table.Stock().Empty()) {
                    if (!DrawOne(line)) return false;
                }
                if (!DrawOne(line)) return false;
            }
            while (table.Open().Length() < index + 1) {
                if (!DrawOne(line)) return false;
            }
            const uint32_t top = table.Open().Length() - 1;
            return Drag(Position{kOpenPile, static_cast<uint8_t>(top)}, move.to, line);
        }
        case MacroMove::Kind::DealRow: {
            const uint32_t n = std::min(game_.layout.workPileCount, table.Stock().Length());
            return RowDeal(table, n) && Record(line, {PlayerAction::Kind::StockClick, {}, kStock});
        }
    }
    return false;
}

// One round of forced steps, in order: completed runs off, face-down work tops turned, then in the
// Klondike family safe work tops and one safe stock card to the targets. Each step made raises
// `changed`.
bool SolverBoard::SettleStep(SolverLine* line, bool& changed) {
    TableBlock& table = game_.table;
    if (game_.layout.afterMoveCheck != AfterMoveCheck::None) {
        const bool sameSuit = game_.layout.afterMoveCheck == AfterMoveCheck::RemoveRunsSameSuit;
        while (const std::optional<Position> king = CompleteRunFind(table, sameSuit)) {
            // A full removed-run record stops the removal and leaves the run on the table rather
            // than failing.
            if (table.removedRuns.count >= kRemovedRunCapacity) break;
            if (!RunTakeOff(table, *king)) return false;
            changed = true;
        }
    }
    for (uint32_t i = 0; i < game_.layout.workPileCount; ++i) {
        const Pile pile = table.Work(i);
        if (pile.Empty() || pile.Top().FaceUp()) continue;
        const Position top{WorkPile(i), static_cast<uint8_t>(pile.Length() - 1)};
        if (!CardFlip(table, top) || !Record(line, {PlayerAction::Kind::Turn, top, top.pile}))
            return false;
        changed = true;
    }
    if (!KlondikeFamily()) return true;
    Pile lifted = table.Lifted();
    TargetTops tops = TopsRead();
    for (uint32_t i = 0; i < game_.layout.workPileCount; ++i) {
        const Pile pile = table.Work(i);
        if (pile.Empty() || !SafeToTarget(pile.Top(), tops)) continue;
        // The card sits in the lifted pile only while the target rule is asked, and is cleared
        // before the real Drag.
        lifted.Append(pile.Top());
        const std::optional<uint32_t> j = TargetAccepting();
        lifted.Clear();
        if (!j) continue;
        if (!Drag(Position{WorkPile(i), static_cast<uint8_t>(pile.Length() - 1)}, TargetPile(*j),
                  line))
            return false;
        changed = true;
        // Tops are read again so the next pile's safety check sees the card just sent.
        tops = TopsRead();
    }
    const DrawOrder order(table);
    for (uint32_t index = 0; index < order.Size(); ++index) {
        const CardCode card = order[index];
        if (!SafeToTarget(card, tops)) continue;
        lifted.Append(card.TurnedUp());
        const std::optional<uint32_t> j = TargetAccepting();
        lifted.Clear();
        if (!j) continue;
        const MacroMove move{MacroMove::Kind::FromStock,
                             Position{kOpenPile, static_cast<uint8_t>(index)}, TargetPile(*j), 0};
        if (!Apply(move, line)) return false;
        changed = true;
        // The draw order has changed; the next round looks again.
        break;
    }
    return true;
}

// Repeats rounds until one changes nothing. A failed step fails the whole settle and leaves the
// table part-way through.
bool SolverBoard::Settle(SolverLine* line) {
    bool changed = true;
    while (changed) {
        changed = false;
        if (!SettleStep(line, changed)) return false;
    }
    return true;
}

}  // namespace dh
