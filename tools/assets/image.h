// Working pictures of the asset tool: straight (not premultiplied) 8-bit RGBA, read from the PNG
// files the SVG rasterizer writes and composed here before the file writers turn them into the
// formats the game loads. Everything is integer or fixed-order arithmetic so that the same inputs
// give the same bytes on every run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dh::assets {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Image() = default;
    Image(int w, int h, Rgba fill = {}) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    Rgba& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

std::optional<Image> PngRead(const std::string& path);
bool PngWrite(const std::string& path, const Image& image);

// Source-over composition of `src` onto `dst` with its top-left corner at (x, y), clipped.
void Composite(Image& dst, const Image& src, int x, int y);
// Area-averaging resize (good for downscaling; upscaling repeats pixels).
Image Resize(const Image& src, int width, int height);
// Nearest-neighbour upscale by an integer factor (for the contact sheet).
Image Scale(const Image& src, int factor);
// The picture over black as an opaque picture.
Image Flatten(const Image& src);

// Black is the transparent colour of the game's drawing: this keeps black for pixels whose alpha is
// below `threshold` and lifts every other pixel that would come out as black to (1, 1, 1), so that
// nothing inside a shape vanishes. The result is opaque.
Image KeyBlack(const Image& src, int threshold);

}  // namespace dh::assets
