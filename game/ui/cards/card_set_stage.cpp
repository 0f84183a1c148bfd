#include "game/ui/cards/card_set_stage.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace dh {

namespace {

constexpr size_t kFirstFace = 1;
constexpr size_t kLastFace = 52;

uint32_t PixelBytes(uint8_t bits) {
    switch (bits) {
        case 15:
        case 16:
            return 2;
        case 24:
            return 3;
        default:
            return 0;
    }
}

void PixelClear(ImageView image, uint32_t x, uint32_t y, uint32_t bytes) {
    std::memset(image.Row(y) + static_cast<size_t>(x) * bytes, 0, bytes);
}

// In one pass over the pixels (rows have no padding): colour 0 becomes 1, then, with
// `kSurround`, the colour `surround` becomes 0. The pixel size is a template argument because this
// loop touches every pixel of every face at each set change.
template <uint32_t kBytes, bool kSurround>
void FaceColoursFix(ImageView face, uint32_t surround) {
    uint8_t* p = face.Pixels();
    uint8_t* const end = p + static_cast<size_t>(face.Width()) * face.Height() * kBytes;
    for (; p != end; p += kBytes) {
        uint32_t v = p[0] | p[1] << 8;
        if constexpr (kBytes == 3) v |= static_cast<uint32_t>(p[2]) << 16;
        if (v == 0) {
            v = 1;
            p[0] = 1;
        }
        if constexpr (kSurround) {
            if (v == surround) std::memset(p, 0, kBytes);
        }
    }
}

}  // namespace

void CardSetStageCommit(CardSetStage& stage, CardImageTable& cards, uint32_t gap,
                        bool roundedBordersUsable) {
    for (size_t slot = 0; slot < kCardSlots; ++slot) {
        if (stage[slot]) cards.slots[slot] = std::move(stage[slot]);
        cards.fullSize[slot] = Image();
    }
    cards.fullSizeUsed = false;
    cards.gap = gap;
    cards.roundedBordersUsable = roundedBordersUsable;
}

bool CardFacesSurroundClear(CardSetStage& stage) {
    bool all24 = true;
    for (size_t slot = kFirstFace; slot <= kLastFace; ++slot) {
        if (!stage[slot]) continue;
        const ImageView face = stage[slot].View();
        if (face.Bits() != 24 || face.Width() == 0 || face.Height() == 0) {
            all24 = false;
            continue;
        }
        // The surround is the top-left colour as the first replacement leaves it.
        const uint8_t* corner = face.Pixels();
        uint32_t surround = corner[0] | corner[1] << 8 | corner[2] << 16;
        if (surround == 0) surround = 1;
        FaceColoursFix<3, true>(face, surround);
    }
    return all24;
}

bool CardFacesCornersClear(CardSetStage& stage) {
    bool usable = true;
    for (size_t slot = kFirstFace; slot <= kLastFace; ++slot) {
        if (!stage[slot]) continue;
        const ImageView face = stage[slot].View();
        const uint32_t bytes = PixelBytes(face.Bits());
        if (bytes == 0) {
            usable = false;
            continue;
        }
        if (bytes == 3) {
            FaceColoursFix<3, false>(face, 0);
        } else {
            FaceColoursFix<2, false>(face, 0);
        }
        const uint32_t w = face.Width(), h = face.Height();
        // Cards smaller than 2 x 2 have no corners to round.
        if (w < 2 || h < 2) continue;
        for (const uint32_t y : {0u, h - 1}) {
            const uint32_t inward = y == 0 ? 1 : h - 2;
            PixelClear(face, 0, y, bytes);
            PixelClear(face, 1, y, bytes);
            PixelClear(face, 0, inward, bytes);
            PixelClear(face, w - 1, y, bytes);
            PixelClear(face, w - 2, y, bytes);
            PixelClear(face, w - 1, inward, bytes);
        }
    }
    return usable;
}

}  // namespace dh
