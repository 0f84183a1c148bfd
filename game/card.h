// One card in one byte.
//
// Bits 0-6 hold the value 1..52 = 1 + 4 x (rank - 1) + suit, bit 7 says the card shows its face,
// and the byte 0 names no card (it ends a pile). The value doubles as the card's picture number in
// a card set, which fixes the suit order: clubs, diamonds, hearts, spades. With two decks several
// cards share a value; copies are never told apart.
#pragma once

#include <cstdint>

namespace dh {

enum class Suit : uint8_t { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3 };

inline constexpr uint8_t kRankAce = 1;
inline constexpr uint8_t kRankKing = 13;
inline constexpr uint8_t kFaceUpBit = 0x80;

struct CardCode {
    uint8_t byte = 0;

    static constexpr CardCode FromValue(uint8_t value, bool faceUp = false) {
        return {static_cast<uint8_t>(value | (faceUp ? kFaceUpBit : 0))};
    }
    static constexpr CardCode FromRankSuit(uint8_t rank, Suit suit, bool faceUp = false) {
        return FromValue(static_cast<uint8_t>(1 + 4 * (rank - 1) + static_cast<uint8_t>(suit)),
                         faceUp);
    }

    constexpr bool IsNone() const { return byte == 0; }
    constexpr uint8_t Value() const { return byte & 0x7F; }
    constexpr bool FaceUp() const { return (byte & kFaceUpBit) != 0; }
    constexpr uint8_t Rank() const { return static_cast<uint8_t>((Value() - 1) / 4 + 1); }
    constexpr Suit SuitOf() const { return static_cast<Suit>((Value() - 1) % 4); }
    constexpr bool IsAce() const { return Value() >= 1 && Value() <= 4; }
    constexpr bool IsKing() const { return Value() >= 49 && Value() <= 52; }

    constexpr CardCode Flipped() const { return {static_cast<uint8_t>(byte ^ kFaceUpBit)}; }
    constexpr CardCode TurnedUp() const { return {static_cast<uint8_t>(byte | kFaceUpBit)}; }

    friend constexpr bool operator==(CardCode, CardCode) = default;
};
static_assert(sizeof(CardCode) == 1);

// Clubs and spades are black, diamonds and hearts red: two suits differ in colour exactly when
// their numbers xor to 1 or 2.
constexpr bool ColoursDiffer(CardCode a, CardCode b) {
    const unsigned x = static_cast<unsigned>(a.SuitOf()) ^ static_cast<unsigned>(b.SuitOf());
    return x == 1 || x == 2;
}

}  // namespace dh
