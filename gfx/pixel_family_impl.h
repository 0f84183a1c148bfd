// The template behind every member of the pixel routine family (see pixel_family.h). Included
// only by the per-depth units pixel_family_<depth>.cpp, each of which instantiates one table.
#pragma once

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

#include "gfx/pixel_family.h"
#include "gfx/pixel_format.h"
#include "gfx/pixel_simd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dh::pixel {

// What a source format yields for one pixel: the colour as 0x00RRGGBB (plus the fourth byte for
// 32-bit sources), the value the transparency test looks at, and the alpha level.
struct SourcePixel {
    // For 32-bit sources the fourth byte is kept here; Compose masks it off except when a whole
    // word is copied onto a 32-bit destination.
    uint32_t colour;
    // Zero means transparent: the palette index, the raw 16-bit value, the 24-bit colour, the
    // whole 32-bit word, or for 48 bits the OR of all six bytes.
    uint32_t key;
    // This is 255 for every format but the 32-bit ones, where it is the fourth byte; only blending
    // from an alpha source reads it.
    uint32_t alpha;
};

// Entries are three bytes of red, green and blue levels. Each is masked to six bits and shifted
// two places further than its channel, multiplying it by 4, so level 63 becomes 252 and red lands
// in bits 16 to 23.
inline uint32_t PaletteColour(const uint8_t* palette, uint32_t index) {
    const uint8_t* e = palette + index * 3;
    return static_cast<uint32_t>(e[0] & 63) << 18 | static_cast<uint32_t>(e[1] & 63) << 10 |
           static_cast<uint32_t>(e[2] & 63) << 2;
}

// ---- operations ----
struct Copy {
    static constexpr PixelOp kOp = PixelOp::Copy;
    static constexpr bool kScaled = false;
};
struct Silhouette {
    static constexpr PixelOp kOp = PixelOp::Silhouette;
    static constexpr bool kScaled = false;
};
struct Brighten {
    static constexpr PixelOp kOp = PixelOp::Brighten;
    static constexpr bool kScaled = false;
};
struct Darken {
    static constexpr PixelOp kOp = PixelOp::Darken;
    static constexpr bool kScaled = false;
};
struct Scaled {
    static constexpr PixelOp kOp = PixelOp::Scaled;
    // kScaled makes a member walk the source through the 16.16 accumulators instead of srcX.
    static constexpr bool kScaled = true;
};

// ---- source formats ----
template <int B>
struct PalBits {
    static constexpr int kBits = B;
    static constexpr bool kPalette = true, kAlpha = false, kFullWord = false;
    // Indices are packed from the low bit of each byte upward. With B = 3 and i = 2 the index
    // starts at bit 6: row[0] >> 6 gives its two low bits, and row[1] << 2 supplies the third
    // before the mask keeps three bits.
    static SourcePixel Read(const uint8_t* row, uint32_t i, const uint8_t* palette) {
        uint32_t index;
        if constexpr (B == 8) {
            index = row[i];
        } else {
            const uint32_t bit = i * B;
            const uint32_t shift = bit & 7;
            uint32_t v = row[bit >> 3] >> shift;
            // Widths that divide 8 (1, 2, 4) never straddle a byte, so the second read is compiled
            // only for 3, 5, 6 and 7.
            if constexpr (8 % B != 0) {
                if (shift + B > 8) v |= static_cast<uint32_t>(row[(bit >> 3) + 1]) << (8 - shift);
            }
            index = v & ((1u << B) - 1);
        }
        return {PaletteColour(palette, index), index, 255};
    }
};
struct Pal1 : PalBits<1> {};
struct Pal2 : PalBits<2> {};
struct Pal3 : PalBits<3> {};
struct Pal4 : PalBits<4> {};
struct Pal5 : PalBits<5> {};
struct Pal6 : PalBits<6> {};
struct Pal7 : PalBits<7> {};
struct Pal8 : PalBits<8> {};
struct Rgb15 {
    static constexpr int kBits = 15;
    static constexpr bool kPalette = false, kAlpha = false, kFullWord = false;
    static SourcePixel Read(const uint8_t* row, uint32_t i, const uint8_t*) {
        const uint32_t v = Load16(row + 2 * i);
        // The key is the raw packed value, so against a 24- or 32-bit destination the transparency
        // test sees the source's own bits.
        return {ToRgb15::Unpack(v), v, 255};
    }
};
struct Rgb16 {
    static constexpr int kBits = 16;
    static constexpr bool kPalette = false, kAlpha = false, kFullWord = false;
    static SourcePixel Read(const uint8_t* row, uint32_t i, const uint8_t*) {
        const uint32_t v = Load16(row + 2 * i);
        return {ToRgb16::Unpack(v), v, 255};
    }
};
struct Rgb24 {
    static constexpr int kBits = 24;
    static constexpr bool kPalette = false, kAlpha = false, kFullWord = false;
    static SourcePixel Read(const uint8_t* row, uint32_t i, const uint8_t*) {
        const uint8_t* p = row + 3 * i;
        // The first byte of the pixel lands in the low bits, the blue of 0x00RRGGBB.
        const uint32_t c = p[0] | p[1] << 8 | p[2] << 16;
        return {c, c, 255};
    }
};
struct Rgb32 {
    static constexpr int kBits = 32;
    static constexpr bool kPalette = false, kAlpha = false, kFullWord = true;
    static SourcePixel Read(const uint8_t* row, uint32_t i, const uint8_t*) {
        // Transparent black is the whole value 0: black with a non-zero fourth byte is drawn.
        const uint32_t v = Load32(row + 4 * i);
        return {v, v, v >> 24};
    }
};
// This reads exactly as Rgb32; kAlpha alone makes the rules allow only plain and blend, and makes
// blend weigh each pixel by its own fourth byte.
struct Argb32 : Rgb32 {
    static constexpr bool kAlpha = true;
};
struct Rgb48 {
    static constexpr int kBits = 48;
    static constexpr bool kPalette = false, kAlpha = false, kFullWord = false;
    static SourcePixel Read(const uint8_t* row, uint32_t i, const uint8_t*) {
        const uint8_t* p = row + 6 * i;
        // Each channel is two little-endian bytes and only the high byte of each is kept, while
        // the key ORs all six. A pixel whose high bytes are zero but whose low bytes are not is
        // therefore still drawn, as black.
        return {static_cast<uint32_t>(p[1] | p[3] << 8 | p[5] << 16),
                static_cast<uint32_t>(p[0] | p[1] | p[2] | p[3] | p[4] | p[5]), 255};
    }
};

// ---- destinations: the tags of pixel_format.h ----

// ---- effect modes and transparency ----
struct Plain {
    // Each mode's number is its place in the Modes list and half its offset within a block of ten
    // table entries.
    static constexpr int kMode = 0;
};
struct Average {
    static constexpr int kMode = 1;
};
struct Blend {
    static constexpr int kMode = 2;
};
struct Add {
    static constexpr int kMode = 3;
};
struct Subtract {
    static constexpr int kMode = 4;
};
struct Opaque {
    static constexpr bool kOn = false;
};
struct Transparent {
    static constexpr bool kOn = true;
};

// Channel arithmetic on 0x00RRGGBB words; the fourth byte of the result is 0.
inline uint32_t AverageColour(uint32_t s, uint32_t d) {
    // Each byte is halved without carries between channels: the shared bits plus half the
    // differing ones, with the low bit of each difference dropped before the shift. s = 0x03 and d
    // = 0x01 give 1 + 1 = 2.
    return ((s & d) + (((s ^ d) & 0xFEFEFEFE) >> 1)) & 0xFFFFFF;
}
inline uint32_t BlendColour(uint32_t s, uint32_t d, uint32_t level) {
    // For a level between 1 and 255 the weights are level and 256 - level, so level 128 blends red
    // 255 over red 0 to 255 x 128 >> 8 = 127. Red and blue share one multiply because the two
    // weights sum to at most 256, so blue's product stays within 16 bits.
    const uint32_t ws = level & 255, wd = (256 - level) & 255;
    const uint32_t rb = ((s & 0xFF00FF) * ws + (d & 0xFF00FF) * wd) >> 8 & 0xFF00FF;
    const uint32_t g = ((s & 0xFF00) * ws + (d & 0xFF00) * wd) >> 8 & 0xFF00;
    return rb | g;
}
inline uint32_t AddColour(uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int k = 0; k < 24; k += 8) {
        // Saturates per channel: 200 + 100 gives 255 rather than carrying into the next channel.
        out |= std::min<uint32_t>(255, (s >> k & 255) + (d >> k & 255)) << k;
    }
    return out;
}
inline uint32_t SubtractColour(uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int k = 0; k < 24; k += 8) {
        const uint32_t a = d >> k & 255, b = s >> k & 255;
        // The destination minus the source, floored at 0 per channel.
        out |= (a > b ? a - b : 0) << k;
    }
    return out;
}

// The two rule lists a table is built from. MemberExists names the combinations that have a
// routine; NoRoutine names, each for its own reason, the ones that have none. They are written
// apart on purpose: a combination that neither names is an unset entry, and one that both name is
// a conflict, and the completeness check below refuses a table with either.
template <class Op, class Src, class Dst, class Mode, class T>
constexpr bool MemberExists() {
    // At 8 bits the only members are plain copies and scaled copies of palette indices of 4 to 8
    // bits. Elsewhere the opaque silhouette is dropped, and alpha sources keep only modes 0 and 2.
    if constexpr (Dst::kDepth == 8) {
        return (Op::kOp == PixelOp::Copy || Op::kOp == PixelOp::Scaled) && Src::kPalette &&
               Src::kBits >= 4 && Mode::kMode == 0;
    } else if constexpr (Op::kOp == PixelOp::Silhouette && !T::kOn) {
        return false;
    } else if constexpr (Src::kAlpha) {
        return Mode::kMode == 0 || Mode::kMode == 2;
    } else {
        return true;
    }
}

template <class Op, class Src, class Dst, class Mode, class T>
constexpr bool NoRoutine() {
    constexpr bool kEightBit = Dst::kDepth == 8;
    // Palette indices are copied as they are: an 8-bit destination has no image variants, ...
    constexpr bool kVariantOnIndices =
        kEightBit && Op::kOp != PixelOp::Copy && Op::kOp != PixelOp::Scaled;
    // ... takes no true colour (it would have to be matched to the palette), ...
    constexpr bool kTrueColourOnIndices = kEightBit && !Src::kPalette;
    // ... no packed indices of 1 to 3 bits, ...
    constexpr bool kNarrowIndices = kEightBit && Src::kPalette && Src::kBits < 4;
    // ... and cannot mix indices with effect modes.
    constexpr bool kEffectOnIndices = kEightBit && Mode::kMode != 0;
    // The silhouette always skips black: without transparency it has no meaning.
    constexpr bool kOpaqueSilhouette = !kEightBit && Op::kOp == PixelOp::Silhouette && !T::kOn;
    // A picture with its own alpha is copied or blended by it, never averaged, added or subtracted.
    constexpr bool kAlphaOtherThanBlend =
        !kEightBit && Src::kAlpha && Mode::kMode != 0 && Mode::kMode != 2;
    // A combination named by both lists becomes a Conflict entry, and one named by neither becomes
    // Unset; either fails the completeness check.
    return kVariantOnIndices || kTrueColourOnIndices || kNarrowIndices || kEffectOnIndices ||
           kOpaqueSilhouette || kAlphaOtherThanBlend;
}

template <class Op, class Src, class Dst, class Mode>
inline uint32_t Compose(const SourcePixel& p, const uint8_t* d, const PixelSpan& s) {
    if constexpr (Dst::kDepth == 8) {
        // At 8 bits the index is stored unchanged and no colour is worked out.
        return p.key;
    } else {
        uint32_t c = p.colour & 0xFFFFFF;
        if constexpr (Op::kOp == PixelOp::Silhouette) {
            // The silhouette colour in parameter is given in the destination's packed form and
            // widened here.
            c = Dst::Unpack(s.parameter);
        } else if constexpr (Op::kOp == PixelOp::Brighten) {
            c = AddColour(c, s.parameter);
        } else if constexpr (Op::kOp == PixelOp::Darken) {
            // The parameter is subtracted from the pixel's colour, each channel floored at 0.
            c = SubtractColour(s.parameter, c);
        }
        if constexpr (Mode::kMode == 0) {
            // A 32-bit picture copied onto a 32-bit one keeps its fourth byte (its alpha).
            if constexpr (Src::kFullWord && Dst::kDepth == 32 &&
                          (Op::kOp == PixelOp::Copy || Op::kOp == PixelOp::Scaled)) {
                // Keeps the whole source word, fourth byte included.
                return p.colour;
            }
            return c;
        } else if constexpr (Mode::kMode == 1) {
            return AverageColour(c, Dst::Load(d));
        } else if constexpr (Mode::kMode == 2) {
            // An alpha source blends by its own fourth byte; any other source uses the record's
            // level.
            return BlendColour(c, Dst::Load(d), Src::kAlpha ? p.alpha : s.level);
        } else {
            const uint32_t old = Dst::Load(d);
            // At 32 bits, add and subtract leave the destination's fourth byte as it was.
            const uint32_t keep = Dst::kDepth == 32 ? (old & 0xFF000000) : 0;
            if constexpr (Mode::kMode == 3) return AddColour(c, old) | keep;
            return SubtractColour(c, old) | keep;
        }
    }
}

template <class Src, class Dst>
inline bool Visible(const SourcePixel& p) {
    // Palette keys are indices, and 24- and 32-bit destinations take the source as it comes, so
    // the raw key decides.
    if constexpr (Src::kPalette || Dst::kDepth == 8 || Dst::kDepth == 24 || Dst::kDepth == 32) {
        return p.key != 0;
    } else {
        // At 15 and 16 bits a true-colour pixel is skipped when it packs to 0, even if its full
        // colour is not black.
        return Dst::Pack(p.colour) != 0;  // tested on the reduced colour
    }
}

// Fast loops for the copies that carry most of every frame.
inline void RowCopy24To32(uint8_t* d, const uint8_t* s, int n) {
#if defined(DECKHAVEN_PIXEL_SSSE3)
    if (simd::HasSsse3()) n = simd::RowWiden24Ssse3(d, s, n);
#endif
#if defined(__SSE2__)
    n = simd::RowBlocks<8, 3, 4>(d, s, n, simd::Widen8Pixels);
#endif
    int x = 0;
    // Three loads cover four pixels. a holds pixel 0 and the first byte of pixel 1, b the rest of
    // pixel 1 and two bytes of pixel 2, and c the last byte of pixel 2 and all of pixel 3. Each
    // store leaves the fourth byte 0.
    for (; x + 4 <= n; x += 4, s += 12, d += 16) {
        const uint32_t a = Load32(s), b = Load32(s + 4), c = Load32(s + 8);
        Store32(d, a & 0xFFFFFF);
        Store32(d + 4, (a >> 24 | b << 8) & 0xFFFFFF);
        Store32(d + 8, (b >> 16 | c << 16) & 0xFFFFFF);
        Store32(d + 12, c >> 8);
    }
    // Pixels left over after the blocks of four are widened one at a time.
    for (; x < n; ++x, s += 3, d += 4)
        Store32(d, s[0] | s[1] << 8 | s[2] << 16);
}

inline void RowAverage32(uint8_t* d, const uint8_t* s, int n) {
    int x = 0;
#if defined(__SSE2__)
    // Clears the fourth byte so that the vector result matches AverageColour.
    const __m128i low = _mm_set1_epi32(0xFFFFFF);
    for (; x + 4 <= n; x += 4) {
        const __m128i a = simd::LoadU(s + 4 * x);
        const __m128i b = simd::LoadU(d + 4 * x);
        simd::StoreU(d + 4 * x, _mm_and_si128(simd::BytesAverageDown(a, b), low));
    }
#endif
    for (; x < n; ++x)
        Store32(d + 4 * x, AverageColour(Load32(s + 4 * x), Load32(d + 4 * x)));
}

inline void RowBlend32(uint8_t* d, const uint8_t* s, int n, uint32_t level) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i ws = _mm_set1_epi16(static_cast<int16_t>(level & 255));
    const __m128i wd = _mm_set1_epi16(static_cast<int16_t>((256 - level) & 255));
    const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi32(0xFFFFFF);
    for (; x + 4 <= n; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * x));
        // s x L + d x (256 - L) is at most 255 x 256, so 16-bit lanes hold it unsigned.
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), ws),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wd));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), ws),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wd));
        // Dividing by 256 after the weighted sum matches BlendColour; packus then narrows each
        // lane back to a byte.
        lo = _mm_srli_epi16(lo, 8);
        hi = _mm_srli_epi16(hi, 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x),
                         _mm_and_si128(_mm_packus_epi16(lo, hi), low));
    }
#endif
    for (; x < n; ++x) {
        Store32(d + 4 * x, BlendColour(Load32(s + 4 * x), Load32(d + 4 * x), level));
    }
}

// Transparent black is the whole 32-bit value 0: black with a non-zero fourth byte is drawn.
inline void RowTransparent32(uint8_t* d, const uint8_t* s, int n) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= n; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * x));
        // Each lane whose source word is 0 becomes all ones and keeps the destination's bytes;
        // every other lane takes the source word whole.
        const __m128i black = _mm_cmpeq_epi32(a, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x),
                         _mm_or_si128(_mm_and_si128(black, b), _mm_andnot_si128(black, a)));
    }
#endif
    for (; x < n; ++x) {
        const uint32_t v = Load32(s + 4 * x);
        if (v != 0) Store32(d + 4 * x, v);
    }
}

// Fills a row of 32-bit pixels. Long rows go through the string instruction, which writes whole
// cache lines without reading them first; it is only fast on aligned addresses, and the 26-byte
// header leaves every pixel 2 bytes off, so it stores the pattern turned to the first 8-byte
// boundary and the loose bytes at both ends are written one by one.
inline void RowFill32(uint8_t* d, uint32_t c, size_t n) {
#if defined(__x86_64__)
    // Short rows stay on the vector stores below.
    if (n >= 256) {
        const size_t bytes = 4 * n;
        // Counts the bytes up to the next 8-byte boundary: 0 when d is aligned, 6 when d is 2
        // bytes past one.
        const size_t head = (8 - reinterpret_cast<uintptr_t>(d) % 8) % 8;
        for (size_t i = 0; i < head; ++i)
            d[i] = static_cast<uint8_t>(c >> (8 * (i % 4)));
        const uint32_t turned =
            head % 4 == 0 ? c : (c >> (8 * (head % 4)) | c << (32 - 8 * (head % 4)));
        const uint64_t pattern = turned | static_cast<uint64_t>(turned) << 32;
        uint8_t* at = d + head;
        // Counts the whole 8-byte words after the head; the remaining bytes, fewer than 8, are
        // left to the tail loop.
        size_t words = (bytes - head) / 8;
        asm volatile("rep stosq" : "+D"(at), "+c"(words) : "a"(pattern) : "memory");
        // Byte i of the row belongs to byte i % 4 of its pixel, the same rule the head loop uses.
        for (size_t i = head + (bytes - head) / 8 * 8; i < bytes; ++i) {
            d[i] = static_cast<uint8_t>(c >> (8 * (i % 4)));
        }
        return;
    }
#endif
    size_t x = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(c));
    for (; x + 4 <= n; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), v);
#endif
    for (; x < n; ++x)
        Store32(d + 4 * x, c);
}

template <class Op, class Src, class Dst, class Mode, class T>
void Member(const PixelSpan& s) {
    // These are the layouts that can be copied byte for byte. A 15-bit destination is not in the
    // list, and both 32-bit sources are.
    constexpr bool kSameFormat = (Dst::kDepth == 8 && Src::kBits == 8 && Src::kPalette) ||
                                 (Dst::kDepth == 16 && Src::kBits == 16) ||
                                 (Dst::kDepth == 24 && Src::kBits == 24) ||
                                 (Dst::kDepth == 32 && Src::kBits == 32);
    if constexpr (Op::kOp == PixelOp::Copy && Mode::kMode == 0 && !T::kOn && kSameFormat) {
        const size_t bytes = static_cast<size_t>(s.width) * Dst::kBytes;
        const uint8_t* src = s.src + static_cast<size_t>(s.srcX) * Dst::kBytes;
        // Taken only when both pictures are contiguous rows of exactly the drawn width.
        if (s.dstStride == static_cast<ptrdiff_t>(bytes) &&
            s.srcStride == static_cast<ptrdiff_t>(bytes)) {
            // Whole pictures: one copy, which lets the C library pick its best way for the size.
            std::memcpy(s.dst, src, bytes * static_cast<size_t>(s.height));
            return;
        }
        for (int y = 0; y < s.height; ++y) {
            // The format is the same, so srcX was turned into bytes above using the destination's
            // pixel size.
            simd::RowCopyBytes(s.dst + y * s.dstStride, src + y * s.srcStride, bytes);
        }
    } else if constexpr (Op::kOp == PixelOp::Copy && Mode::kMode == 0 && !T::kOn &&
                         Src::kBits == 24 && Dst::kDepth == 32) {
        for (int y = 0; y < s.height; ++y) {
            RowCopy24To32(s.dst + y * s.dstStride, s.src + y * s.srcStride + 3 * s.srcX, s.width);
        }
    } else if constexpr (Op::kOp == PixelOp::Copy && Mode::kMode == 0 && Src::kBits == 24 &&
                         (Dst::kDepth == 15 || Dst::kDepth == 16)) {
        for (int y = 0; y < s.height; ++y) {
            // Transparency is passed to the narrowing routine as a template argument, so both
            // settings come here.
            simd::RowNarrow24<Dst, T::kOn>(s.dst + y * s.dstStride,
                                           s.src + y * s.srcStride + 3 * s.srcX, s.width);
        }
    } else if constexpr (Op::kOp == PixelOp::Copy && Mode::kMode == 0 && T::kOn &&
                         Src::kBits == 24 && Dst::kDepth == 24) {
        for (int y = 0; y < s.height; ++y) {
            simd::RowTransparent24(s.dst + y * s.dstStride, s.src + y * s.srcStride + 3 * s.srcX,
                                   s.width);
        }
    } else if constexpr (Op::kOp == PixelOp::Copy && Mode::kMode == 0 && T::kOn &&
                         Src::kBits == 32 && Dst::kDepth == 32) {
        for (int y = 0; y < s.height; ++y) {
            RowTransparent32(s.dst + y * s.dstStride, s.src + y * s.srcStride + 4 * s.srcX,
                             s.width);
        }
    } else if constexpr (Op::kOp == PixelOp::Copy && Mode::kMode == 1 && !T::kOn &&
                         Src::kBits == 32 && !Src::kAlpha && Dst::kDepth == 32) {
        for (int y = 0; y < s.height; ++y) {
            RowAverage32(s.dst + y * s.dstStride, s.src + y * s.srcStride + 4 * s.srcX, s.width);
        }
    } else if constexpr (Op::kOp == PixelOp::Copy && Mode::kMode == 2 && !T::kOn &&
                         Src::kBits == 32 && !Src::kAlpha && Dst::kDepth == 32) {
        for (int y = 0; y < s.height; ++y) {
            RowBlend32(s.dst + y * s.dstStride, s.src + y * s.srcStride + 4 * s.srcX, s.width,
                       s.level);
        }
    } else if constexpr (Op::kOp == PixelOp::Copy && Src::kBits == 24 && Dst::kDepth == 32) {
        // Every other 24 -> 32 member widens a piece of the row into 32-bit pixels first and
        // hands it to the 32 -> 32 member of the same mode, whose loops are the fast ones. The
        // widened pixels carry a zero fourth byte, which is what the 24-bit member would write.
        constexpr int kChunk = 256;
        // A 1 KB stack buffer holds 256 widened pixels, so wide rows are handled in pieces of that
        // size.
        alignas(16) uint8_t wide[kChunk * 4];
        for (int y = 0; y < s.height; ++y) {
            const uint8_t* row = s.src + y * s.srcStride + 3 * static_cast<size_t>(s.srcX);
            for (int x = 0; x < s.width; x += kChunk) {
                const int n = std::min(kChunk, s.width - x);
                RowCopy24To32(wide, row + 3 * x, n);
                // Copies the whole record so the level and other fields reach the 32-bit member.
                // Only the piece's addresses and size change, and srcStride goes unused with
                // height 1.
                PixelSpan piece = s;
                piece.dst = s.dst + y * s.dstStride + 4 * x;
                piece.width = n;
                piece.height = 1;
                piece.src = wide;
                piece.srcX = 0;
                Member<Copy, Rgb32, ToRgb32, Mode, T>(piece);
            }
        }
    } else if constexpr (Op::kScaled && Mode::kMode == 0 && !T::kOn && kSameFormat &&
                         Dst::kDepth == 32) {
#if defined(__SSE2__)
        // Taken only for a step of exactly 2.0 in 16.16 that starts on a whole column; every other
        // step falls through to the column table.
        if (s.stepX == 2u << 16 && (s.startX & 0xFFFF) == 0) {
            // Halving, as the card pictures are shown: every second pixel, four at a time.
            uint32_t accY = s.startY;
            for (int y = 0; y < s.height; ++y, accY += s.stepY) {
                const uint8_t* row = s.src + static_cast<size_t>(accY >> 16) * s.srcStride +
                                     4 * static_cast<size_t>(s.startX >> 16);
                uint8_t* d = s.dst + y * s.dstStride;
                int x = 0;
                for (; x + 4 <= s.width; x += 4) {
                    // Reads eight source pixels per pass; the shuffle keeps lanes 0 and 2 of each
                    // load, which are pixels 0, 2, 4 and 6.
                    const __m128 a = _mm_loadu_ps(reinterpret_cast<const float*>(row + 8 * x));
                    const __m128 b = _mm_loadu_ps(reinterpret_cast<const float*>(row + 8 * x + 16));
                    _mm_storeu_ps(reinterpret_cast<float*>(d + 4 * x),
                                  _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
                }
                for (; x < s.width; ++x)
                    Store32(d + 4 * x, Load32(row + 8 * x));
            }
            return;
        }
#endif
        // The source columns are the same in every row: work them out once per piece of row.
        constexpr int kChunk = 256;
        uint32_t columns[kChunk];
        for (int x0 = 0; x0 < s.width; x0 += kChunk) {
            const int n = std::min(kChunk, s.width - x0);
            // The accumulator at the piece's first column, as if stepped x0 times from startX, in
            // the same wrapping 32-bit arithmetic.
            uint32_t accX = s.startX + s.stepX * static_cast<uint32_t>(x0);
            for (int x = 0; x < n; ++x, accX += s.stepX)
                columns[x] = 4 * (accX >> 16);
            uint32_t accY = s.startY;
            for (int y = 0; y < s.height; ++y, accY += s.stepY) {
                const uint8_t* row = s.src + static_cast<size_t>(accY >> 16) * s.srcStride;
                uint8_t* d = s.dst + y * s.dstStride + 4 * x0;
                for (int x = 0; x < n; ++x)
                    Store32(d + 4 * x, Load32(row + columns[x]));
            }
        }
    } else {
        // Scaled members step rows and columns with the accumulators; the others read srcX plus x
        // from row y.
        uint32_t accY = s.startY;
        for (int y = 0; y < s.height; ++y) {
            const uint8_t* row;
            if constexpr (Op::kScaled) {
                row = s.src + static_cast<size_t>(accY >> 16) * s.srcStride;
                accY += s.stepY;
            } else {
                row = s.src + y * s.srcStride;
            }
            uint8_t* d = s.dst + y * s.dstStride;
            uint32_t accX = s.startX;
            for (int x = 0; x < s.width; ++x, d += Dst::kBytes) {
                uint32_t i;
                if constexpr (Op::kScaled) {
                    i = accX >> 16;
                    accX += s.stepX;
                } else {
                    i = s.srcX + static_cast<uint32_t>(x);
                }
                const SourcePixel p = Src::Read(row, i, s.palette);
                if constexpr (T::kOn) {
                    // continue still runs the loop increment, so d moves past the skipped pixel.
                    if (!Visible<Src, Dst>(p)) continue;
                }
                // For the mixed modes, Compose reads the destination pixel before this store
                // overwrites it.
                Dst::Store(d, Compose<Op, Src, Dst, Mode>(p, d, s));
            }
        }
    }
}

// Fills: the colour (or, at 8 bits, the index) in s.parameter.
template <class Dst, class Mode>
void FillMember(const PixelSpan& s) {
    // At 8 bits only the low byte of the index is used, with one memset per row.
    if constexpr (Dst::kDepth == 8) {
        static_assert(Mode::kMode == 0, "indices are only filled plainly");
        for (int y = 0; y < s.height; ++y) {
            std::memset(s.dst + y * s.dstStride, static_cast<int>(s.parameter & 255),
                        static_cast<size_t>(s.width));
        }
    } else if constexpr (Mode::kMode == 0 && Dst::kDepth == 32) {
        // When the rows are contiguous, the whole area is filled as one row, which lets large
        // areas reach the string-instruction path.
        if (s.dstStride == 4 * static_cast<ptrdiff_t>(s.width)) {
            RowFill32(s.dst, s.parameter & 0xFFFFFF, static_cast<size_t>(s.width) * s.height);
            return;
        }
        for (int y = 0; y < s.height; ++y) {
            RowFill32(s.dst + y * s.dstStride, s.parameter & 0xFFFFFF,
                      static_cast<size_t>(s.width));
        }
    } else if constexpr (Mode::kMode == 0 && Dst::kDepth == 24) {
        const auto n = static_cast<size_t>(s.width);
        // The 24-bit colour helper is prepared once for the row width and reused by every row.
        const simd::Colour24 colour(s.parameter & 0xFFFFFF, n);
        for (int y = 0; y < s.height; ++y)
            colour.RowFill(s.dst + y * s.dstStride, n);
    } else if constexpr (Mode::kMode == 1 && Dst::kDepth == 24) {
        const auto n = static_cast<size_t>(s.width);
        const simd::Colour24 colour(s.parameter & 0xFFFFFF, n);
        for (int y = 0; y < s.height; ++y)
            colour.RowAverage(s.dst + y * s.dstStride, n);
    } else if constexpr (Mode::kMode == 1 && Dst::kDepth == 32) {
        for (int y = 0; y < s.height; ++y) {
            simd::RowAverageFill32(s.dst + y * s.dstStride, s.parameter & 0xFFFFFF,
                                   static_cast<size_t>(s.width));
        }
    } else if constexpr (Mode::kMode == 0) {
        // Only 15 and 16 bits reach this branch, and the colour is packed once for all rows.
        const uint32_t packed = Dst::Pack(s.parameter & 0xFFFFFF);
        for (int y = 0; y < s.height; ++y) {
            simd::RowFill16(s.dst + y * s.dstStride, packed, static_cast<size_t>(s.width));
        }
    } else {
        // The remaining mixed modes go through Compose as if copying a 24-bit pixel; the key is
        // set, but no transparency test runs.
        const SourcePixel p{s.parameter & 0xFFFFFF, 1, 255};
        for (int y = 0; y < s.height; ++y) {
            uint8_t* d = s.dst + y * s.dstStride;
            for (int x = 0; x < s.width; ++x, d += Dst::kBytes) {
                Dst::Store(d, Compose<Copy, Rgb24, Dst, Mode>(p, d, s));
            }
        }
    }
}

inline uint32_t GradientChannel(uint32_t start, int32_t step, int64_t k) {
    // The start is scaled to 16.16 and step times column is added; 64 bits keep step x k from
    // overflowing. Start 10 with a step of 0x8000 (one half) at k = 3 gives 11.5, stored as 11.
    // Results below 0 or above 255 are clamped.
    const int64_t v = (static_cast<int64_t>(start) << 16) + static_cast<int64_t>(step) * k;
    return static_cast<uint32_t>(std::clamp<int64_t>(v >> 16, 0, 255));
}

template <class Dst, class Mode>
void GradientMember(const PixelSpan& s) {
    static_assert(Dst::kDepth != 8, "a gradient has no palette index to step");
    {
        const uint32_t b0 = s.gradientStart & 255, g0 = s.gradientStart >> 8 & 255,
                       r0 = s.gradientStart >> 16 & 255;
        for (int y = 0; y < s.height; ++y) {
            uint8_t* d = s.dst + y * s.dstStride;
            for (int x = 0; x < s.width; ++x, d += Dst::kBytes) {
                // The column count continues from gradientFirst, so a clipped gradient resumes
                // where its left part would have ended. Every row uses the same colours.
                const int64_t k = static_cast<int64_t>(s.gradientFirst) + x;
                const SourcePixel p{GradientChannel(b0, s.gradientStep[0], k) |
                                        GradientChannel(g0, s.gradientStep[1], k) << 8 |
                                        GradientChannel(r0, s.gradientStep[2], k) << 16,
                                    1, 255};
                Dst::Store(d, Compose<Copy, Rgb24, Dst, Mode>(p, d, s));
            }
        }
    }
}

// ---- the one list of options ----
using Ops = std::tuple<Copy, Silhouette, Brighten, Darken, Scaled>;
using Formats = std::tuple<Pal1, Pal2, Pal3, Pal4, Pal5, Pal6, Pal7, Pal8, Rgb15, Rgb16, Rgb24,
                           Rgb32, Argb32, Rgb48>;
using Modes = std::tuple<Plain, Average, Blend, Add, Subtract>;
using Transparencies = std::tuple<Opaque, Transparent>;
// These tie the option lists to the constants of pixel_family.h, so an option added on one side
// only fails to compile.
static_assert(std::tuple_size_v<Ops> == kPixelOps);
static_assert(std::tuple_size_v<Formats> == kPixelFormats);
static_assert(std::tuple_size_v<Modes> == kPixelModes);
// PixelFormatFromField returns this index for 32 bits with alpha, so the tuple must hold Argb32 at
// that place.
static_assert(std::is_same_v<std::tuple_element_t<kPixelFormatArgb32, Formats>, Argb32>);

// How a table entry was filled (PixelEntryKind); the completeness check reads these, since the
// addresses of template functions cannot be compared in a constant expression.
struct Entry {
    // Null when the entry is Unset or Conflict; such a table is refused at compile time.
    PixelRoutine routine;
    PixelEntryKind kind;
};

// Conflict takes precedence when both rules name the combination.
template <bool Exists, bool Absent>
constexpr PixelEntryKind KindOf() {
    if constexpr (Exists && Absent) return PixelEntryKind::Conflict;
    if constexpr (Exists) return PixelEntryKind::Member;
    if constexpr (Absent) return PixelEntryKind::NoRoutine;
    return PixelEntryKind::Unset;
}

template <class Dst, size_t I>
constexpr Entry EntryAt() {
    // Inverse of PixelMemberIndex: I = 237 gives op 1 (Silhouette), format 23 % 14 = 9 (Rgb16),
    // mode 7 / 2 = 3 (Add) and transparency 1.
    constexpr size_t op = I / (kPixelFormats * 10), format = I / 10 % kPixelFormats,
                     mode = I % 10 / 2, t = I % 2;
    using O = std::tuple_element_t<op, Ops>;
    using S = std::tuple_element_t<format, Formats>;
    using M = std::tuple_element_t<mode, Modes>;
    using T = std::tuple_element_t<t, Transparencies>;
    // Checks the decoding against PixelMemberIndex for every entry.
    static_assert(static_cast<size_t>(PixelMemberIndex(O::kOp, format, M::kMode, T::kOn)) == I);
    constexpr PixelEntryKind kind =
        KindOf<MemberExists<O, S, Dst, M, T>(), NoRoutine<O, S, Dst, M, T>()>();
    // The transparent add or subtract entry takes whatever its opaque neighbour at I - 1 holds,
    // DrawNothing included, and is marked Shared whatever the rules say about it. The silhouette
    // is excluded because its opaque entry has no routine.
    if constexpr (mode >= 3 && t == 1 && O::kOp != PixelOp::Silhouette) {
        // Adding and subtracting black changes nothing: one routine serves both settings.
        return {EntryAt<Dst, I - 1>().routine, PixelEntryKind::Shared};
    } else if constexpr (kind == PixelEntryKind::Member) {
        return {&Member<O, S, Dst, M, T>, kind};
    } else if constexpr (kind == PixelEntryKind::NoRoutine) {
        return {&DrawNothing, kind};
    } else {
        return {nullptr, kind};
    }
}

template <class Dst, size_t... I>
constexpr PixelTable TableBuild(std::index_sequence<I...>) {
    // Every entry is worked out at compile time, so the table holds only addresses.
    return PixelTable{{EntryAt<Dst, I>().routine...}};
}

template <class Dst, size_t... I>
constexpr bool TableComplete(std::index_sequence<I...>) {
    constexpr PixelEntryKind kinds[] = {EntryAt<Dst, I>().kind...};
    size_t members = 0;
    for (PixelEntryKind k : kinds)
        members += k == PixelEntryKind::Member ? 1 : 0;
    // Also refuses a depth whose table has no member of its own.
    return PixelKindsComplete(kinds, sizeof...(I), kPixelMembersPerDepth) && members > 0;
}

// One table per destination tag; each per-depth unit instantiates only its own.
template <class Dst>
constexpr PixelTable kTable = TableBuild<Dst>(std::make_index_sequence<kPixelMembersPerDepth>());
template <class Dst>
constexpr bool kTableComplete =
    TableComplete<Dst>(std::make_index_sequence<kPixelMembersPerDepth>());

// Fills and gradients by effect mode, from rules of the same two kinds. Palette indices are only
// filled plainly; a gradient steps colours, which an 8-bit destination has none of.
template <class Dst, class Mode>
constexpr bool FillExists() {
    // A fill exists at 15, 16, 24 and 32 bits in every mode, and at 8 bits only plainly;
    // FillNoRoutine names exactly the rest.
    return Dst::kDepth != 8 || Mode::kMode == 0;
}
template <class Dst, class Mode>
constexpr bool FillNoRoutine() {
    return Dst::kDepth == 8 && Mode::kMode != 0;
}
template <class Dst, class Mode>
constexpr bool GradientExists() {
    // A gradient exists in every mode at every depth but 8, where GradientNoRoutine names all
    // five.
    return Dst::kDepth != 8;
}
template <class Dst, class Mode>
constexpr bool GradientNoRoutine() {
    return Dst::kDepth == 8;
}

template <class Dst, size_t M, bool Gradient>
constexpr Entry ModeEntryAt() {
    using Mode = std::tuple_element_t<M, Modes>;
    // Picks the gradient or the fill pair of rules, and KindOf then sorts the entry as for the
    // full table.
    constexpr PixelEntryKind kind =
        Gradient ? KindOf<GradientExists<Dst, Mode>(), GradientNoRoutine<Dst, Mode>()>()
                 : KindOf<FillExists<Dst, Mode>(), FillNoRoutine<Dst, Mode>()>();
    if constexpr (kind == PixelEntryKind::Member) {
        if constexpr (Gradient) {
            return {&GradientMember<Dst, Mode>, kind};
        } else {
            return {&FillMember<Dst, Mode>, kind};
        }
    } else if constexpr (kind == PixelEntryKind::NoRoutine) {
        return {&DrawNothing, kind};
    } else {
        return {nullptr, kind};
    }
}

template <class Dst, bool Gradient, size_t... M>
constexpr PixelModeTable ModeTableBuild(std::index_sequence<M...>) {
    return PixelModeTable{{ModeEntryAt<Dst, M, Gradient>().routine...}};
}
template <class Dst, bool Gradient, size_t... M>
constexpr bool ModeTableComplete(std::index_sequence<M...>) {
    constexpr PixelEntryKind kinds[] = {ModeEntryAt<Dst, M, Gradient>().kind...};
    // Unlike the full table, no member is required, so a table of five DrawNothing entries, as the
    // 8-bit gradient table is, passes.
    return PixelKindsComplete(kinds, sizeof...(M), kPixelModes);
}

template <class Dst>
constexpr PixelModeTable kFillTable =
    ModeTableBuild<Dst, false>(std::make_index_sequence<kPixelModes>());
template <class Dst>
constexpr PixelModeTable kGradientTable =
    ModeTableBuild<Dst, true>(std::make_index_sequence<kPixelModes>());
// Both mode tables of a depth must pass for its unit's static_assert to hold.
template <class Dst>
constexpr bool kModeTablesComplete =
    ModeTableComplete<Dst, false>(std::make_index_sequence<kPixelModes>()) &&
    ModeTableComplete<Dst, true>(std::make_index_sequence<kPixelModes>());

}  // namespace dh::pixel
