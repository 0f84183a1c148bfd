// Colours in fill records are in the destination's packing: 0x00RRGGBB on 24- and 32-bit screens,
// 5-6-5 on 16-bit and 5-5-5 on 15-bit screens, each channel cut to its top bits (the screen
// update widens them back by shifting). The table's fills are drawn onto the screen, so their
// colours are packed for its depth before they go into a record.
#pragma once

#include <cstdint>

namespace dh {

constexpr uint32_t TableColourPack(uint32_t rgb, uint32_t depth) {
    const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    switch (depth) {
        case 16:
            return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
        case 15:
            return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        default:
            return rgb & 0xFFFFFF;
    }
}

}  // namespace dh
