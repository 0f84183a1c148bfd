// What both card-set fuzz targets share: the input goes into a file (the loaders read through the
// file layer), the table starts filled with pictures of its own, and afterwards either the load
// succeeded and every picture it brought can be drawn, or it failed and the table is exactly as it
// was.
#pragma once

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/scratch_file.h"
#include "game/ui/card_images.h"
#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/image.h"
#include "platform/file.h"

namespace dh::fuzz {

inline CardImageTable& Table() {
    static CardImageTable table;
    return table;
}

inline void TableRefill(CardImageTable& cards) {
    for (size_t slot = 0; slot < kCardSlots; ++slot) {
        if (!cards.slots[slot]) cards.slots[slot] = ImageCreate(2, 2, 24, 0);
    }
    cards.gap = 99;
    cards.fullSizeUsed = true;
}

// Runs `load` on the table and checks the outcome; with `draw`, every new picture is drawn, so
// that a picture whose header does not match its block shows up.
template <class Load>
void CheckLoad(bool draw, Load load) {
    CardImageTable& cards = Table();
    TableRefill(cards);
    std::array<const uint8_t*, kCardSlots> before{};
    for (size_t slot = 0; slot < kCardSlots; ++slot)
        before[slot] = cards.slots[slot].Object();
    const uint32_t virtualFiles = VirtualFileCount();

    const bool loaded = load(cards);

    if (VirtualFileCount() != virtualFiles) __builtin_trap();
    if (!loaded) {
        for (size_t slot = 0; slot < kCardSlots; ++slot) {
            if (cards.slots[slot].Object() != before[slot]) __builtin_trap();
        }
        if (cards.gap != 99 || !cards.fullSizeUsed) __builtin_trap();
        return;
    }
    if (cards.fullSizeUsed) __builtin_trap();
    if (!draw) return;
    Image target = ImageCreate(40, 40, 24, 0);
    for (size_t slot = 0; slot < kCardSlots; ++slot) {
        const Image& card = cards.slots[slot];
        if (!card) __builtin_trap();
        if (card.Object() == before[slot]) continue;
        std::array<uint8_t, 64> list{};
        DrawListWriter writer(list);
        writer.Image(-1, -1, card.Width(), card.Height(), card.Object(), kDrawTransparent);
        DrawList(list, target.View());
    }
}

}  // namespace dh::fuzz
