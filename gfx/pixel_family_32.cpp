// The members of the pixel routine family that draw onto 32-bit pictures.
#include "gfx/pixel_family_impl.h"

namespace dh {

namespace {
static_assert(pixel::kTableComplete<pixel::ToRgb32>);
static_assert(pixel::kModeTablesComplete<pixel::ToRgb32>);
}  // namespace

const PixelTable& PixelTable32() {
    return pixel::kTable<pixel::ToRgb32>;
}
const PixelModeTable& PixelFillTable32() {
    return pixel::kFillTable<pixel::ToRgb32>;
}
const PixelModeTable& PixelGradientTable32() {
    return pixel::kGradientTable<pixel::ToRgb32>;
}

}  // namespace dh
