// The two pointers the game shows most ("System\Mouse.TGA" drawn every frame, and its second
// pointer) are drawn pixel by pixel: at 16 x 24 a rasterized outline blurs, a hand-set one stays
// crisp. '#' is the dark rim (never pure black, which is transparent), '.' the white body,
// ':' a light shade on the body, ' ' transparent.
#pragma once

#include <string_view>

#include "tools/assets/image.h"

namespace dh::assets {

Image PixelArrow();
Image PixelHand();
Image PixelArt(const std::string_view* rows, int count, int width);

}  // namespace dh::assets
