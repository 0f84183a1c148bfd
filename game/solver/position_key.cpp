/*
 * Builds a position's key by hashing each work pile, sorting the pile hashes wherever pile order
 * cannot matter, and folding them into one value with Combine. The Spider family (a layout with no
 * targets) ends with the stock's length. The Klondike family goes on with the sorted target top
 * values and a hash of how many cards of each value the stock and the open pile hold together.
 */
#include "game/solver/position_key.h"

#include <algorithm>
#include <array>

namespace dh {

namespace {
constexpr uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

uint64_t PileHash(const Pile& pile) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (const CardCode card : pile.Cards()) {
        h ^= card.byte;
        h *= 0x100000001B3ull;
    }
    // The length is added so that the pile's card count enters the mix along with the cards.
    return Mix(h + pile.Length());
}

// Insertion sort of the first n entries: at most ten, and std::sort's unrolled code trips the
// compiler's bounds warning on arrays this short.
template <typename T, size_t N>
void SortFirst(std::array<T, N>& a, uint32_t n) {
    // The i < N bound keeps an n larger than the array from reading past its end.
    for (uint32_t i = 1; i < n && i < N; ++i) {
        const T v = a[i];
        uint32_t j = i;
        for (; j > 0 && a[j - 1] > v; --j)
            a[j] = a[j - 1];
        a[j] = v;
    }
}

uint64_t Combine(uint64_t h, uint64_t part) {
    return Mix(h ^ (part + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2)));
}
}  // namespace

uint64_t PositionKey(const TableBlock& table, const TableLayout& layout) {
    std::array<uint64_t, kWorkPileCount> work{};
    const uint32_t piles = std::min<uint32_t>(layout.workPileCount, kWorkPileCount);
    for (uint32_t i = 0; i < piles; ++i)
        work[i] = PileHash(table.PileAt(WorkPile(i)));
    const bool klondike = layout.targetCount != 0;
    const bool sorted = klondike || table.PileAt(kStock).Empty();
    if (sorted) SortFirst(work, piles);
    // Different seeds keep the two families' keys apart even when their piles are identical.
    uint64_t h = klondike ? 1 : 2;
    for (uint32_t i = 0; i < piles; ++i)
        h = Combine(h, work[i]);
    if (!klondike) return Combine(h, table.PileAt(kStock).Length());

    std::array<uint8_t, kTargetPileCount> tops{};
    const uint32_t targets = std::min<uint32_t>(layout.targetCount, kTargetPileCount);
    for (uint32_t j = 0; j < targets; ++j)
        tops[j] = table.PileAt(TargetPile(j)).Top().Value();
    SortFirst(tops, targets);
    for (uint32_t j = 0; j < targets; ++j)
        h = Combine(h, tops[j]);

    // The stock and open pile as counts of each card value.
    std::array<uint8_t, 53> counts{};
    for (const PileId pile : {kStock, kOpenPile}) {
        for (const CardCode card : table.PileAt(pile).Cards())
            ++counts[card.Value() % counts.size()];
    }
    uint64_t stock = 0xA0761D6478BD642Full;
    for (uint32_t v = 1; v < counts.size(); ++v) {
        stock ^= counts[v];
        stock *= 0x100000001B3ull;
    }
    return Combine(h, Mix(stock));
}

}  // namespace dh
