#include "platform/area_scale_avx2.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DECKHAVEN_AREA_SCALE_AVX2 1
#endif

namespace dh {

#if defined(DECKHAVEN_AREA_SCALE_AVX2)

namespace {

#define DH_AVX2 __attribute__((target("avx2")))

// Four source pixels of two rows summed per channel with the row weights (both in every 32-bit
// lane of `rowWeights`, the first in the low half): the 16 sums of pixels i to i + 3 into `sums`.
DH_AVX2 inline void ColumnSums4(const uint8_t* upper, const uint8_t* lower, __m256i rowWeights,
                                int32_t* sums) {
    const __m256i a =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper)));
    const __m256i b =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lower)));
    // Each half holds two pixels; the channels of the two rows interleaved, one pixel a side.
    const __m256i evenSums = _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), rowWeights);  // 0, 2
    const __m256i oddSums = _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), rowWeights);   // 1, 3
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums),
                        _mm256_permute2x128_si256(evenSums, oddSums, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + 8),
                        _mm256_permute2x128_si256(evenSums, oddSums, 0x31));
}

// Eight source pixels of two rows summed per channel with the row weights (each below 128, both
// in every 16-bit lane of `rowWeights`, the first in the low byte), as 16-bit sums of pixels i to
// i + 7 into `sums`.
DH_AVX2 inline void ColumnSums8Short(const uint8_t* upper, const uint8_t* lower, __m256i rowWeights,
                                     int16_t* sums) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower));
    // Each half holds four pixels; the bytes of the two rows interleaved, two pixels a side.
    const __m256i low = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), rowWeights);   // 0 1, 4 5
    const __m256i high = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), rowWeights);  // 2 3, 6 7
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums),
                        _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + 16),
                        _mm256_permute2x128_si256(low, high, 0x31));
}

// The target pixels of one row from the 32-bit column sums: each from the sums of its two source
// columns, a 32-bit product per channel.
struct WidePixels {
    const int32_t* sums;  // from source column s0 on
    uint32_t s0;
    const uint32_t* first;
    const uint32_t* weights;

    // Four channels in 32-bit lanes, each below 256.
    DH_AVX2 __m128i One(uint32_t x) const {
        uint64_t pair = 0;
        std::memcpy(&pair, weights + 2 * x, sizeof pair);
        const __m256i spread =
            _mm256_permutevar8x32_epi32(_mm256_set1_epi64x(static_cast<long long>(pair)),
                                        _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1));
        const __m256i products = _mm256_mullo_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + 4 * (first[x] - s0))),
            spread);
        // At most 255 x 4096 x 4096 + 2^23 in all: the sum stays below 2^32, as an unsigned lane.
        const __m128i sum = _mm_add_epi32(
            _mm_add_epi32(_mm256_castsi256_si128(products), _mm256_extracti128_si256(products, 1)),
            _mm_set1_epi32(1 << 23));
        return _mm_srli_epi32(sum, 24);
    }
    // Pixels x to x + 3 as 16 bytes.
    DH_AVX2 __m128i Four(uint32_t x) const {
        return _mm_packus_epi16(_mm_packus_epi32(One(x), One(x + 1)),
                                _mm_packus_epi32(One(x + 2), One(x + 3)));
    }
};

// The same from the 16-bit column sums with the short weights: the channels of a pixel's two
// source columns side by side, one multiply-add, two pixels a register.
struct ShortPixels {
    const int16_t* sums;  // from source column s0 on
    uint32_t s0;
    const uint32_t* first;
    const int16_t* pairs;  // eight weights per target column
    uint32_t shift;        // 24 less both axes' shifts

    // The 16-bit sums of the pixel's two source columns, each channel of the first beside the same
    // channel of the second.
    DH_AVX2 __m128i Beside(uint32_t x) const {
        const __m128i beside = _mm_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
        return _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 4 * (first[x] - s0))), beside);
    }
    DH_AVX2 __m128i One(uint32_t x) const {
        const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 8 * x));
        const __m128i sum =
            _mm_add_epi32(_mm_madd_epi16(Beside(x), weights), _mm_set1_epi32(1 << (shift - 1)));
        return _mm_srli_epi32(sum, static_cast<int>(shift));
    }
    // Pixels at and at + 1 as [at | at + 1], channels in 32 bits. Both pixels' sums are loaded
    // into one register and shuffled there at once: one shuffle instead of two and an insert, all
    // three on the port the packing needs too.
    DH_AVX2 __m256i Two(uint32_t at) const {
        const __m256i both = _mm256_inserti128_si256(
            _mm256_castsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 4 * (first[at] - s0)))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 4 * (first[at + 1] - s0))), 1);
        const __m256i beside = _mm256_shuffle_epi8(
            both, _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9,
                                   2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15));
        const __m256i weights =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + 8 * at));
        return _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(beside, weights),
                                                  _mm256_set1_epi32(1 << (shift - 1))),
                                 static_cast<int>(shift));
    }
    DH_AVX2 __m128i Four(uint32_t x) const {
        // [x, x + 2 | x + 1, x + 3] in 16 bits, put in order, then in bytes.
        const __m256i words =
            _mm256_permute4x64_epi64(_mm256_packus_epi32(Two(x), Two(x + 2)), 0xD8);
        return _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    }
    // Pixels x to x + 7 as 32 bytes: packed to bytes in two steps for all eight, and put in order
    // once at the end (half the packing instructions of two times Four).
    DH_AVX2 __m256i Eight(uint32_t x) const {
        // [x, x + 2 | x + 1, x + 3] and [x + 4, x + 6 | x + 5, x + 7] in 16 bits, then in bytes:
        // x, x + 2, x + 4, x + 6 | x + 1, x + 3, x + 5, x + 7.
        const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(Two(x), Two(x + 2)),
                                                  _mm256_packus_epi32(Two(x + 4), Two(x + 6)));
        return _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    }
};

// One pixel's four channels (32-bit lanes, each below 256) as its four bytes, the fourth 0.
DH_AVX2 inline void PixelStore(uint8_t* to, __m128i channels) {
    const __m128i bytes = _mm_packus_epi16(_mm_packus_epi32(channels, channels), channels);
    const auto pixel = static_cast<uint32_t>(_mm_cvtsi128_si32(bytes)) & 0x00FFFFFFu;
    std::memcpy(to, &pixel, 4);
}

// A target row x0 to x1 from `out` on: eight pixels at a time where the pixels come so, then four,
// then the last ones singly; the fourth byte of each 0. (Stores that stream past the cache, since
// only the X server reads these pixels, were measured slower in a drag than these.)
template <class Pixels>
DH_AVX2 inline void RowStore(uint8_t* out, uint32_t x0, uint32_t x1, const Pixels& pixels) {
    const __m128i noFourthByte = _mm_set1_epi32(0x00FFFFFF);
    uint32_t x = x0;
    if constexpr (requires { pixels.Eight(x); }) {
        const __m256i noFourthBytes = _mm256_set1_epi32(0x00FFFFFF);
        for (; x + 8 <= x1; x += 8, out += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                                _mm256_and_si256(pixels.Eight(x), noFourthBytes));
    }
    for (; x + 4 <= x1; x += 4, out += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_and_si128(pixels.Four(x), noFourthByte));
    for (; x < x1; ++x, out += 4)
        PixelStore(out, pixels.One(x));
}

}  // namespace

bool AreaScaleAvx2Available() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

DH_AVX2 void AreaScaleTwoTapsAvx2(const AreaScaleTwoTaps& job) {
    const uint32_t s0 = job.columnFirst[job.x0];
    const uint32_t n = job.columnFirst[job.x1 - 1] + 2 - s0;  // source columns needed
    int32_t* const sums = job.sums;
    const WidePixels pixels{sums, s0, job.columnFirst, job.columnWeights};
    for (uint32_t y = job.y0; y < job.y1; ++y) {
        const uint8_t* upper = job.source.pixels +
                               static_cast<size_t>(job.rowFirst[y]) * job.source.pitch +
                               static_cast<size_t>(s0) * 4;
        const uint8_t* lower = upper + job.source.pitch;
        const uint32_t wa = job.rowWeights[2 * y];
        const uint32_t wb = job.rowWeights[2 * y + 1];
        if (n >= 4) {
            const __m256i rowWeights = _mm256_set1_epi32(static_cast<int>(wa | wb << 16));
            uint32_t i = 0;
            for (; i + 4 <= n; i += 4)
                ColumnSums4(upper + 4 * i, lower + 4 * i, rowWeights, sums + 4 * i);
            // The last block overlaps the one before; it writes the same sums again.
            if (i < n)
                ColumnSums4(upper + 4 * (n - 4), lower + 4 * (n - 4), rowWeights,
                            sums + 4 * (n - 4));
        } else {
            for (uint32_t i = 0; i < 4 * n; ++i)
                sums[i] = static_cast<int32_t>(upper[i] * wa + lower[i] * wb);
        }
        RowStore(job.into.pixels + static_cast<size_t>(y) * job.into.pitch +
                     static_cast<size_t>(job.x0) * 4,
                 job.x0, job.x1, pixels);
    }
}

DH_AVX2 void AreaScaleTwoTapsShortAvx2(const AreaScaleTwoTapsShort& job) {
    const uint32_t s0 = job.columnFirst[job.x0];
    const uint32_t n = job.columnFirst[job.x1 - 1] + 2 - s0;  // source columns needed
    int16_t* const sums = job.sums;
    const ShortPixels pixels{sums, s0, job.columnFirst, job.columnPairs,
                             24 - job.columnShift - job.rowShift};
    for (uint32_t y = job.y0; y < job.y1; ++y) {
        const uint8_t* upper = job.source.pixels +
                               static_cast<size_t>(job.rowFirst[y]) * job.source.pitch +
                               static_cast<size_t>(s0) * 4;
        const uint8_t* lower = upper + job.source.pitch;
        const uint32_t wa = job.rowWeights[2 * y] >> job.rowShift;
        const uint32_t wb = job.rowWeights[2 * y + 1] >> job.rowShift;
        if (n >= 8) {
            const __m256i rowWeights = _mm256_set1_epi16(static_cast<int16_t>(wa | wb << 8));
            uint32_t i = 0;
            for (; i + 8 <= n; i += 8)
                ColumnSums8Short(upper + 4 * i, lower + 4 * i, rowWeights, sums + 4 * i);
            // The last block overlaps the one before; it writes the same sums again.
            if (i < n)
                ColumnSums8Short(upper + 4 * (n - 8), lower + 4 * (n - 8), rowWeights,
                                 sums + 4 * (n - 8));
        } else {
            for (uint32_t i = 0; i < 4 * n; ++i)
                sums[i] = static_cast<int16_t>(upper[i] * wa + lower[i] * wb);
        }
        RowStore(job.into.pixels + static_cast<size_t>(y) * job.into.pitch +
                     static_cast<size_t>(job.x0) * 4,
                 job.x0, job.x1, pixels);
    }
}

#undef DH_AVX2

#else

bool AreaScaleAvx2Available() {
    return false;
}

// Never called where the processor check above says no.
void AreaScaleTwoTapsAvx2(const AreaScaleTwoTaps&) {}
void AreaScaleTwoTapsShortAvx2(const AreaScaleTwoTapsShort&) {}

#endif

}  // namespace dh
