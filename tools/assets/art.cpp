/*
 * Pixel-level composition steps for the generated art: button plates, brightened highlight forms,
 * rotation, black keying with a floor, half-size embedding, a fixed palette and CR LF text. Each
 * function takes its inputs by const reference and returns a new result, leaving the input
 * untouched. Two local helpers do the arithmetic: Clamp saturates channels and Mix blends integers
 * linearly. ButtonMake builds a plate in layers (gradient with glow, bevel, optional gold rim,
 * shadowed icon), and each later layer overwrites or blends with what the earlier ones left.
 */
#include "tools/assets/art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/screen_size.h"

namespace dh::assets {
namespace {

std::uint8_t Clamp(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Integer blend running from a at t = 0 to b at t = of; Mix(x, y, 1, 2) is the half-way average.
// Alpha is always set to 255.
Rgba Mix(Rgba a, Rgba b, int t, int of) {
    return {Clamp((a.r * (of - t) + b.r * t) / of), Clamp((a.g * (of - t) + b.g * t) / of),
            Clamp((a.b * (of - t) + b.b * t) / of), 255};
}

}  // namespace

Image ButtonMake(const Image& icon, bool highlighted) {
    constexpr int kW = static_cast<int>(kButtonPictureWidth);
    constexpr int kH = static_cast<int>(kButtonPictureHeight);
    // Rows 0 to 44 form the icon plate and the caption strip starts at row 45; the bevel pass
    // below turns row 45 into the groove.
    constexpr int kBody = 45;
    Image out(kW, kH);
    const Rgba top = highlighted ? Rgba{92, 156, 166, 255} : Rgba{44, 86, 100, 255};
    const Rgba bottom = highlighted ? Rgba{44, 100, 114, 255} : Rgba{18, 44, 56, 255};
    const Rgba strip = highlighted ? Rgba{250, 238, 200, 255} : Rgba{226, 214, 182, 255};
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // Because t runs from 0 to kBody - 1, row 0 is exactly top and row 44 exactly bottom.
            Rgba p = y < kBody ? Mix(top, bottom, y, kBody - 1) : strip;
            // A soft highlight across the upper part of the plate, like light on lacquer.
            if (y < kBody) {
                const int dx = x - kW / 2, dy = y - 6;
                // The glow falls off with an elliptical distance from the centre column, 6 rows
                // down. Dividing dx² by 30 but dy² by only 6 makes it far wider than tall. At its
                // centre it adds 20 to each channel (40 / 2), and it vanishes once the scaled
                // distance reaches 40.
                const int glow = std::max(0, 40 - (dx * dx / 30 + dy * dy / 6));
                p = {Clamp(p.r + glow / 2), Clamp(p.g + glow / 2), Clamp(p.b + glow / 2), 255};
            }
            out.At(x, y) = p;
        }
    }
    // Bevel: light upper and left edges, dark lower and right edges; a groove above the strip.
    const Rgba light = highlighted ? Rgba{255, 226, 140, 255} : Rgba{132, 178, 188, 255};
    const Rgba shade = highlighted ? Rgba{120, 80, 20, 255} : Rgba{8, 22, 30, 255};
    // Edges are painted after the fill so they overwrite it. The next line inward is blended
    // half-way for a softer bevel.
    for (int x = 0; x < kW; ++x) {
        out.At(x, 0) = light;
        out.At(x, kH - 1) = shade;
        out.At(x, kBody) = shade;
        if (x > 0 && x < kW - 1) {
            out.At(x, 1) = Mix(out.At(x, 1), light, 1, 2);
            out.At(x, kH - 2) = Mix(out.At(x, kH - 2), shade, 1, 2);
            out.At(x, kBody + 1) = Mix(out.At(x, kBody + 1), Rgba{255, 255, 255, 255}, 1, 2);
        }
    }
    // Vertical edges are painted last, so each corner takes the left or right edge's colour.
    for (int y = 0; y < kH; ++y) {
        out.At(0, y) = light;
        out.At(kW - 1, y) = shade;
        if (y > 0 && y < kH - 1) {
            out.At(1, y) = Mix(out.At(1, y), light, 1, 2);
            out.At(kW - 2, y) = Mix(out.At(kW - 2, y), shade, 1, 2);
        }
    }
    if (highlighted) {
        // A gold rim says "this one" at a glance.
        const Rgba gold{240, 190, 70, 255};
        for (int x = 1; x < kW - 1; ++x) {
            for (int y : {1, 2})
                out.At(x, y) = gold;
            out.At(x, 3) = Mix(out.At(x, 3), gold, 1, 2);
            out.At(x, kBody - 1) = gold;
        }
        for (int y = 1; y < kBody; ++y) {
            for (int x : {1, 2, kW - 3, kW - 2})
                out.At(x, y) = gold;
            out.At(3, y) = Mix(out.At(3, y), gold, 1, 2);
            out.At(kW - 4, y) = Mix(out.At(kW - 4, y), gold, 1, 2);
        }
    }
    // Icon with a soft drop shadow.
    const int ix = (kW - icon.width) / 2, iy = (kBody - icon.height) / 2 + 1;
    Image shadow = icon;
    for (Rgba& p : shadow.pixels)
        p = {0, 10, 16, static_cast<std::uint8_t>(p.a * 3 / 5)};
    Composite(out, shadow, ix + 1, iy + 2);
    Image lit = icon;
    if (highlighted) {
        for (Rgba& p : lit.pixels)
            p = {Clamp(p.r + 20), Clamp(p.g + 20), Clamp(p.b + 10), p.a};
    }
    Composite(out, lit, ix, iy);
    // Pure black is nudged to (1, 1, 1) because exact black reads as transparent under black
    // keying, as in the contact sheet's Draw. This keeps dark plate pixels visible, and every
    // pixel ends fully opaque.
    for (Rgba& p : out.pixels) {
        p.a = 255;
        if (p.r == 0 && p.g == 0 && p.b == 0) p = {1, 1, 1, 255};
    }
    return out;
}

Image FlagHighlight(const Image& flag) {
    Image out = flag;
    // Each channel gains 40 plus a fifth of itself and saturates at 255, so 100 becomes 160 and
    // 200 becomes 255.
    for (Rgba& p : out.pixels)
        p = {Clamp(p.r + 40 + p.r / 5), Clamp(p.g + 40 + p.g / 5), Clamp(p.b + 40 + p.b / 5), 255};
    const Rgba gold{255, 214, 64, 255};
    // Paints a one-pixel gold border on all four edges over the brightened picture.
    for (int x = 0; x < out.width; ++x) {
        out.At(x, 0) = gold;
        out.At(x, out.height - 1) = gold;
    }
    for (int y = 0; y < out.height; ++y) {
        out.At(0, y) = gold;
        out.At(out.width - 1, y) = gold;
    }
    return out;
}

Image Rotate(const Image& src, double degrees) {
    Image out(src.width, src.height);
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double cx = (src.width - 1) / 2.0, cy = (src.height - 1) / 2.0;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Inverse mapping: which source pixel lands here.
            const double dx = x - cx, dy = y - cy;
            // For an output offset (dx, dy), the source is that offset turned back by the angle
            // and rounded to the nearest pixel. Outputs whose source falls outside keep the pixels
            // Image(width, height) gave them. At 90 degrees, c = 0 and s = 1, so output (cx + 1,
            // cy) reads source (cx, cy - 1).
            const int sx = static_cast<int>(std::lround(cx + c * dx + s * dy));
            const int sy = static_cast<int>(std::lround(cy - s * dx + c * dy));
            if (src.Inside(sx, sy)) out.At(x, y) = src.At(sx, sy);
        }
    }
    return out;
}

Image KeyBlackFloor(const Image& src, int threshold, int floor) {
    Image out = KeyBlack(src, threshold);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        Rgba& p = out.pixels[i];
        // Only pixels the source marks as inside (alpha at or above threshold) are floored, and
        // only when all three channels are below the floor. With floor 20, (10, 50, 3) stays as it
        // is because green is not below 20.
        if (src.pixels[i].a >= threshold && p.r < floor && p.g < floor && p.b < floor) {
            const auto f = static_cast<std::uint8_t>(floor);
            p = {f, f, f, 255};
        }
    }
    return out;
}

Image EmbedHalfSize(const Image& full, const Image& half) {
    Image out = full;
    // Half pixel (x, y) lands on full pixel (2x, 2y), the even rows and columns. The guards cut
    // off any part of a half picture larger than half the full one.
    for (int y = 0; y < half.height && 2 * y < full.height; ++y) {
        for (int x = 0; x < half.width && 2 * x < full.width; ++x)
            out.At(2 * x, 2 * y) = half.At(x, y);
    }
    return out;
}

// All values are 6-bit (0 to 63). The layout is 16 text colours, then the 216-entry cube with red
// slowest and blue fastest, then 24 greys. At 3 bytes each, that totals 768 bytes.
Bytes PaletteMake() {
    static constexpr std::array<std::array<int, 3>, 16> kText = {{
        {0, 0, 0},
        {0, 0, 42},
        {0, 42, 0},
        {0, 42, 42},
        {42, 0, 0},
        {42, 0, 42},
        {42, 21, 0},
        {42, 42, 42},
        {21, 21, 21},
        {21, 21, 63},
        {21, 63, 21},
        {21, 63, 63},
        {63, 21, 21},
        {63, 21, 63},
        {63, 63, 21},
        {63, 63, 63},
    }};
    static constexpr std::array<int, 6> kLevel = {0, 13, 25, 38, 50, 63};
    Bytes out;
    for (const auto& c : kText)
        out.insert(out.end(), {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                               static_cast<std::uint8_t>(c[2])});
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                out.insert(out.end(),
                           {static_cast<std::uint8_t>(kLevel[static_cast<std::size_t>(r)]),
                            static_cast<std::uint8_t>(kLevel[static_cast<std::size_t>(g)]),
                            static_cast<std::uint8_t>(kLevel[static_cast<std::size_t>(b)])});
            }
        }
    }
    for (int i = 0; i < 24; ++i) {
        // Greys run from 2 at i = 0 to 63 at i = 23 by integer division; for example, i = 1 gives
        // 2 + 61 / 23 = 4.
        const auto v = static_cast<std::uint8_t>(2 + i * 61 / 23);
        out.insert(out.end(), {v, v, v});
    }
    return out;
}

Bytes TextCrLf(const std::string& text) {
    Bytes out;
    for (char c : text) {
        // Existing CRs are dropped first, so text already in CR LF form does not end up with
        // doubled CRs.
        if (c == '\r') continue;
        if (c == '\n') out.push_back('\r');
        out.push_back(static_cast<std::uint8_t>(c));
    }
    return out;
}

}  // namespace dh::assets
