// Pieces of the draw-list interpreter shared between its units.
#pragma once

#include <cstdint>

#include "gfx/image.h"
#include "gfx/pixel_family.h"

namespace dh {

// A record after clipping: the fields that clipping changes, held wide, beside the record bytes.
struct ClippedRecord {
    const uint8_t* bytes = nullptr;
    uint16_t code = 0;
    uint16_t flags = 0;
    int x = 0, y = 0, w = 0, h = 0;
    uint32_t sx = 0, sy = 0;
};

// The destination as the routines see it.
struct DrawTarget {
    ImageView image;
    uint32_t depth = 0;  // 8, 15, 16, 24, 32
    uint32_t bytesPerPixel = 0;
    uint32_t rowSize = 0;
    // Set for a destination that is not an image object (the locked screen): its top-left pixel.
    uint8_t* base = nullptr;
    uint8_t* At(int x, int y) const {
        return (base != nullptr ? base : image.Pixels()) + static_cast<size_t>(y) * rowSize +
               static_cast<size_t>(x) * bytesPerPixel;
    }
};

void DrawRecordExecute(const ClippedRecord& record, const DrawTarget& target);
void DrawTextGrid(const ClippedRecord& record, const DrawTarget& target);

// Runs one member, or the reference when it is forced.
void PixelRun(const DrawTarget& target, PixelOp op, int format, int mode, bool transparent,
              const PixelSpan& span);
void PixelFillRun(const DrawTarget& target, int mode, const PixelSpan& span);
void PixelGradientRun(const DrawTarget& target, int mode, const PixelSpan& span);

// The slow reference: one pixel at a time, straight from the formulas.
void PixelReference(uint32_t depth, PixelOp op, int format, int mode, bool transparent,
                    const PixelSpan& span);
void PixelReferenceFill(uint32_t depth, int mode, const PixelSpan& span);
void PixelReferenceGradient(uint32_t depth, int mode, const PixelSpan& span);

// A palette entry's levels times 4 as 0x00RRGGBB.
uint32_t ColourFromPalette(const uint8_t* palette, uint32_t index);

}  // namespace dh
