// Small helpers shared by the graphics tests: pictures of any depth filled from a seeded
// generator, and pixel reads.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>

#include "gfx/image.h"
#include "platform/memory.h"

namespace dh::test {

// A picture of any depth byte (packed and 48-bit ones too), built by hand like a loader would.
inline Image ImageMake(uint16_t w, uint16_t h, uint8_t depth, bool palette) {
    const uint32_t pixels = ImageRowSize(w, depth & 63) * h;
    MemBlock block = MemAllocZeroed(kImageHeaderSize + pixels + (palette ? kImagePaletteSize : 0));
    ImageView v(block.Data());
    v.SetPixelOffset(kImageHeaderSize);
    v.SetSize(w, h);
    v.SetDepth(depth);
    if (palette) v.SetPaletteOffset(kImageHeaderSize + pixels);
    return Image(std::move(block));
}

// Random bytes with about one in `zeroEvery` pixels' worth of bytes set to zero, so that
// transparency has something to skip.
inline void FillRandom(std::span<uint8_t> bytes, std::mt19937& rng, int zeroEvery = 4) {
    for (auto& b : bytes) {
        b = static_cast<uint8_t>(rng());
        if (static_cast<int>(rng() % zeroEvery) == 0) b = 0;
    }
}

inline void ImageFillRandom(Image& image, std::mt19937& rng) {
    ImageView v = image.View();
    const uint32_t bytes = v.RowSize() * v.Height();
    const uint32_t bpp = (v.Bits() + 7) / 8;
    // Zero whole pixels now and then, not only single bytes.
    for (uint32_t i = 0; i < bytes; ++i)
        v.Pixels()[i] = static_cast<uint8_t>(rng());
    if (bpp >= 1 && v.Bits() >= 8) {
        for (uint32_t i = 0; i + bpp <= bytes; i += bpp) {
            if (rng() % 4 == 0) std::memset(v.Pixels() + i, 0, bpp);
        }
    } else {
        for (uint32_t i = 0; i < bytes; ++i) {
            if (rng() % 3 == 0) v.Pixels()[i] = 0;
        }
    }
    if (v.Palette() != nullptr) {
        for (uint32_t i = 0; i < kImagePaletteSize; ++i) {
            v.Palette()[i] = static_cast<uint8_t>(rng() % 64);
        }
    }
}

inline uint32_t PixelAt(ImageView v, uint32_t x, uint32_t y) {
    const uint32_t bpp = v.Bits() == 15 ? 2 : v.Bits() / 8;
    const uint8_t* p = v.Row(y) + x * bpp;
    uint32_t value = 0;
    for (uint32_t i = 0; i < bpp; ++i)
        value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

}  // namespace dh::test
