/*
 * Image helpers over straight RGBA: PNG reading and writing through libpng's simplified API, and
 * the pixel operations the asset build chains together, namely compositing, resizing, scaling,
 * flattening and keying black. Every function returns a new picture except Composite, which writes
 * into its destination. Arithmetic is integer with explicit rounding, so results depend only on
 * the inputs.
 */
#include "tools/assets/image.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace dh::assets {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::optional<Image> PngRead(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return std::nullopt;
    // Asking for RGBA after the header read makes libpng convert any stored format to four 8-bit
    // channels in Rgba's order; stride 0 means packed rows.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

bool PngWrite(const std::string& path, const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

void Composite(Image& dst, const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        for (int sx = 0; sx < src.width; ++sx) {
            if (!dst.Inside(x + sx, y + sy)) continue;
            const Rgba s = src.At(sx, sy);
            Rgba& d = dst.At(x + sx, y + sy);
            const int sa = s.a;
            // Destination alpha counts only where the source leaves it uncovered: source alpha 128
            // over an opaque pixel gives da = 127 and oa = 255, so each channel is (128 s + 127 d
            // + 127) / 255.
            const int da = d.a * (255 - sa) / 255;
            const int oa = sa + da;
            // A fully transparent result is stored as all zeros, which also avoids dividing by
            // zero.
            if (oa == 0) {
                d = {};
                continue;
            }
            auto mix = [&](int sc, int dc) {
                return static_cast<std::uint8_t>((sc * sa + dc * da + oa / 2) / oa);
            };
            d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<std::uint8_t>(oa)};
        }
    }
}

Image Resize(const Image& src, int width, int height) {
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * src.height / height;
        // max keeps each box at least one source pixel wide, which is how upscaling repeats
        // pixels; shrinking 100 columns to 30 gives boxes 0-2, 3-5, 6-9 and so on.
        const int y1 = std::max(y0 + 1, (y + 1) * src.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * src.width / width;
            const int x1 = std::max(x0 + 1, (x + 1) * src.width / width);
            long r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int yy = y0; yy < y1; ++yy) {
                for (int xx = x0; xx < x1; ++xx) {
                    const Rgba p = src.At(xx, yy);
                    // Colours are weighted by alpha, so fully transparent pixels do not tint an
                    // edge whatever colour they carry.
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                    ++n;
                }
            }
            Rgba& o = out.At(x, y);
            o.a = static_cast<std::uint8_t>((a + n / 2) / n);
            // A box with no coverage keeps colour 0 from the freshly made image.
            if (a > 0) {
                o.r = static_cast<std::uint8_t>((r + a / 2) / a);
                o.g = static_cast<std::uint8_t>((g + a / 2) / a);
                o.b = static_cast<std::uint8_t>((b + a / 2) / a);
            }
        }
    }
    return out;
}

Image Scale(const Image& src, int factor) {
    Image out(src.width * factor, src.height * factor);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x)
            out.At(x, y) = src.At(x / factor, y / factor);
    }
    return out;
}

Image Flatten(const Image& src) {
    Image out(src.width, src.height);
    for (std::size_t i = 0; i < src.pixels.size(); ++i) {
        const Rgba p = src.pixels[i];
        // Multiplying by alpha is the same as compositing over black, truncated, with the result
        // made opaque.
        out.pixels[i] = {static_cast<std::uint8_t>(p.r * p.a / 255),
                         static_cast<std::uint8_t>(p.g * p.a / 255),
                         static_cast<std::uint8_t>(p.b * p.a / 255), 255};
    }
    return out;
}

Image KeyBlack(const Image& src, int threshold) {
    Image out = Flatten(src);
    for (std::size_t i = 0; i < src.pixels.size(); ++i) {
        Rgba& o = out.pixels[i];
        // The threshold tests the original alpha: with 110, a pixel of alpha 100 becomes pure
        // black even if its colour was bright.
        if (src.pixels[i].a < threshold) {
            o = {0, 0, 0, 255};
        } else if (o.r == 0 && o.g == 0 && o.b == 0) {
            o = {1, 1, 1, 255};
        }
    }
    return out;
}

}  // namespace dh::assets
