/*
 * Keeps a keyboard focus on the table and turns key steps into the same presses and drops the
 * pointer makes. Each public function first normalizes the stored focus through FocusValid. It
 * then builds the row holding the focused pile: the top row (stock, open pile, targets) or the
 * work row. Left and Right step along that row, while Up and Down cross rows by the nearest left
 * edge. Enter and T go through PressOnCard and DropLiftedOn, then write the focus back and
 * validate it again. While `carrying` is set, HoverFollow copies the focused pile into the hover
 * fields of `game.state`, so the drop frame follows the keys.
 */
#include "game/table_focus.h"

#include <array>
#include <cstdlib>

#include "game/finish.h"
#include "game/game.h"
#include "game/move_rules.h"
#include "game/table_geometry.h"

namespace dh {

namespace {

// Carried cards stand this far right of the focused pile and below its top card, so that the
// pile they would land on still shows.
constexpr int32_t kCarryShiftX = 16;
constexpr int32_t kCarryShiftY = 24;

// The piles of one row, left to right.
struct FocusRow {
    // Room for the stock, the open pile and every target. The work row uses the same array, and
    // Add ignores a pile once the array is full.
    std::array<PileId, kTargetPileCount + 2> piles{};
    uint32_t count = 0;

    void Add(PileId pile) {
        if (count < piles.size()) piles[count++] = pile;
    }
    // No index means the pile is not in the row as the layout stands now, which FocusValid treats
    // as out of play.
    std::optional<uint32_t> IndexOf(PileId pile) const {
        for (uint32_t i = 0; i < count; ++i) {
            if (piles[i] == pile) return i;
        }
        return std::nullopt;
    }
};

// Every kind but Work counts as the top row, so the stock, open and target piles share one y.
bool InTopRow(PileId pile) {
    return PileKindOf(pile) != PileKind::Work;
}

// With DrawOrRedeal and four targets, the row is stock, open, target 0..3: six entries. The loop
// is bounded by both the layout and kTargetPileCount.
FocusRow TopRow(const Game& game) {
    FocusRow row;
    row.Add(kStock);
    // Only the Klondike family turns cards onto an open pile.
    if (game.layout.stockAction == StockAction::DrawOrRedeal) row.Add(kOpenPile);
    for (uint32_t i = 0; i < game.layout.targetCount && i < kTargetPileCount; ++i)
        row.Add(TargetPile(i));
    return row;
}

FocusRow WorkRow(const Game& game) {
    FocusRow row;
    for (uint32_t i = 0; i < game.layout.workPileCount && i < kWorkPileCount; ++i)
        row.Add(WorkPile(i));
    return row;
}

FocusRow RowOf(const Game& game, PileId pile) {
    return InTopRow(pile) ? TopRow(game) : WorkRow(game);
}

// Lifted cards have no place of their own on the table and yield 0.
int32_t PileLeft(const Game& game, PileId pile) {
    switch (PileKindOf(pile)) {
        case PileKind::Stock:
            return StockLeft(game);
        case PileKind::Open:
            return OpenLeft(game);
        case PileKind::Target:
            return TargetLeft(game, pile - kTargetFirst);
        case PileKind::Work:
            return WorkLeft(game, pile - kWorkFirst);
        case PileKind::Lifted:
            break;
    }
    return 0;
}

// The pile of `row` whose left edge lies nearest to `left` (the leftmost of two as near).
PileId NearestIn(const Game& game, const FocusRow& row, int32_t left) {
    // Reads piles[0] without a check. TopRow always holds the stock, and the only WorkRow passed
    // here has been checked for count != 0. The strict < keeps the first of a tie: with edges at
    // 100 and 120 and left 110, the pile at 100 wins.
    PileId best = row.piles[0];
    int32_t bestDistance = std::abs(PileLeft(game, best) - left);
    for (uint32_t i = 1; i < row.count; ++i) {
        const int32_t distance = std::abs(PileLeft(game, row.piles[i]) - left);
        if (distance < bestDistance) {
            best = row.piles[i];
            bestDistance = distance;
        }
    }
    return best;
}

// The first face-up card of a work pile, or its top card when none lies face up (0 when empty).
uint32_t FirstPressable(const Pile& pile) {
    const uint32_t length = pile.Length();
    for (uint32_t k = 0; k < length; ++k) {
        if (pile.At(k).FaceUp()) return k;
    }
    return length == 0 ? 0 : length - 1;
}

// 0 stands both for an empty pile and a one-card pile.
uint32_t TopIndex(const Pile& pile) {
    return pile.Length() == 0 ? 0 : pile.Length() - 1;
}

// Enters `pile` at its top card.
void FocusOnto(const Game& game, TableFocus& focus, PileId pile) {
    focus.pile = pile;
    focus.card = 0;
    if (PileKindOf(pile) == PileKind::Work)
        focus.card = static_cast<uint8_t>(TopIndex(game.table.PileAt(pile)));
}

// While cards are carried, the focused pile is the one the drop frame marks.
void HoverFollow(Game& game) {
    // Without carrying, the hover fields stay as the pointer last set them.
    if (!game.focus.carrying) return;
    const PileId pile = game.focus.pile;
    game.state.hoverPile = pile;
    game.state.hoverX = static_cast<uint32_t>(PileLeft(game, pile));
    // The y is the row's top, not the top card's, since only the pile matters to the drop frame.
    game.state.hoverY = static_cast<uint32_t>(InTopRow(pile) ? kTopRowY : kWorkTopY);
}

}  // namespace

// Works on a copy and never writes `game`. A work pile beyond workPileCount falls back to the
// stock. On a four-card pile whose first face-up card is 2, card 5 (above the top) or card 1 (face
// down) snaps to 2, not to the top.
TableFocus FocusValid(const Game& game) {
    TableFocus focus = game.focus;
    const FocusRow row = RowOf(game, focus.pile);
    if (!row.IndexOf(focus.pile)) {
        // A pile out of play: the stock is in every variation.
        focus.pile = kStock;
        focus.card = 0;
        return focus;
    }
    if (PileKindOf(focus.pile) != PileKind::Work) {
        focus.card = 0;
        return focus;
    }
    const Pile pile = game.table.PileAt(focus.pile);
    const uint32_t first = FirstPressable(pile);
    if (focus.card < first || focus.card > TopIndex(pile)) focus.card = static_cast<uint8_t>(first);
    return focus;
}

void FocusMove(Game& game, FocusStep step) {
    TableFocus focus = FocusValid(game);
    const FocusRow row = RowOf(game, focus.pile);
    // FocusValid leaves the pile in its row (the stock at worst), so the fallback 0 is not
    // reached.
    const uint32_t at = row.IndexOf(focus.pile).value_or(0);
    const bool work = PileKindOf(focus.pile) == PileKind::Work;
    const Pile pile = game.table.PileAt(focus.pile);
    switch (step) {
        case FocusStep::Left:
            // Both ends stop; the row does not wrap.
            if (at > 0) FocusOnto(game, focus, row.piles[at - 1]);
            break;
        case FocusStep::Right:
            if (at + 1 < row.count) FocusOnto(game, focus, row.piles[at + 1]);
            break;
        case FocusStep::RowFirst:
            FocusOnto(game, focus, row.piles[0]);
            break;
        case FocusStep::RowLast:
            // The row holds the focused pile, so count is at least 1.
            FocusOnto(game, focus, row.piles[row.count - 1]);
            break;
        case FocusStep::Up:
            if (!work) break;
            // While carrying, Up never walks cards. Carried cards, the first pressable card and a
            // pile without a face-up card all leave for the top-row pile nearest by left edge.
            if (!focus.carrying && focus.card > FirstPressable(pile)) {
                --focus.card;
            } else {
                FocusOnto(game, focus, NearestIn(game, TopRow(game), PileLeft(game, focus.pile)));
            }
            break;
        case FocusStep::Down:
            // From the top row, Down enters the nearest work pile at its top card. A layout
            // without work piles keeps the focus where it is.
            if (!work) {
                const FocusRow below = WorkRow(game);
                if (below.count != 0)
                    FocusOnto(game, focus, NearestIn(game, below, PileLeft(game, focus.pile)));
            } else if (!focus.carrying && focus.card < TopIndex(pile)) {
                ++focus.card;
            }
            break;
        case FocusStep::PileFirst:
            if (work && !focus.carrying) focus.card = static_cast<uint8_t>(FirstPressable(pile));
            break;
        case FocusStep::PileLast:
            if (work && !focus.carrying) focus.card = static_cast<uint8_t>(TopIndex(pile));
            break;
    }
    // Every step shows the focus, even one that stopped at an end.
    focus.shown = true;
    game.focus = focus;
    // Runs after the store, so the hover follows the new pile.
    HoverFollow(game);
}

void FocusEnter(Game& game) {
    const TableFocus focus = FocusValid(game);
    // A hidden focus acts on nothing; a step key must show it first.
    if (!focus.shown) return;
    game.focus = focus;
    // Carrying ends here and DropLiftedOn decides where the cards land on the focused pile.
    if (focus.carrying) {
        game.focus.carrying = false;
        DropLiftedOn(game, focus.pile);
    } else {
        // Cards lifted by the pointer belong to it, so Enter does nothing.
        if (!game.table.Lifted().Empty()) return;
        PressOnCard(game, Position{focus.pile, focus.card});
        // Only a press that left cards lifted starts carrying. A stock press or a turn leaves
        // nothing lifted, and the focus stays free.
        game.focus.carrying = !game.table.Lifted().Empty();
        HoverFollow(game);
    }
    // The focus stays on its pile, at the top card of what the move left there.
    if (PileKindOf(game.focus.pile) == PileKind::Work)
        game.focus.card = static_cast<uint8_t>(TopIndex(game.table.PileAt(game.focus.pile)));
    // The move may have emptied or turned the pile, and validating pulls the top index back into
    // the pressable range.
    game.focus = FocusValid(game);
}

bool FocusPutBack(Game& game) {
    if (!game.focus.carrying) return false;
    game.focus.carrying = false;
    // No pile given sends the lifted cards back to where they came from.
    DropLiftedOn(game, std::nullopt);
    game.focus = FocusValid(game);
    return true;
}

bool FocusToTarget(Game& game) {
    const TableFocus focus = FocusValid(game);
    // All checks come before the press, so a refused T lifts nothing.
    if (!focus.shown || focus.carrying || !game.table.Lifted().Empty()) return false;
    if (game.layout.targetCount == 0) return false;
    const PileKind kind = PileKindOf(focus.pile);
    if (kind != PileKind::Work && kind != PileKind::Open) return false;
    const Pile pile = game.table.PileAt(focus.pile);
    if (pile.Empty()) return false;
    const uint32_t top = TopIndex(pile);
    // On a work pile only a face-up card that is the focused top card moves; the open pile acts
    // through its top whatever the card index.
    if (kind == PileKind::Work && (focus.card != top || !pile.Top().FaceUp())) return false;
    const std::optional<uint32_t> target = TargetTaking(game, pile.Top());
    if (!target) return false;
    // The open pile is pressed at index 0, the index every pile other than a work pile keeps.
    PressOnCard(game, Position{focus.pile, static_cast<uint8_t>(kind == PileKind::Work ? top : 0)});
    if (game.table.Lifted().Empty()) return false;
    DropLiftedOn(game, TargetPile(*target));
    if (kind == PileKind::Work)
        game.focus.card = static_cast<uint8_t>(TopIndex(game.table.PileAt(focus.pile)));
    game.focus = FocusValid(game);
    return true;
}

void FocusHide(Game& game) {
    game.focus.shown = false;
    if (!game.focus.carrying) return;
    game.focus.carrying = false;
    // The cards hang from the pointer by their top-left corner, as a lift at that corner would.
    game.liftGrab = LiftGrab{};
}

FocusPoint FocusCarryPoint(const Game& game) {
    const TableFocus focus = FocusValid(game);
    // For a work pile of -4D +9C +8H, the top card's top is 225+4+14 = 243, giving y = 267 and x =
    // the pile's left + 16. The top row always gives y = 44.
    const int32_t x = PileLeft(game, focus.pile) + kCarryShiftX;
    if (InTopRow(focus.pile)) return FocusPoint{x, kTopRowY + kCarryShiftY};
    const Pile pile = game.table.PileAt(focus.pile);
    const int32_t top = pile.Empty() ? kWorkTopY : WorkCardTop(pile, TopIndex(pile));
    return FocusPoint{x, top + kCarryShiftY};
}

FocusBox FocusBoxOf(const Game& game) {
    const TableFocus focus = FocusValid(game);
    // Starts as one card at the pile's place in the top row; an empty work pile keeps that size at
    // kWorkTopY.
    FocusBox box{PileLeft(game, focus.pile), kTopRowY, CardWidth(game), CardHeight(game)};
    if (InTopRow(focus.pile)) return box;
    const Pile pile = game.table.PileAt(focus.pile);
    box.y = kWorkTopY;
    if (pile.Empty()) return box;
    // On a work pile the frame runs from the focused card to the pile's end: what Enter lifts.
    box.y = WorkCardTop(pile, focus.card);
    // For card 1 of -4D +9C +8H: y = 229, and the top card's top is 243, so h = 14 plus the card
    // height.
    box.h = WorkCardTop(pile, TopIndex(pile)) - box.y + CardHeight(game);
    return box;
}

}  // namespace dh
