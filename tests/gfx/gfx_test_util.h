// Small helpers shared by the graphics tests: pictures of any depth filled from a seeded
// generator, and pixel reads.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>

#include "gfx/image.h"
#include "gfx/image_animation.h"
#include "platform/memory.h"

namespace dh::test {

// A 24-bit picture whose pixel (x, y) is blue x, green y, red `tag`.
inline Image Numbered(uint16_t w, uint16_t h, uint8_t tag = 200) {
    Image image = ImageCreate(w, h, 24, 0);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = image.View().Row(y) + 3 * x;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = tag;
        }
    }
    return image;
}

// Every pixel of the picture set to `value` (its low bytes in the depth's byte order).
inline void FillWith(ImageView v, uint32_t value) {
    for (uint32_t y = 0; y < v.Height(); ++y) {
        for (uint32_t x = 0; x < v.Width(); ++x) {
            const uint32_t bytes = v.Bits() == 15 ? 2 : v.Bits() / 8;
            for (uint32_t k = 0; k < bytes; ++k)
                v.Row(y)[x * bytes + k] = static_cast<uint8_t>(value >> (8 * k));
        }
    }
}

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

// An animated 32-bit picture with every frame decoded, laid out as the loader lays out load
// option 2: frames back to back after the extended header, then the frame table of addresses.
// `fill` paints frame i.
inline Image AnimationMake(uint16_t w, uint16_t h, uint32_t frames, uint32_t duration,
                           const std::function<void(uint32_t, std::span<uint8_t>)>& fill) {
    const uint32_t frameBytes = w * h * 4u;
    const uint32_t table = kAnimationHeaderSize + frames * frameBytes;
    MemBlock block = MemAllocZeroed(table + 8 * frames);
    ImageView v(block.Data());
    v.SetPixelOffset(kAnimationHeaderSize);
    v.SetSize(w, h);
    v.SetDepth(32);
    v.SetFlags(kImageFlagAnimation | kImageFlagLoaded);
    v.Set32(26, frames);
    v.Set32(42, duration);
    for (uint32_t i = 0; i < frames; ++i) {
        uint8_t* frame = block.Data() + kAnimationHeaderSize + i * frameBytes;
        fill(i, {frame, frameBytes});
        const uintptr_t a = reinterpret_cast<uintptr_t>(frame);
        v.Set32(table + 8 * i, static_cast<uint32_t>(a));
        v.Set32(table + 8 * i + 4, static_cast<uint32_t>(a >> 32));
    }
    const uintptr_t t = reinterpret_cast<uintptr_t>(block.Data() + table);
    v.Set32(46, static_cast<uint32_t>(t));
    v.Set32(50, static_cast<uint32_t>(t >> 32));
    return Image(std::move(block));
}

}  // namespace dh::test
