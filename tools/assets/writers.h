// Byte-exact writers for the picture formats the game's loaders read: 24-bit BMP (bottom-up,
// uncompressed), 24-bit TGA (top-down, the origin fields carrying the hot spot), CUR (one 24-bit
// entry with hot spot and AND mask) and ANI (RIFF "ACON" with "anih" and a "fram" list of CUR
// frames). Transparency in the game is black, so the writers keep pixels as they come; the AND
// masks mark black pixels for other viewers' sake.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assets/image.h"

namespace dh::assets {

using Bytes = std::vector<std::uint8_t>;

Bytes BmpWrite24(const Image& image);
Bytes TgaWrite24(const Image& image, int hotX, int hotY);
Bytes CurWrite(const Image& image, int hotX, int hotY);
// `jiffies`: display time of each frame in 1/60 second.
Bytes AniWrite(const std::vector<Image>& frames, int hotX, int hotY, int jiffies);

}  // namespace dh::assets
