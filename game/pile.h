// A pile: a string of cards, bottom card first, ended by a 0 byte, in an area of fixed capacity.
//
// Pile is a view onto such an area inside the table block; it owns nothing. The area holds one
// byte more than the capacity, for the terminator. Every write is bounded: an append that would
// pass the capacity writes nothing and reports failure, so that the move rules can refuse the move
// instead of overrunning the next pile.
#pragma once

#include <cstdint>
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

}  // namespace dh
