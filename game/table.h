// The table block: every pile of a game in one block of fixed areas.
//
// The areas lie in a fixed order (8 target piles, the stock, the open pile, 10 work piles, the
// lifted cards), each a terminated card string with room for its capacity plus the terminator.
// Piles are named by PileId, cards by Position (pile and index). A Position packs into the 32-bit
// fields of history records as pile x 256 + index, so the history holds plain numbers, never
// pointers into the block. The completed runs taken off the table (Spider family) are kept in
// removal order beside the areas.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "game/card.h"
#include "game/pile.h"

namespace dh {

using PileId = uint8_t;

inline constexpr uint8_t kTargetPileCount = 8;
inline constexpr uint8_t kWorkPileCount = 10;
inline constexpr PileId kTargetFirst = 0;
inline constexpr PileId kStock = 8;
inline constexpr PileId kOpenPile = 9;
inline constexpr PileId kWorkFirst = 10;
inline constexpr PileId kLifted = 20;
inline constexpr PileId kPileCount = 21;

inline constexpr uint32_t kTargetCapacity = 13;
inline constexpr uint32_t kStockCapacity = 104;
inline constexpr uint32_t kOpenCapacity = 104;
inline constexpr uint32_t kWorkCapacity = 58;
inline constexpr uint32_t kLiftedCapacity = 104;
inline constexpr uint32_t kRunLength = 13;
inline constexpr uint32_t kRemovedRunCapacity = 16;

constexpr PileId TargetPile(uint32_t i) {
    return static_cast<PileId>(kTargetFirst + i);
}
constexpr PileId WorkPile(uint32_t i) {
    return static_cast<PileId>(kWorkFirst + i);
}

enum class PileKind : uint8_t { Target, Stock, Open, Work, Lifted };

constexpr PileKind PileKindOf(PileId pile) {
    if (pile < kStock) return PileKind::Target;
    if (pile == kStock) return PileKind::Stock;
    if (pile == kOpenPile) return PileKind::Open;
    if (pile < kLifted) return PileKind::Work;
    return PileKind::Lifted;
}

constexpr uint32_t PileCapacity(PileId pile) {
    switch (PileKindOf(pile)) {
        case PileKind::Target:
            return kTargetCapacity;
        case PileKind::Stock:
            return kStockCapacity;
        case PileKind::Open:
            return kOpenCapacity;
        case PileKind::Work:
            return kWorkCapacity;
        case PileKind::Lifted:
            return kLiftedCapacity;
    }
    return 0;
}

// Offset of each pile's area in the block; one extra entry marks the end.
inline constexpr std::array<uint32_t, kPileCount + 1> kPileOffsets = [] {
    std::array<uint32_t, kPileCount + 1> offsets{};
    for (PileId p = 0; p < kPileCount; ++p)
        offsets[p + 1] = offsets[p] + PileCapacity(p) + 1;
    return offsets;
}();
inline constexpr uint32_t kTableAreaBytes = kPileOffsets[kPileCount];

struct Position {
    PileId pile = 0;
    uint8_t index = 0;

    constexpr uint32_t Pack() const { return static_cast<uint32_t>(pile) << 8 | index; }
    static constexpr Position Unpack(uint32_t packed) {
        return {static_cast<PileId>(packed >> 8 & 0xFF), static_cast<uint8_t>(packed & 0xFF)};
    }
    constexpr PileKind Kind() const { return PileKindOf(pile); }
    friend constexpr bool operator==(Position, Position) = default;
};

// Completed King-to-Ace runs, in removal order. The capacity holds every run of two decks.
struct RemovedRuns {
    using Run = std::array<CardCode, kRunLength>;
    std::array<Run, kRemovedRunCapacity> runs{};
    uint32_t count = 0;

    bool Push(std::span<const CardCode, kRunLength> run);
    // Takes the last run off; nothing when there is none.
    std::optional<Run> Pop();

    friend bool operator==(const RemovedRuns&, const RemovedRuns&) = default;
};

class TableBlock {
  public:
    // `pile` must be below kPileCount; anything else is a fault of the caller and stops the
    // program.
    Pile PileAt(PileId pile) {
        if (pile >= kPileCount) std::abort();
        return Pile(
            std::span<CardCode>(areas_).subspan(kPileOffsets[pile], PileCapacity(pile) + 1));
    }
    const Pile PileAt(PileId pile) const { return const_cast<TableBlock*>(this)->PileAt(pile); }
    Pile Target(uint32_t i) { return PileAt(TargetPile(i)); }
    Pile Work(uint32_t i) { return PileAt(WorkPile(i)); }
    Pile Stock() { return PileAt(kStock); }
    Pile Open() { return PileAt(kOpenPile); }
    Pile Lifted() { return PileAt(kLifted); }

    // Empties every pile, the lifted cards, the lift source and the removed runs.
    void Clear();

    std::optional<Position> liftSource;
    RemovedRuns removedRuns;

    friend bool operator==(const TableBlock&, const TableBlock&) = default;

  private:
    std::array<CardCode, kTableAreaBytes> areas_{};
};

}  // namespace dh
