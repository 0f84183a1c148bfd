// The pictures of the current card set, as the table drawing uses them.
//
// Slot 0 is the back, slots 1..52 the faces (slot = CardValue of the card), slots 53..56 the
// empty-place markers. The size of slot 53 is the card size all layout and hit tests use. A card
// set fills the slots it has; a slot a new set does not fill keeps the picture of the set before.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gfx/image.h"

namespace dh {

inline constexpr size_t kCardSlots = 57;
inline constexpr size_t kCardSlotBack = 0;
inline constexpr size_t kCardSlotPlaceholder = 53;

struct CardImageTable {
    // The pictures as drawn (90 x 132 for the built-in set).
    std::array<Image, kCardSlots> slots;
    // The pictures as loaded, which lifted cards are zoomed from; only the built-in set has them.
    std::array<Image, kCardSlots> fullSize;
    bool fullSizeUsed = false;
    // The pictures have a black surround outside their rounded outline, so that drawing them with
    // transparency shows rounded corners (and the player has the option on).
    bool roundedBordersUsable = false;
    // Added to the variation's work-pile gap.
    uint32_t gap = 0;
};

}  // namespace dh
