#include "game/pile.h"

#include <algorithm>
#include <cstring>

namespace dh {

bool Pile::Append(CardCode card) {
    return AppendString({&card, 1});
}

bool Pile::AppendString(std::span<const CardCode> cards) {
    const uint32_t length = Length();
    if (cards.size() > Capacity() - length) return false;
    if (std::any_of(cards.begin(), cards.end(), [](CardCode c) { return c.IsNone(); }))
        return false;
    // The source may lie in this very area (behind the terminator), so copy before terminating.
    std::copy(cards.begin(), cards.end(), area_.begin() + length);
    area_[length + cards.size()] = CardCode{};
    return true;
}

void Pile::CutAt(uint32_t index) {
    // Clear every byte the cut cards held, not just the first, so that the bytes behind a pile's
    // end are always zero and two tables with the same piles are equal byte for byte.
    const uint32_t length = Length();
    if (index < length) std::fill(area_.begin() + index, area_.begin() + length, CardCode{});
}

bool Pile::Set(uint32_t index, CardCode card) {
    if (index >= Length() || card.IsNone()) return false;
    area_[index] = card;
    return true;
}

}  // namespace dh
