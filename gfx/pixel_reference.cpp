// The slow reference of the pixel routine family: every pixel read, combined and written on its
// own, channel by channel, the way the formulas are stated. Nothing here is shared with the
// family's template, so that a slip in one shows up as a difference from the other.
#include <algorithm>

#include "gfx/colour.h"
#include "gfx/draw_internal.h"

namespace dh {

namespace {

// A colour as three 8-bit levels (0 to 255) for red, green and blue, whatever the width its pixel
// was stored in. The fourth byte only carries a 32-bit pixel's extra byte through Combine and
// WriteDest.
struct Colour {
    int r = 0, g = 0, b = 0;
    int fourth = 0;  // the fourth byte of a 32-bit pixel
};

// What ReadSource gives for one source pixel. Index is filled only for palette formats and alpha
// only for 32-bit sources; both stay 0 otherwise.
struct Sample {
    Colour colour;
    bool isZero = false;  // all bits of the pixel (the index, for palettes) are 0
    int index = 0;
    int alpha = 0;
};

// A 5- or 6-bit channel as an 8-bit level: its top bits repeated below it, so that the brightest
// level is 255 and 0 stays 0 (31 -> 255, 16 -> 132, 63 -> 255, 32 -> 130).
int Level5(int x) {
    // The two terms never share bits (x * 8 has its low three bits clear and x / 4 is at most 7),
    // so the sum equals the shift-and-or widening of the destination formats.
    return x * 8 + x / 4;
}
int Level6(int x) {
    return x * 4 + x / 16;
}

// The bits per pixel of a source format, as PixelFormatBits reports them.
int Bits(int format) {
    return static_cast<int>(PixelFormatBits(format));
}

// Reads pixel i of one source row. A format whose bit count is not listed gives the default
// Sample: black, not zero, index 0.
Sample ReadSource(int format, const uint8_t* row, uint32_t i, const uint8_t* palette) {
    Sample s;
    const int bits = Bits(format);
    if (PixelFormatIsPalette(format)) {
        // Bit k of the row (counting from the least significant bit of byte 0) belongs to pixel
        // k / bits; the leftmost pixel sits in the lowest bits.
        int index = 0;
        for (int k = 0; k < bits; ++k) {
            // Widened to 64 bits so that i * bits cannot overflow. Example: with 4 bits, pixel 3
            // takes bits 12 to 15, the high half of byte 1.
            const uint64_t bit = static_cast<uint64_t>(i) * bits + k;
            index |= (row[bit / 8] >> (bit % 8) & 1) << k;
        }
        s.index = index;
        s.isZero = index == 0;
        // Palette entries are three bytes per index, and only their low six bits count, scaled by
        // 4, so 63 becomes 252, not 255.
        s.colour.r = (palette[3 * index] & 63) * 4;
        s.colour.g = (palette[3 * index + 1] & 63) * 4;
        s.colour.b = (palette[3 * index + 2] & 63) * 4;
        return s;
    }
    switch (bits) {
        case 15: {
            // Two bytes, low byte first.
            const int v = row[2 * i] | row[2 * i + 1] << 8;
            s.colour = {Level5(v >> 10 & 31), Level5(v >> 5 & 31), Level5(v & 31), 0};
            s.isZero = v == 0;
            break;
        }
        case 16: {
            const int v = row[2 * i] | row[2 * i + 1] << 8;
            s.colour = {Level5(v >> 11 & 31), Level6(v >> 5 & 63), Level5(v & 31), 0};
            s.isZero = v == 0;
            break;
        }
        case 24: {
            const uint8_t* p = row + 3 * i;
            // Stored in the order blue, green, red.
            s.colour = {p[2], p[1], p[0], 0};
            s.isZero = p[0] == 0 && p[1] == 0 && p[2] == 0;
            break;
        }
        case 32: {
            const uint8_t* p = row + 4 * i;
            s.colour = {p[2], p[1], p[0], p[3]};
            s.alpha = p[3];
            // Unlike the 24-bit case, a black pixel with a nonzero fourth byte is not zero here.
            s.isZero = p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
            break;
        }
        case 48: {
            const uint8_t* p = row + 6 * i;
            // Three 16-bit little-endian channels, blue first; only the high byte of each is kept.
            s.colour = {p[5], p[3], p[1], 0};
            s.isZero = std::all_of(p, p + 6, [](uint8_t v) { return v == 0; });
            break;
        }
        default:
            break;
    }
    return s;
}

// Reads a destination pixel back as levels. Depth 8 and any unlisted depth give black.
Colour ReadDest(uint32_t depth, const uint8_t* d) {
    switch (depth) {
        case 15: {
            const int v = d[0] | d[1] << 8;
            return {Level5(v >> 10 & 31), Level5(v >> 5 & 31), Level5(v & 31), 0};
        }
        case 16: {
            const int v = d[0] | d[1] << 8;
            return {Level5(v >> 11 & 31), Level6(v >> 5 & 63), Level5(v & 31), 0};
        }
        case 24:
            return {d[2], d[1], d[0], 0};
        case 32:
            return {d[2], d[1], d[0], d[3]};
        default:
            return {};
    }
}

// Keeps the top 5 or 6 bits of each level. Any depth other than 15 is packed as 16. Example at 16:
// (255, 128, 8) gives 31 << 11 | 32 << 5 | 1.
int Pack(uint32_t depth, const Colour& c) {
    if (depth == 15) return (c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3;
    return (c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3;
}

void WriteDest(uint32_t depth, uint8_t* d, const Colour& c) {
    switch (depth) {
        case 15:
        case 16: {
            const int v = Pack(depth, c);
            d[0] = static_cast<uint8_t>(v);
            d[1] = static_cast<uint8_t>(v >> 8);
            break;
        }
        case 24:
            d[0] = static_cast<uint8_t>(c.b);
            d[1] = static_cast<uint8_t>(c.g);
            d[2] = static_cast<uint8_t>(c.r);
            break;
        case 32:
            d[0] = static_cast<uint8_t>(c.b);
            d[1] = static_cast<uint8_t>(c.g);
            d[2] = static_cast<uint8_t>(c.r);
            d[3] = static_cast<uint8_t>(c.fourth);
            break;
        default:
            break;
    }
}

// Modes: 0 copies the source, 1 averages rounded down, 2 blends by level/256, 3 adds and saturates
// at 255, 4 takes destination minus source, floored at 0. An unlisted mode yields black.
Colour Combine(int mode, Colour s, const Colour& d, int level) {
    Colour out;
    // Example: level 64 gives ws 64 and wd 192, so a source 200 over a destination 0 gives 200 *
    // 64 >> 8 = 50.
    const int ws = level % 256, wd = (256 - level) % 256;
    auto each = [&](auto f) {
        out.r = f(s.r, d.r);
        out.g = f(s.g, d.g);
        out.b = f(s.b, d.b);
    };
    switch (mode) {
        case 0:
            each([](int a, int) { return a; });
            break;
        case 1:
            each([](int a, int b) { return (a + b) >> 1; });
            break;
        case 2:
            each([&](int a, int b) { return (a * ws + b * wd) >> 8; });
            break;
        case 3:
            each([](int a, int b) { return std::min(255, a + b); });
            break;
        case 4:
            each([](int a, int b) { return std::max(0, b - a); });
            break;
        default:
            break;
    }
    // The fourth byte: 0 after copy, average and blend; kept by add and subtract.
    out.fourth = mode >= 3 ? d.fourth : 0;
    return out;
}

// Which combinations the routine family provides; PixelReference writes nothing for the others. At
// 8 bits only copies and scaled copies of palette sources with at least 4 bits, in mode 0,
// qualify. Argb32 sources take only copy and blend.
bool Exists(uint32_t depth, PixelOp op, int format, int mode, bool transparent) {
    if (depth == 8) {
        return (op == PixelOp::Copy || op == PixelOp::Scaled) && PixelFormatIsPalette(format) &&
               Bits(format) >= 4 && mode == 0;
    }
    if (op == PixelOp::Silhouette && !transparent) return false;
    if (format == kPixelFormatArgb32) return mode == 0 || mode == 2;
    return true;
}

}  // namespace

// Runs one span pixel by pixel: choose the source row and column, read the pixel, apply
// transparency, apply the op's colour change, combine with the destination and write back.
void PixelReference(uint32_t depth, PixelOp op, int format, int mode, bool transparent,
                    const PixelSpan& span) {
    // Adding or subtracting black leaves the destination as it is, so transparency changes
    // nothing for modes 3 and 4; the silhouette is the exception, it always skips black.
    if (mode >= 3 && op != PixelOp::Silhouette) transparent = false;
    if (!Exists(depth, op, format, mode, transparent)) return;
    const int bpp = static_cast<int>(PixelBytes(depth));
    for (int y = 0; y < span.height; ++y) {
        const uint8_t* row;
        if (op == PixelOp::Scaled) {
            // The source position is 16.16 fixed point. Example: stepY 0x8000 (one half) makes
            // each source row serve two destination rows.
            const uint64_t sy = (span.startY + static_cast<uint64_t>(span.stepY) * y) >> 16;
            row = span.src + sy * span.srcStride;
        } else {
            row = span.src + y * span.srcStride;
        }
        for (int x = 0; x < span.width; ++x) {
            uint32_t i;
            if (op == PixelOp::Scaled) {
                i = static_cast<uint32_t>((span.startX + static_cast<uint64_t>(span.stepX) * x) >>
                                          16);
            } else {
                // Unscaled ops read from column srcX onward, one source pixel per destination
                // pixel.
                i = span.srcX + static_cast<uint32_t>(x);
            }
            uint8_t* d = span.dst + y * span.dstStride + x * bpp;
            const Sample s = ReadSource(format, row, i, span.palette);
            if (depth == 8) {
                // At 8 bits, index 0 is the transparent one, and the raw index is written with no
                // colour work.
                if (transparent && s.index == 0) continue;
                d[0] = static_cast<uint8_t>(s.index);
                continue;
            }
            if (transparent) {
                bool skip = s.isZero;
                // A true-colour source going to 15 or 16 bits is tested after the reduction.
                if (!PixelFormatIsPalette(format) && (depth == 15 || depth == 16)) {
                    // Example: grey (7, 7, 7) is not zero, but it packs to 0 at 15 bits, so it is
                    // skipped.
                    skip = Pack(depth, s.colour) == 0;
                }
                if (skip) continue;
            }
            Colour c = s.colour;
            // The parameter is read as 0x00RRGGBB for brighten, darken and the silhouette colour.
            const uint32_t p = span.parameter;
            const int pb = p & 255, pg = p >> 8 & 255, pr = p >> 16 & 255;
            switch (op) {
                case PixelOp::Silhouette:
                    if (depth == 15 || depth == 16) {
                        // At 15 or 16 bits, the parameter's low two bytes are taken as an already
                        // packed pixel and widened back through ReadDest.
                        const uint8_t packed[2] = {static_cast<uint8_t>(pb),
                                                   static_cast<uint8_t>(pg)};
                        c = ReadDest(depth, packed);
                    } else {
                        c = {pr, pg, pb, 0};
                    }
                    break;
                case PixelOp::Brighten:
                    c = {std::min(255, c.r + pr), std::min(255, c.g + pg), std::min(255, c.b + pb),
                         0};
                    break;
                case PixelOp::Darken:
                    c = {std::max(0, c.r - pr), std::max(0, c.g - pg), std::max(0, c.b - pb), 0};
                    break;
                default:
                    break;
            }
            const Colour old = ReadDest(depth, d);
            // Argb32 sources blend by their own per-pixel alpha; every other source uses the
            // span's single level.
            const int level = format == kPixelFormatArgb32 ? s.alpha : static_cast<int>(span.level);
            Colour out = Combine(mode, c, old, level);
            // Copying a 32-bit picture onto a 32-bit one takes its fourth byte along.
            if (mode == 0 && depth == 32 && Bits(format) == 32 &&
                (op == PixelOp::Copy || op == PixelOp::Scaled)) {
                out.fourth = s.colour.fourth;
            }
            WriteDest(depth, d, out);
        }
    }
}

// Fills a span with the parameter colour combined by mode. At 8 bits only mode 0 writes, storing
// the parameter's low byte as an index; other modes leave 8-bit spans untouched.
void PixelReferenceFill(uint32_t depth, int mode, const PixelSpan& span) {
    const int bpp = static_cast<int>(PixelBytes(depth));
    const uint32_t p = span.parameter;
    for (int y = 0; y < span.height; ++y) {
        for (int x = 0; x < span.width; ++x) {
            uint8_t* d = span.dst + y * span.dstStride + x * bpp;
            if (depth == 8) {
                if (mode == 0) d[0] = static_cast<uint8_t>(p);
                continue;
            }
            const Colour c{static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255),
                           static_cast<int>(p & 255), 0};
            WriteDest(depth, d, Combine(mode, c, ReadDest(depth, d), static_cast<int>(span.level)));
        }
    }
}

// Writes a horizontal gradient combined by mode; nothing is written at 8 bits. The colour depends
// only on x, so every row is the same.
void PixelReferenceGradient(uint32_t depth, int mode, const PixelSpan& span) {
    if (depth == 8) return;
    const int bpp = static_cast<int>(PixelBytes(depth));
    const int start[3] = {static_cast<int>(span.gradientStart & 255),
                          static_cast<int>(span.gradientStart >> 8 & 255),
                          static_cast<int>(span.gradientStart >> 16 & 255)};
    for (int y = 0; y < span.height; ++y) {
        for (int x = 0; x < span.width; ++x) {
            int v[3];
            for (int k = 0; k < 3; ++k) {
                // Each channel is start + step * (gradientFirst + x) in 16.16 fixed point, in 64
                // bits so the product cannot overflow. Example: start 10, step 0x18000 (1.5),
                // position 3 gives 950272, that is 14.5, so the level is 14.
                const int64_t at = static_cast<int64_t>(start[k]) * 65536 +
                                   static_cast<int64_t>(span.gradientStep[k]) *
                                       (static_cast<int64_t>(span.gradientFirst) + x);
                // Floor division, so that a falling channel rounds the same way as a rising one.
                int64_t q = at / 65536;
                if (at % 65536 != 0 && at < 0) --q;
                // Levels below 0 or above 255 are clamped to the ends of the range.
                v[k] = static_cast<int>(std::clamp<int64_t>(q, 0, 255));
            }
            uint8_t* d = span.dst + y * span.dstStride + x * bpp;
            const Colour c{v[2], v[1], v[0], 0};
            WriteDest(depth, d, Combine(mode, c, ReadDest(depth, d), static_cast<int>(span.level)));
        }
    }
}

}  // namespace dh
