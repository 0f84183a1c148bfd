/*
 * Low-level table edits that undo and redo share. Cards leave a pile by copying its tail into a
 * stack buffer of kLiftedCapacity cards, appending that buffer to the destination, and only then
 * cutting the source. A refused append in CardsMove or PileTurnOver therefore leaves both piles as
 * they were. Deals, take-backs and runs check counts and capacities before any card moves.
 */
#include "game/table_moves.h"

#include <algorithm>
#include <array>

namespace dh {

namespace {
// Piles a record may name (never the lifted cards).
bool OnTable(PileId pile) {
    // Relies on every table pile's id lying below kLifted.
    return pile < kLifted;
}

using CardBuffer = std::array<CardCode, kLiftedCapacity>;

// Copies cards `from`..end into `out` and returns how many; a `from` at or past the end copies
// nothing.
uint32_t CopyTail(const Pile& pile, uint32_t from, CardBuffer& out) {
    const uint32_t length = pile.Length();
    uint32_t n = 0;
    for (uint32_t i = from; i < length; ++i)
        out[n++] = pile.At(i);
    return n;
}
}  // namespace

bool CardsMove(TableBlock& table, Position from, uint32_t count, Position to) {
    if (!OnTable(from.pile) || !OnTable(to.pile) || from.pile == to.pile || count == 0)
        return false;
    Pile source = table.PileAt(from.pile);
    Pile destination = table.PileAt(to.pile);
    // The moved cards must be the whole tail. For a 7-card source, from.index 4 with count 3
    // passes, but count 2 is refused.
    if (source.Length() != from.index + count || destination.Length() != to.index) return false;
    CardBuffer cards;
    CopyTail(source, from.index, cards);
    // The append comes before the cut, so a full destination leaves the source whole.
    if (!destination.AppendString(std::span(cards).first(count))) return false;
    source.CutAt(from.index);
    return true;
}

bool CardFlip(TableBlock& table, Position at) {
    if (!OnTable(at.pile)) return false;
    Pile pile = table.PileAt(at.pile);
    return pile.Set(at.index, pile.At(at.index).Flipped());
}

bool PileTurnOver(TableBlock& table, PileId from, PileId to) {
    if (!OnTable(from) || !OnTable(to) || from == to) return false;
    Pile source = table.PileAt(from);
    Pile destination = table.PileAt(to);
    CardBuffer cards;
    const uint32_t n = CopyTail(source, 0, cards);
    // For a source A B C with C on top, the destination gets C, B, A appended, so C lands lowest.
    std::reverse(cards.begin(), cards.begin() + n);
    if (!destination.AppendString(std::span(cards).first(n))) return false;
    source.Clear();
    return true;
}

bool RowDeal(TableBlock& table, uint32_t count) {
    Pile stock = table.Stock();
    const uint32_t length = stock.Length();
    if (count == 0 || count > kWorkPileCount || count > length) return false;
    for (uint32_t i = 0; i < count; ++i) {
        // Every receiving pile is checked before any card moves.
        if (table.Work(i).Length() >= kWorkCapacity) return false;
    }
    // For a stock of 10 and count 3, stock cards 7, 8 and 9 go to work piles 0, 1 and 2, and the
    // stock is cut to 7.
    const uint32_t first = length - count;
    for (uint32_t i = 0; i < count; ++i)
        table.Work(i).Append(stock.At(first + i).Flipped());
    stock.CutAt(first);
    return true;
}

bool RowTakeBack(TableBlock& table, uint32_t count) {
    if (count == 0 || count > kWorkPileCount) return false;
    if (table.Stock().Length() + count > kStockCapacity) return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (table.Work(i).Empty()) return false;
    }
    // Work pile 0's top is appended first and lands lowest, so the stock regains the order RowDeal
    // took from it.
    for (uint32_t i = 0; i < count; ++i) {
        Pile pile = table.Work(i);
        const CardCode card = pile.Top();
        pile.CutAt(pile.Length() - 1);
        table.Stock().Append(card.Flipped());
    }
    return true;
}

bool RunTakeOff(TableBlock& table, Position king) {
    if (PileKindOf(king.pile) != PileKind::Work) return false;
    Pile pile = table.PileAt(king.pile);
    const uint32_t length = pile.Length();
    if (king.index + kRunLength > length) return false;
    std::array<CardCode, kRunLength> run;
    for (uint32_t i = 0; i < kRunLength; ++i)
        run[i] = pile.At(king.index + i);
    // A full store of removed runs refuses before the pile changes.
    if (!table.removedRuns.Push(run)) return false;
    CardBuffer above;
    // In a 20-card pile with the king at 5, cards 18 and 19 become cards 5 and 6.
    const uint32_t n = CopyTail(pile, king.index + kRunLength, above);
    pile.CutAt(king.index);
    pile.AppendString(std::span(above).first(n));
    return true;
}

bool RunPutBack(TableBlock& table, Position king) {
    if (PileKindOf(king.pile) != PileKind::Work || table.removedRuns.count == 0) return false;
    Pile pile = table.PileAt(king.pile);
    const uint32_t length = pile.Length();
    // king.index may equal the length, which puts the run at the end; the pile needs room for a
    // whole run.
    if (king.index > length || length + kRunLength > pile.Capacity()) return false;
    // Pop is reached only when count is not 0.
    const std::optional<RemovedRuns::Run> run = table.removedRuns.Pop();
    CardBuffer above;
    const uint32_t n = CopyTail(pile, king.index, above);
    pile.CutAt(king.index);
    // The run goes in first and the saved cards after, which undoes RunTakeOff.
    pile.AppendString(*run);
    pile.AppendString(std::span(above).first(n));
    return true;
}

}  // namespace dh
