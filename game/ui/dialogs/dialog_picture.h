// The pictures of the message boxes: loaded, brought to the screen's depth, and trimmed of the
// black rows and columns at their edges.
//
// The box pictures are drawn with black see-through, so a black margin would only make the box
// larger than it looks and push it off the centre; trimming it lets the position
// ((1024 - width) / 2, (768 - height) / 2) centre what is actually seen. Only whole rows and
// columns of pure black at the four edges go; black inside the picture stays.
#pragma once

#include <cstdint>
#include <optional>

#include "gfx/image.h"

namespace dh {

struct PictureArea {
    uint16_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PictureArea&, const PictureArea&) = default;
};

// The smallest rectangle holding every pixel that is not black (pixel value 0); nothing for a
// picture that is black all over or has no pixels, or whose depth is not 8, 15, 16, 24 or 32.
std::optional<PictureArea> PictureInkArea(ImageView picture);

// `name` from the file layer at the screen's depth, trimmed; an empty Image when it cannot be
// loaded or holds nothing but black.
Image DialogPictureLoad(const char* name);

}  // namespace dh
