#include "platform/area_scale.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/area_scale_avx2.h"

namespace dh {

namespace {

constexpr uint32_t kWeightOne = 4096;  // the weights of one target pixel on one axis sum to this
constexpr uint32_t kLargest = 16384;
constexpr uint32_t kTapsAtMost = 64;

// Floor of a / b for b > 0 and any sign of a.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// A rectangle cut to 0, 0, w, h; empty (all zero) when nothing is left.
ScreenRect Cut(const ScreenRect& r, uint32_t w, uint32_t h) {
    const int64_t x0 = std::max<int64_t>(r.x, 0);
    const int64_t y0 = std::max<int64_t>(r.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{r.x} + std::max<int64_t>(r.w, 0), w);
    const int64_t y1 = std::min<int64_t>(int64_t{r.y} + std::max<int64_t>(r.h, 0), h);
    if (x0 >= x1 || y0 >= y1) return {};
    return {static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
            static_cast<int32_t>(y1 - y0)};
}

}  // namespace

ScreenRect ScaledAreaOf(uint32_t sw, uint32_t sh, uint32_t tw, uint32_t th) {
    if (sw == 0 || sh == 0 || tw == 0 || th == 0) return {};
    uint64_t w = tw;
    uint64_t h = th;
    if (uint64_t{tw} * sh > uint64_t{th} * sw) {
        w = uint64_t{th} * sw / sh;  // wider than the source: bars left and right
    } else {
        h = uint64_t{tw} * sh / sw;  // taller: bars above and below
    }
    const uint64_t whole = std::min(tw / sw, th / sh);
    if (whole >= 1 && whole * sw * 100 >= (100 - kWholeFactorSlack) * w) {
        w = whole * sw;
        h = whole * sh;
    }
    w = std::max<uint64_t>(w, 1);
    h = std::max<uint64_t>(h, 1);
    return {static_cast<int32_t>((tw - w) / 2), static_cast<int32_t>((th - h) / 2),
            static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

int32_t FrameOf(int32_t target, uint32_t sourceSize, uint32_t targetSize) {
    if (targetSize == 0) return 0;
    // The source pixel under the target pixel's centre, target + 1/2.
    return static_cast<int32_t>(
        FloorDiv((2 * int64_t{target} + 1) * sourceSize, 2 * int64_t{targetSize}));
}

int32_t ScreenOf(int32_t source, uint32_t sourceSize, uint32_t targetSize) {
    if (sourceSize == 0) return 0;
    return static_cast<int32_t>(
        FloorDiv((2 * int64_t{source} + 1) * targetSize, 2 * int64_t{sourceSize}));
}

// Lengths are measured in units of 1 / (source x target) pixels, so that every footprint edge is
// a whole number: target pixel t covers [t S, (t + 1) S) and source pixel s covers [s T, (s + 1)
// T).
bool AreaScaler::Axis::Prepare(uint32_t sourceSize, uint32_t targetSize) {
    if (sourceSize == 0 || targetSize == 0 || sourceSize > kLargest || targetSize > kLargest)
        return false;
    const uint64_t S = sourceSize;
    const uint64_t T = targetSize;
    uint32_t most = 1;
    for (uint64_t t = 0; t < T; ++t) {
        const uint64_t from = t * S / T;
        const uint64_t to = ((t + 1) * S + T - 1) / T;  // one past the last source pixel touched
        most = std::max(most, static_cast<uint32_t>(to - from));
    }
    if (most > kTapsAtMost) return false;  // a reduction too strong to be worth a picture
    source = sourceSize;
    target = targetSize;
    taps = most;
    first.assign(T, 0);
    weights.assign(T * taps, 0);
    for (uint64_t t = 0; t < T; ++t) {
        const uint64_t from = t * S / T;
        const uint64_t to = ((t + 1) * S + T - 1) / T;
        // Every target pixel sums the same number of taps; near the far edge the window of taps
        // moves left and the extra ones weigh nothing.
        const uint64_t start = std::min<uint64_t>(from, S - taps);
        uint32_t* w = &weights[t * taps];
        uint32_t sum = 0;
        uint32_t largest = 0;
        for (uint64_t s = from; s < to; ++s) {
            const uint64_t covered = std::min((t + 1) * S, (s + 1) * T) - std::max(t * S, s * T);
            const auto weight = static_cast<uint32_t>((covered * kWeightOne + S / 2) / S);
            w[s - start] = weight;
            sum += weight;
            if (weight > w[largest]) largest = static_cast<uint32_t>(s - start);
        }
        // Rounding may leave the sum a little off: the largest weight takes the difference, so
        // that a plain area stays exactly its colour.
        w[largest] = w[largest] + kWeightOne - sum;
        first[t] = static_cast<uint32_t>(start);
    }
    uint32_t all = 0;
    for (const uint32_t w : weights)
        all |= w;
    shift = static_cast<uint32_t>(std::countr_zero(all));  // all is at least 4096
    return true;
}

bool AreaScaler::Prepare(uint32_t sw, uint32_t sh, uint32_t tw, uint32_t th) {
    if (columns_.source == sw && columns_.target == tw && rows_.source == sh &&
        rows_.target == th && sw != 0)
        return true;
    Axis columns;
    Axis rows;
    if (!columns.Prepare(sw, tw) || !rows.Prepare(sh, th)) return false;
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    columnPairs_.clear();
    if (columns_.taps == 2 && columns_.shift >= kAreaScaleShortShift) {
        columnPairs_.resize(size_t{columns_.target} * 8);
        for (size_t x = 0; x < columns_.target; ++x) {
            for (size_t k = 0; k < 8; ++k)
                columnPairs_[x * 8 + k] =
                    static_cast<int16_t>(columns_.weights[x * 2 + k % 2] >> columns_.shift);
        }
    }
    return true;
}

ScreenRect AreaScaler::TargetOf(const ScreenRect& source) const {
    const ScreenRect r = Cut(source, columns_.source, rows_.source);
    if (r.w == 0) return {};
    // Target pixel t touches source pixels [t S / T, (t + 1) S / T): those that reach into
    // [x0, x1) run from floor(x0 T / S) to ceil(x1 T / S) - 1.
    const auto span = [](int64_t from, int64_t to, const Axis& axis, int32_t& at, int32_t& size) {
        const int64_t S = axis.source;
        const int64_t T = axis.target;
        const int64_t first = from * T / S;
        const int64_t end = std::min<int64_t>((to * T + S - 1) / S, T);
        at = static_cast<int32_t>(first);
        size = static_cast<int32_t>(end - first);
    };
    ScreenRect t;
    span(r.x, int64_t{r.x} + r.w, columns_, t.x, t.w);
    span(r.y, int64_t{r.y} + r.h, rows_, t.y, t.h);
    return t;
}

// One source row reduced to the target columns [x0, x1): four channel sums per column (blue,
// green, red, and the unused byte), each at most 255 x 4096.
void AreaScaler::RowReduce(PixelsConst source, uint32_t row, uint32_t x0, uint32_t x1,
                           uint32_t* into) {
    const uint8_t* line = source.pixels + static_cast<size_t>(row) * source.pitch;
    const uint32_t taps = columns_.taps;
    for (uint32_t x = x0; x < x1; ++x, into += 4) {
        const uint8_t* p = line + static_cast<size_t>(columns_.first[x]) * 4;
        const uint32_t* w = &columns_.weights[static_cast<size_t>(x) * taps];
        uint32_t b = 0, g = 0, r = 0;
        for (uint32_t k = 0; k < taps; ++k, p += 4) {
            b += p[0] * w[k];
            g += p[1] * w[k];
            r += p[2] * w[k];
        }
        into[0] = b;
        into[1] = g;
        into[2] = r;
        into[3] = 0;
    }
}

bool AreaScaler::Accepts(AreaScaleWay way) const {
    switch (way) {
        case AreaScaleWay::Portable:
            return true;
        case AreaScaleWay::Avx2:
            return columns_.taps == 2 && rows_.taps == 2 && AreaScaleAvx2Available();
        case AreaScaleWay::Avx2Short:
            return Accepts(AreaScaleWay::Avx2) && !columnPairs_.empty() &&
                   rows_.shift >= kAreaScaleShortShift && columns_.shift + rows_.shift <= 23;
    }
    return false;
}

void AreaScaler::Scale(PixelsConst source, PixelsMutable into, const ScreenRect& target) {
    for (const AreaScaleWay way : {AreaScaleWay::Avx2Short, AreaScaleWay::Avx2}) {
        if (Accepts(way)) return Scale(source, into, target, way);
    }
    Scale(source, into, target, AreaScaleWay::Portable);
}

void AreaScaler::Scale(PixelsConst source, PixelsMutable into, const ScreenRect& target,
                       AreaScaleWay way) {
    const ScreenRect r = Cut(target, columns_.target, rows_.target);
    if (r.w == 0) return;
    const auto x0 = static_cast<uint32_t>(r.x);
    const auto x1 = x0 + static_cast<uint32_t>(r.w);
    if (way == AreaScaleWay::Avx2Short && Accepts(way)) {
        columnSumsShort_.resize(size_t{columns_.first[x1 - 1] + 2 - columns_.first[x0]} * 4);
        AreaScaleTwoTapsShortAvx2({source, into, x0, x1, static_cast<uint32_t>(r.y),
                                   static_cast<uint32_t>(r.y + r.h), columns_.first.data(),
                                   columnPairs_.data(), rows_.first.data(), rows_.weights.data(),
                                   columns_.shift, rows_.shift, columnSumsShort_.data()});
        return;
    }
    if (way == AreaScaleWay::Avx2 && Accepts(way)) {
        columnSums_.resize(size_t{columns_.first[x1 - 1] + 2 - columns_.first[x0]} * 4);
        AreaScaleTwoTapsAvx2({source, into, x0, x1, static_cast<uint32_t>(r.y),
                              static_cast<uint32_t>(r.y + r.h), columns_.first.data(),
                              columns_.weights.data(), rows_.first.data(), rows_.weights.data(),
                              columnSums_.data()});
        return;
    }
    const size_t lane = static_cast<size_t>(r.w) * 4;  // channel sums per reduced row
    const uint32_t taps = rows_.taps;
    ring_.resize(lane * taps);
    ringRow_.assign(taps, -1);
    for (uint32_t y = static_cast<uint32_t>(r.y); y < static_cast<uint32_t>(r.y + r.h); ++y) {
        const uint32_t first = rows_.first[y];
        const uint32_t* wy = &rows_.weights[static_cast<size_t>(y) * taps];
        // Rows are visited downwards, so the `taps` rows a target row needs are distinct slots of
        // the ring, and each source row is reduced once while it is needed.
        const uint32_t* lines[kTapsAtMost];
        uint32_t weightOf[kTapsAtMost];
        uint32_t used = 0;
        for (uint32_t k = 0; k < taps; ++k) {
            if (wy[k] == 0) continue;
            const uint32_t row = first + k;
            const size_t slot = row % taps;
            uint32_t* line = &ring_[slot * lane];
            if (ringRow_[slot] != row) {
                RowReduce(source, row, x0, x1, line);
                ringRow_[slot] = row;
            }
            lines[used] = line;
            weightOf[used] = wy[k];
            ++used;
        }
        uint8_t* out =
            into.pixels + static_cast<size_t>(y) * into.pitch + static_cast<size_t>(x0) * 4;
        // Each sum is at most 255 x 4096 x 4096 + 2^23, below 2^32.
        constexpr uint32_t kHalf = 1u << 23;
        if (used == 1) {
            const uint32_t* a = lines[0];
            const uint32_t wa = weightOf[0];
            for (size_t i = 0; i < lane; ++i)
                out[i] = static_cast<uint8_t>((a[i] * wa + kHalf) >> 24);
        } else if (used == 2) {
            const uint32_t* a = lines[0];
            const uint32_t* b = lines[1];
            const uint32_t wa = weightOf[0];
            const uint32_t wb = weightOf[1];
            for (size_t i = 0; i < lane; ++i)
                out[i] = static_cast<uint8_t>((a[i] * wa + b[i] * wb + kHalf) >> 24);
        } else {
            for (size_t i = 0; i < lane; ++i) {
                uint32_t sum = kHalf;
                for (uint32_t k = 0; k < used; ++k)
                    sum += lines[k][i] * weightOf[k];
                out[i] = static_cast<uint8_t>(sum >> 24);
            }
        }
    }
}

}  // namespace dh
