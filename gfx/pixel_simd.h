// Row loops of the pixel routine family for what makes up a whole frame: 24-bit pictures narrowed
// to 15 or 16 bits or widened to 32, 24-bit pictures with transparent black put onto 24 bits,
// short rows copied as they are, and plain fills of 15, 16 and 24-bit rows. Only
// pixel_family_impl.h includes this; each loop gives exactly what the per-pixel formulas of the
// family give.
//
// The 24-bit source rows follow the 26-byte image header without padding, so nothing here assumes
// any alignment: all loads and stores are unaligned, and no loop reads a byte past the pixels it
// was given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
#define DECKHAVEN_PIXEL_SSSE3 1
#endif

namespace dh::pixel::simd {

#if defined(__SSE2__)
inline __m128i LoadU(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void StoreU(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The three words of each pixel pair: for pixels 2q and 2q + 1 (bytes 6q to 6q + 5),
// lane q of w0 gets the word at byte 6q, of w1 the word at 6q + 2, of w2 the word at 6q + 4.
// SSE2 has no byte shuffle, so each pair is loaded on its own (8 bytes: its three words and one
// more) and the loads are interleaved word by word, then dword by dword, then by halves: a 4 x 4
// transposition of words. The last pair of a block is loaded from 2 bytes earlier and shifted, so
// that no load reaches past the block.
inline __m128i LoadPair(const uint8_t* s) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
}
inline __m128i LoadLastPair(const uint8_t* s) {
    return _mm_srli_epi64(LoadPair(s - 2), 16);
}
inline void PairWords16(const uint8_t* s, __m128i& w0, __m128i& w1, __m128i& w2) {
    const __m128i a01 = _mm_unpacklo_epi16(LoadPair(s), LoadPair(s + 6));
    const __m128i a23 = _mm_unpacklo_epi16(LoadPair(s + 12), LoadPair(s + 18));
    const __m128i a45 = _mm_unpacklo_epi16(LoadPair(s + 24), LoadPair(s + 30));
    const __m128i a67 = _mm_unpacklo_epi16(LoadPair(s + 36), LoadLastPair(s + 42));
    const __m128i low01 = _mm_unpacklo_epi32(a01, a23), low23 = _mm_unpacklo_epi32(a45, a67);
    w0 = _mm_unpacklo_epi64(low01, low23);
    w1 = _mm_unpackhi_epi64(low01, low23);
    w2 = _mm_unpacklo_epi64(_mm_unpackhi_epi32(a01, a23), _mm_unpackhi_epi32(a45, a67));
}
// The same for 8 pixels (24 bytes), in lanes 0 to 3.
inline void PairWords8(const uint8_t* s, __m128i& w0, __m128i& w1, __m128i& w2) {
    const __m128i a01 = _mm_unpacklo_epi16(LoadPair(s), LoadPair(s + 6));
    const __m128i a23 = _mm_unpacklo_epi16(LoadPair(s + 12), LoadLastPair(s + 18));
    const __m128i low = _mm_unpacklo_epi32(a01, a23);
    w0 = low;
    w1 = _mm_unpackhi_epi64(low, low);
    w2 = _mm_unpackhi_epi32(a01, a23);
}

// Narrows pixels 2q and 2q + 1 (lane q) from the three words their six bytes make: w0 = green and
// blue of the first, w1 = blue of the second and red of the first, w2 = red and green of the
// second. Returns the results for the first pixels in `even`, for the second in `odd`.
template <int Depth>
inline void NarrowWords(__m128i w0, __m128i w1, __m128i w2, __m128i& even, __m128i& odd) {
    auto mask = [](int m) { return _mm_set1_epi16(static_cast<int16_t>(m)); };
    const __m128i blue = _mm_and_si128(_mm_srli_epi16(w0, 3), mask(0x1F));
    const __m128i blueOdd = _mm_srli_epi16(w1, 11);
    if constexpr (Depth == 15) {
        // 0rrrrrgg gggbbbbb
        even = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_slli_epi16(w1, 7), mask(0x7C00)),
                                         _mm_and_si128(_mm_srli_epi16(w0, 6), mask(0x3E0))),
                            blue);
        odd = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi16(w2, 1), mask(0x7C00)),
                                        _mm_and_si128(_mm_slli_epi16(w2, 2), mask(0x3E0))),
                           blueOdd);
    } else {
        // rrrrrggg gggbbbbb
        even = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_slli_epi16(w1, 8), mask(0xF800)),
                                         _mm_and_si128(_mm_srli_epi16(w0, 5), mask(0x7E0))),
                            blue);
        odd = _mm_or_si128(_mm_or_si128(_mm_and_si128(w2, mask(0xF800)),
                                        _mm_and_si128(_mm_slli_epi16(w2, 3), mask(0x7E0))),
                           blueOdd);
    }
}

// Stores narrowed pixels; with Transparent, where a result is 0 the destination keeps its pixel.
template <bool Transparent>
inline void StoreNarrowed(uint8_t* d, __m128i v) {
    if constexpr (Transparent) {
        v = _mm_or_si128(v, _mm_and_si128(_mm_cmpeq_epi16(v, _mm_setzero_si128()), LoadU(d)));
    }
    StoreU(d, v);
}

// 16 pixels of a 24-bit row narrowed onto 15 or 16 bits.
template <int Depth, bool Transparent>
inline void Narrow16Pixels(uint8_t* d, const uint8_t* s) {
    __m128i w0, w1, w2, even, odd;
    PairWords16(s, w0, w1, w2);
    NarrowWords<Depth>(w0, w1, w2, even, odd);
    StoreNarrowed<Transparent>(d, _mm_unpacklo_epi16(even, odd));
    StoreNarrowed<Transparent>(d + 16, _mm_unpackhi_epi16(even, odd));
}

// 8 pixels, for the short rows a frame is full of (the gaps between cards and buttons).
template <int Depth, bool Transparent>
inline void Narrow8Pixels(uint8_t* d, const uint8_t* s) {
    __m128i w0, w1, w2, even, odd;
    PairWords8(s, w0, w1, w2);
    NarrowWords<Depth>(w0, w1, w2, even, odd);
    StoreNarrowed<Transparent>(d, _mm_unpacklo_epi16(even, odd));
}

// 8 pixels of a 24-bit row widened to 32 bits (fourth byte 0). Each half of a register gets the
// 8 bytes from the start of a pixel pair, and the second pixel of the pair moves up one byte.
inline void Widen8Pixels(uint8_t* d, const uint8_t* s) {
    const __m128i first = _mm_set_epi32(0, 0xFFFFFF, 0, 0xFFFFFF);
    const __m128i second = _mm_set_epi32(0xFFFFFF, 0, 0xFFFFFF, 0);
    auto widen = [&](__m128i pairs) {
        return _mm_or_si128(_mm_and_si128(pairs, first),
                            _mm_and_si128(_mm_slli_epi64(pairs, 8), second));
    };
    StoreU(d, widen(_mm_unpacklo_epi64(LoadPair(s), LoadPair(s + 6))));
    StoreU(d + 16, widen(_mm_unpacklo_epi64(LoadPair(s + 12), LoadLastPair(s + 18))));
}

// 16 pixels of a 24-bit row onto 24 bits, black (all three bytes 0) left out. Pictures with
// transparent black have it at their edges, so most runs of 16 pixels hold none and are copied
// as they are; only runs that mix both go pixel by pixel.
inline void Transparent16Pixels(uint8_t* d, const uint8_t* s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = LoadU(s), b = LoadU(s + 16), c = LoadU(s + 32);
    auto zeroBytes = [&](__m128i v) {
        return static_cast<uint64_t>(
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero))));
    };
    // Bit j: byte j of the 48 is 0; bit 3p of `black`: all three bytes of pixel p are.
    const uint64_t zeros = zeroBytes(a) | zeroBytes(b) << 16 | zeroBytes(c) << 32;
    constexpr uint64_t kFirstBytes = 0x249249249249ull;
    const uint64_t black = zeros & zeros >> 1 & zeros >> 2 & kFirstBytes;
    if (black == 0) {
        StoreU(d, a);
        StoreU(d + 16, b);
        StoreU(d + 32, c);
    } else if (black != kFirstBytes) {
        for (int p = 0; p < 16; ++p) {
            if ((black >> (3 * p) & 1) == 0) std::memcpy(d + 3 * p, s + 3 * p, 3);
        }
    }
}
#endif

// Runs Block (Size pixels at a time) over a row of n pixels and returns how many pixels are left
// for the caller's pixel loop. A row of Size or more that does not end on a block ends with one
// more block that overlaps the one before: the members that use this write the same bytes
// however often they run, since the source is not the destination.
template <int Size, int SrcBytes, int DstBytes, class Block>
inline int RowBlocks(uint8_t* d, const uint8_t* s, int n, Block block) {
    if (n < Size) return n;
    for (int x = 0; x + Size <= n; x += Size)
        block(d + DstBytes * x, s + SrcBytes * x);
    if (n % Size != 0) block(d + DstBytes * (n - Size), s + SrcBytes * (n - Size));
    return 0;
}

// A row of 24-bit pixels narrowed onto 15 or 16 bits (the destination format Dst of the family
// gives the depth and, for the pixels after the last block, the packing). With Transparent, pixels
// whose narrowed value is 0 leave the destination as it is (a dark grey that narrows to black
// counts as black).
template <class Dst, bool Transparent>
inline void RowNarrow24(uint8_t* d, const uint8_t* s, int n) {
#if defined(__SSE2__)
    n = RowBlocks<16, 3, 2>(d, s, n, Narrow16Pixels<Dst::kDepth, Transparent>);
    n = RowBlocks<8, 3, 2>(d, s, n, Narrow8Pixels<Dst::kDepth, Transparent>);
#endif
    for (int x = 0; x < n; ++x, s += 3, d += 2) {
        const uint32_t v = Dst::Pack(static_cast<uint32_t>(s[0] | s[1] << 8 | s[2] << 16));
        if (Transparent && v == 0) continue;
        d[0] = static_cast<uint8_t>(v);
        d[1] = static_cast<uint8_t>(v >> 8);
    }
}

// A row of 24-bit pixels onto 24 bits, black (all three bytes 0) left out.
inline void RowTransparent24(uint8_t* d, const uint8_t* s, int n) {
#if defined(__SSE2__)
    n = RowBlocks<16, 3, 3>(d, s, n, Transparent16Pixels);
#endif
    for (int x = 0; x < n; ++x, s += 3, d += 3) {
        if ((s[0] | s[1] | s[2]) != 0) std::memcpy(d, s, 3);
    }
}

#if defined(DECKHAVEN_PIXEL_SSSE3)
// Whether the processor has SSSE3's byte shuffle, asked once. The library is built for the plain
// x86-64 instruction set; the widening copy that carries most of a 32-bit frame takes the shuffle
// where it exists, which makes it as fast as a plain copy of the widened bytes.
inline bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// 16 pixels of a 24-bit row widened to 32 bits (fourth byte 0): four loads of 16 bytes, each
// holding 4 pixels in its first 12 bytes (the last load is taken 4 bytes early, so that nothing
// past the 48 bytes of the block is read, and shifted back), each spread to 4 words by one shuffle.
__attribute__((target("ssse3"))) inline void Widen16PixelsSsse3(uint8_t* d, const uint8_t* s) {
    const __m128i spread =
        _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
    StoreU(d, _mm_shuffle_epi8(LoadU(s), spread));
    StoreU(d + 16, _mm_shuffle_epi8(LoadU(s + 12), spread));
    StoreU(d + 32, _mm_shuffle_epi8(LoadU(s + 24), spread));
    StoreU(d + 48, _mm_shuffle_epi8(_mm_srli_si128(LoadU(s + 32), 4), spread));
}

// A row of 24-bit pixels widened to 32 bits in blocks of 16, the last one overlapping the one
// before; returns the pixels left (only rows shorter than a block).
__attribute__((target("ssse3"))) inline int RowWiden24Ssse3(uint8_t* d, const uint8_t* s, int n) {
    if (n < 16) return n;
    int x = 0;
    for (; x + 16 <= n; x += 16)
        Widen16PixelsSsse3(d + 4 * x, s + 3 * x);
    if (x < n) Widen16PixelsSsse3(d + 4 * (n - 16), s + 3 * (n - 16));
    return 0;
}
#endif

// Copies a row of n bytes. The rows of a frame's pieces are mostly short (the gaps between cards
// and buttons are a few dozen bytes wide), and for those the call into the C library and its
// choice by size cost more than the copy: up to 128 bytes the copy is done here, in blocks of 16,
// 8, 4 or 1 bytes with the last block overlapping the one before.
inline void RowCopyBytes(uint8_t* d, const uint8_t* s, size_t n) {
    if (n > 128) {
        std::memcpy(d, s, n);
        return;
    }
#if defined(__SSE2__)
    if (n >= 16) {
        for (size_t i = 0; i + 16 <= n; i += 16)
            StoreU(d + i, LoadU(s + i));
        StoreU(d + n - 16, LoadU(s + n - 16));
        return;
    }
#endif
    auto blocks = [&](auto word) {
        constexpr size_t k = sizeof(word);
        for (size_t i = 0; i + k <= n; i += k) {
            std::memcpy(&word, s + i, k);
            std::memcpy(d + i, &word, k);
        }
        std::memcpy(&word, s + n - k, k);
        std::memcpy(d + n - k, &word, k);
    };
    if (n >= 8) {
        blocks(uint64_t{});
    } else if (n >= 4) {
        blocks(uint32_t{});
    } else {
        for (size_t i = 0; i < n; ++i)
            d[i] = s[i];
    }
}

#if defined(__SSE2__)
// Each byte of a and b averaged, rounded down: avg_epu8 rounds up, and taking off the low bit that
// the two bytes do not share gives the rounded-down mean.
inline __m128i BytesAverageDown(__m128i a, __m128i b) {
    return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
}
#endif

// A 24-bit colour (0x00RRGGBB) made ready for the rows of one span: its three bytes, and, when the
// rows are wide enough to use them, 16 pixels of it as 48 bytes in three registers that repeat it
// from a whole pixel on. Making the registers costs more than filling a narrow row, so a span
// makes them once for all of its rows, and not at all when no row holds 16 pixels.
class Colour24 {
  public:
    Colour24(uint32_t c, size_t width)
        : bytes_{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                 static_cast<uint8_t>(c >> 16)} {
#if defined(__SSE2__)
        if (width >= 16) {
            alignas(16) uint8_t pattern[48];
            for (int i = 0; i < 48; ++i)
                pattern[i] = bytes_[i % 3];
            p0_ = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern));
            p1_ = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern + 16));
            p2_ = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern + 32));
        }
#else
        (void)width;
#endif
    }

    // Fills a row of n pixels (n no more than the width given above).
    void RowFill(uint8_t* d, size_t n) const {
        size_t x = 0;
#if defined(__SSE2__)
        for (; x + 16 <= n; x += 16, d += 48) {
            StoreU(d, p0_);
            StoreU(d + 16, p1_);
            StoreU(d + 32, p2_);
        }
#endif
        for (; x < n; ++x, d += 3) {
            d[0] = bytes_[0];
            d[1] = bytes_[1];
            d[2] = bytes_[2];
        }
    }

    // Averages a row of n pixels with the colour, channel by channel, rounded down.
    void RowAverage(uint8_t* d, size_t n) const {
        size_t x = 0;
#if defined(__SSE2__)
        for (; x + 16 <= n; x += 16, d += 48) {
            StoreU(d, BytesAverageDown(LoadU(d), p0_));
            StoreU(d + 16, BytesAverageDown(LoadU(d + 16), p1_));
            StoreU(d + 32, BytesAverageDown(LoadU(d + 32), p2_));
        }
#endif
        for (; x < n; ++x, d += 3) {
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>((d[k] & bytes_[k]) + ((d[k] ^ bytes_[k]) >> 1));
        }
    }

  private:
#if defined(__SSE2__)
    __m128i p0_{}, p1_{}, p2_{};
#endif
    uint8_t bytes_[3];
};

// Averages a row of n 32-bit pixels with the colour c (0x00RRGGBB), channel by channel, rounded
// down; the fourth byte of every result is 0, as for every averaged pixel.
inline void RowAverageFill32(uint8_t* d, uint32_t c, size_t n) {
    size_t x = 0;
    c &= 0xFFFFFF;
#if defined(__SSE2__)
    const __m128i p = _mm_set1_epi32(static_cast<int32_t>(c)), low = _mm_set1_epi32(0xFFFFFF);
    for (; x + 4 <= n; x += 4, d += 16)
        StoreU(d, _mm_and_si128(BytesAverageDown(LoadU(d), p), low));
#endif
    for (; x < n; ++x, d += 4) {
        uint32_t v;
        std::memcpy(&v, d, 4);
        v = ((v & c) + (((v ^ c) & 0xFEFEFEFE) >> 1)) & 0xFFFFFF;
        std::memcpy(d, &v, 4);
    }
}

// Fills a row of n 15 or 16-bit pixels with the packed value v.
inline void RowFill16(uint8_t* d, uint32_t v, size_t n) {
    size_t x = 0;
#if defined(__SSE2__)
    const __m128i p = _mm_set1_epi16(static_cast<int16_t>(v));
    for (; x + 8 <= n; x += 8, d += 16)
        StoreU(d, p);
#endif
    for (; x < n; ++x, d += 2) {
        d[0] = static_cast<uint8_t>(v);
        d[1] = static_cast<uint8_t>(v >> 8);
    }
}

}  // namespace dh::pixel::simd
