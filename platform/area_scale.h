// Sharp scaling of the screen to a window or display of another size.
//
// The game draws 1024 x 768 pixel art; a desktop is 1920 x 1080, 3840 x 2160 or a window of any
// size. Nearest-neighbour sampling at a factor such as 1.40625 doubles every second or third
// column and row, so one-pixel card borders come out one or two pixels wide at random. Here each
// target pixel takes the colours of the source pixels it covers, weighted by the area it covers
// of each (area-weighted scaling, a box filter over the exact footprint): a border stays one even
// line with at most one soft pixel of edge, and no column is doubled where its neighbour is not.
// Where a whole factor alone nearly fills the target, that factor is used instead (every pixel
// becomes an exact square of pixels, nothing soft at all) and the few rows or columns left over
// become part of the black border.
//
// The scaling is separable, and its weights depend only on the sizes: AreaScaler computes them
// once per size, for every target column and every target row, as a fixed number of taps (the
// source pixels a target pixel can touch: two when enlarging) with weights in 1/4096 that sum to
// exactly 4096. Scaling a target rectangle then runs in two passes: each source row it needs is
// reduced to the target's columns (kept in a small ring of rows, since neighbouring target rows
// share source rows), and each target row is the weighted sum of its source rows. With 12-bit
// weights on both axes a channel's sum stays below 2^32, so everything runs in 32-bit integers
// and rounds once. AreaScaleReference does the same in double precision straight from the
// footprints, slowly, to test the fast routines against.
//
// A card dragged across a full screen changes over a hundred thousand target pixels a frame, and
// their scaling was most of what full screen cost beyond a window. So the common case, two taps
// on both axes (every enlargement that is not a whole factor), has kernels of its own for
// processors with AVX2 (area_scale_avx2.h): one for any such size, and one for sizes whose
// weights are all multiples of 64 (16:9 screens: 1024 x 768 to 1440 x 1080 or 2880 x 2160), which
// does the same work on 16-bit lanes. The fastest one the processor runs and the sizes allow is
// chosen. Each computes the very integers the portable loops compute, so every way of scaling
// gives the same bytes; the tests hold each way against the reference and the portable loops.
//
// Only what changed is scaled: TargetOf names the target rectangle a changed source rectangle
// reaches (its footprint grown to whole target pixels), and the screen's backend scales and shows
// just that.
//
// The pointer goes the other way: a target pixel stands for the source pixel under its centre
// (FrameOf), and a source pixel is shown around the target pixel under its own centre (ScreenOf);
// when enlarging, the two are exact inverses of each other, so a press lands on the frame pixel
// under the pointer's tip at every factor.
//
// Pixels are four bytes, 0x00RRGGBB stored little-endian (the X server's own format at depth 24);
// the fourth byte of a target pixel is written as 0.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend.h"

namespace dh {

// Where a picture of source size sw x sh is shown in a target of tw x th: centred, aspect kept,
// as large as fits, the rest black. A whole factor is taken when it fills the largest fit to
// within kWholeFactorSlack per cent. An empty rectangle for an empty source or target.
ScreenRect ScaledAreaOf(uint32_t sw, uint32_t sh, uint32_t tw, uint32_t th);
inline constexpr uint32_t kWholeFactorSlack = 5;

// One axis of a scaled area: the source pixel that a target coordinate (relative to the area)
// stands for, and the target coordinate that shows a source pixel's centre.
int32_t FrameOf(int32_t target, uint32_t sourceSize, uint32_t targetSize);
int32_t ScreenOf(int32_t source, uint32_t sourceSize, uint32_t targetSize);

// Pixels of four bytes, rows `pitch` bytes apart.
struct PixelsConst {
    const uint8_t* pixels;
    uint32_t pitch;
};
struct PixelsMutable {
    uint8_t* pixels;
    uint32_t pitch;
};

// The ways a scaling can run: the portable loops, the AVX2 kernel for two taps on both axes, and
// its variant for weights that are all multiples of 64 (the full screens of 16:9 displays).
enum class AreaScaleWay { Portable, Avx2, Avx2Short };

class AreaScaler {
  public:
    // Prepares the weights for scaling sw x sh into tw x th; false for an empty or over-large size
    // (each at most 16384, and a reduction by at most 63 times). Nothing is done when the sizes are
    // the ones prepared already.
    bool Prepare(uint32_t sw, uint32_t sh, uint32_t tw, uint32_t th);
    uint32_t SourceWidth() const { return columns_.source; }
    uint32_t SourceHeight() const { return rows_.source; }
    uint32_t TargetWidth() const { return columns_.target; }
    uint32_t TargetHeight() const { return rows_.target; }

    // The target rectangle whose pixels depend on the source rectangle (cut to the source first);
    // empty when nothing does.
    ScreenRect TargetOf(const ScreenRect& source) const;
    // Scales the target rectangle `target` (cut to the target size) from the whole source into
    // `into`, whose first pixel is the target's top-left.
    // The fastest way that Accepts the prepared sizes is taken.
    void Scale(PixelsConst source, PixelsMutable into, const ScreenRect& target);
    // Whether the way can scale the prepared sizes on this processor (Portable always can), and
    // a scaling the given way, the portable one where it cannot.
    bool Accepts(AreaScaleWay way) const;
    void Scale(PixelsConst source, PixelsMutable into, const ScreenRect& target, AreaScaleWay way);

  private:
    struct Axis {
        uint32_t source = 0;
        uint32_t target = 0;
        uint32_t taps = 0;              // source pixels each target pixel sums
        std::vector<uint32_t> first;    // per target pixel: its first source pixel
        std::vector<uint32_t> weights;  // per target pixel: `taps` weights summing to 4096
        uint32_t shift = 0;             // every weight is a multiple of 2^shift
        bool Prepare(uint32_t sourceSize, uint32_t targetSize);
    };
    void RowReduce(PixelsConst source, uint32_t row, uint32_t x0, uint32_t x1, uint32_t* into);
    Axis columns_;
    Axis rows_;
    // The ring of source rows reduced to the target's columns: for each slot the source row it
    // holds (or none), and the three channels of each column.
    std::vector<uint32_t> ring_;
    std::vector<int64_t> ringRow_;
    // The AVX2 kernels' sums of two source rows, four per source column, and the short one's
    // column weights, eight per target column (see area_scale_avx2.h).
    std::vector<int32_t> columnSums_;
    std::vector<int16_t> columnSumsShort_;
    std::vector<int16_t> columnPairs_;
};

// The same scaling computed slowly in double precision from each target pixel's footprint.
void AreaScaleReference(PixelsConst source, uint32_t sw, uint32_t sh, PixelsMutable into,
                        uint32_t tw, uint32_t th, const ScreenRect& target);

}  // namespace dh
