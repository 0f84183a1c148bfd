#include "game/pile.h"

#include <algorithm>
#include <cstring>

namespace dh {

uint32_t Pile::Length() const {
    // The first 0 byte within the capacity ends the string. The solver asks this millions of
    // times a second of piles a few cards long, where a call into the C library costs more than
    // the scan: eight bytes at a time, the classic test for a zero byte in a word.
    static_assert(sizeof(CardCode) == 1);
    const CardCode* cards = area_.data();
    const uint32_t capacity = Capacity();
    uint32_t i = 0;
    for (; i + 8 <= capacity; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, cards + i, sizeof word);
        if (((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0) break;
    }
    while (i < capacity && !cards[i].IsNone())
        ++i;
    return i;
}

CardCode Pile::Top() const {
    const uint32_t length = Length();
    return length == 0 ? CardCode{} : area_[length - 1];
}

CardCode Pile::At(uint32_t index) const {
    return index < Length() ? area_[index] : CardCode{};
}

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
