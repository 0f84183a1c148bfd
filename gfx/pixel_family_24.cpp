// The members of the pixel routine family that draw onto 24-bit pictures.
#include "gfx/pixel_family_impl.h"

namespace dh {

namespace {
static_assert(pixel::kTableComplete<pixel::ToRgb24>);
static_assert(pixel::kModeTablesComplete<pixel::ToRgb24>);
}  // namespace

const PixelTable& PixelTable24() {
    return pixel::kTable<pixel::ToRgb24>;
}
const PixelModeTable& PixelFillTable24() {
    return pixel::kFillTable<pixel::ToRgb24>;
}
const PixelModeTable& PixelGradientTable24() {
    return pixel::kGradientTable<pixel::ToRgb24>;
}

}  // namespace dh
