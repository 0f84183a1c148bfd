// Zoomed card pictures, cached while the lifted cards stay at their full zoom.
//
// A zoomed card is a scaled copy, and scaling costs several times a plain copy per pixel; a run
// dragged at twice its size would be scaled afresh every frame. Once the cards have stopped
// growing their size no longer changes, so each picture is scaled once into a picture the cache
// owns and drawn from there with an ordinary image copy: the same pixels, the nearest source pixel
// picked exactly as the scaled copy picks it. Only true-colour card pictures without alpha (24
// and 32 bits) are cached this way; a palette picture or one with alpha is scaled every frame.
//
// Entries are found by the card picture's address and the size, so the cache must be emptied when
// the pictures behind those addresses change (a new card set) and is emptied when the cards are
// put down.
#pragma once

#include <array>
#include <cstdint>

#include "game/ui/card_images.h"
#include "gfx/image.h"

namespace dh {

class ZoomCache {
  public:
    // `source` scaled to w x h, made on first use; null when it cannot be cached (another depth, no
    // memory, or the cache full), and then the caller draws a scaled copy.
    const Image* Picture(const Image& source, uint16_t w, uint16_t h);
    void Clear();
    uint32_t Count() const { return count_; }

  private:
    struct Entry {
        const uint8_t* source = nullptr;
        uint16_t w = 0, h = 0;
        Image picture;
    };
    std::array<Entry, kCardSlots> entries_{};
    uint32_t count_ = 0;
};

}  // namespace dh
