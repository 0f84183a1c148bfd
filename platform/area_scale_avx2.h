// The area-weighted scaling's kernels for processors with AVX2, for the case that matters on every
// full screen: two taps on both axes (any enlargement by a factor that is not whole, 1920 x 1080
// and 3840 x 2160 among them). The first gives exactly the integers of the portable loops of
// area_scale.cpp, only reached the other way round: each target row first sums its two source
// rows per source column (bytes times 12-bit weights, multiplied and added pairwise, two pixels an
// instruction), then each target pixel its two columns of those sums (a 32-bit product per
// channel) and rounds once. The sum of every product is the same as there, so the bytes are too.
#pragma once

#include <cstdint>

#include "platform/area_scale.h"

namespace dh {

// One target rectangle, x0 to x1 and y0 to y1 (cut to the target, not empty), scaled from the
// whole source into `into` (its first pixel the target's top-left). `first` and `weights` are
// the axes' tables with two taps per target pixel; `sums` holds four 32-bit sums per source column
// from columnFirst[x0] to columnFirst[x1 - 1] + 1.
struct AreaScaleTwoTaps {
    PixelsConst source;
    PixelsMutable into;
    uint32_t x0, x1, y0, y1;
    const uint32_t* columnFirst;
    const uint32_t* columnWeights;
    const uint32_t* rowFirst;
    const uint32_t* rowWeights;
    int32_t* sums;
};

// Whether this processor runs the kernels; false on every other architecture.
bool AreaScaleAvx2Available();
void AreaScaleTwoTapsAvx2(const AreaScaleTwoTaps& job);

// The same where every weight of the columns is a multiple of 2^columnShift and every weight of
// the rows of 2^rowShift, both shifts at least kAreaScaleShortShift: the weights then fit in 7
// bits (4096 / 64), a sum of two source rows in 16 bits, and both passes are one multiply-add
// instruction on 16-bit lanes, twice the pixels of an instruction as above. The screens of
// 16:9 displays are such sizes (1024 x 768 to 1440 x 1080: multiples of 128; to 2880 x 2160:
// of 256). The product of the weights carries the factor 2^(columnShift + rowShift), so the sum
// is rounded at 2^(23 - both) and shifted by 24 - both: the same bytes again. Its rows are bound
// by the one port that shuffles and packs, so two pixels' sums share one shuffle and eight pixels
// are packed to bytes together.
// `columnPairs` holds, per target column, its two weights shifted down, four times over (eight
// 16-bit values); `sums` four 16-bit sums per source column.
inline constexpr uint32_t kAreaScaleShortShift = 6;
struct AreaScaleTwoTapsShort {
    PixelsConst source;
    PixelsMutable into;
    uint32_t x0, x1, y0, y1;
    const uint32_t* columnFirst;
    const int16_t* columnPairs;
    const uint32_t* rowFirst;
    const uint32_t* rowWeights;
    uint32_t columnShift, rowShift;
    int16_t* sums;
};
void AreaScaleTwoTapsShortAvx2(const AreaScaleTwoTapsShort& job);

}  // namespace dh
