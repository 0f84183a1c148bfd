// Small readers for exactly the files the asset tool writes (24-bit BMP, 24-bit TGA, CUR with one
// 24-bit entry, ANI of such cursors). They let the contact sheet show the shipped bytes rather
// than the tool's working pictures, and let the build's check test look inside the archive
// without the graphics core. They check every length they use and fail on anything else.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tools/assets/image.h"

namespace dh::assets {

struct Picture {
    Image image;    // opaque pixels
    int depth = 0;  // bits per pixel as stored
    int hotX = 0;   // TGA origin or cursor hot spot
    int hotY = 0;
    int frames = 1;   // ANI frame count from "anih"
    int jiffies = 0;  // ANI display rate
};

std::optional<Picture> BmpRead(std::span<const std::uint8_t> file);
std::optional<Picture> TgaRead(std::span<const std::uint8_t> file);
std::optional<Picture> CurRead(std::span<const std::uint8_t> file);
// The first frame as the picture; every frame decoded into `frames` when it is not null.
std::optional<Picture> AniRead(std::span<const std::uint8_t> file,
                               std::vector<Image>* frames = nullptr);

}  // namespace dh::assets
