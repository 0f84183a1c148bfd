// A pile: a string of cards, bottom card first, ended by a 0 byte, in an area of fixed capacity.
//
// Pile is a view onto such an area inside the table block; it owns nothing. The area holds one
// byte more than the capacity, for the terminator. Every write is bounded: an append that would
// pass the capacity writes nothing and reports failure, so that the move rules can refuse the move
// instead of overrunning the next pile.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "game/card.h"

namespace dh {

class Pile {
  public:
    // `area` is capacity + 1 bytes and holds a terminated string.
    explicit Pile(std::span<CardCode> area) : area_(area) {}

    uint32_t Capacity() const { return static_cast<uint32_t>(area_.size() - 1); }
    uint32_t Length() const;
    bool Empty() const { return area_[0].IsNone(); }
    // The top card, or no card when the pile is empty.
    CardCode Top() const;
    // The card at `index` (0 = bottom), or no card at or beyond the end.
    CardCode At(uint32_t index) const;
    std::span<const CardCode> Cards() const { return area_.first(Length()); }

    bool Append(CardCode card);
    // Appends all cards or none.
    bool AppendString(std::span<const CardCode> cards);
    // Ends the pile at `index`: the cards from there on leave it and their bytes become zero. An
    // index at or past the end changes nothing.
    void CutAt(uint32_t index);
    // Replaces the card at `index`; false (and nothing written) when no card stands there.
    bool Set(uint32_t index, CardCode card);
    void Clear() { CutAt(0); }

  private:
    std::span<CardCode> area_;
};

// Length, Top and At are asked millions of times a second by the solver, of piles a few cards
// long: they live here so that every caller can have them inline.
inline uint32_t Pile::Length() const {
    // The first 0 byte within the capacity ends the string: eight bytes at a time, the classic
    // test for a zero byte in a word, then the bytes of the word that holds it.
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

inline CardCode Pile::Top() const {
    const uint32_t length = Length();
    return length == 0 ? CardCode{} : area_[length - 1];
}

inline CardCode Pile::At(uint32_t index) const {
    return index < Length() ? area_[index] : CardCode{};
}

}  // namespace dh
