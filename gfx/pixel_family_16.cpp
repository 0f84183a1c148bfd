// The members of the pixel routine family that draw onto 16-bit pictures.
#include "gfx/pixel_family_impl.h"

namespace dh {

namespace {
static_assert(pixel::kTableComplete<pixel::ToRgb16>);
static_assert(pixel::kModeTablesComplete<pixel::ToRgb16>);
}  // namespace

const PixelTable& PixelTable16() {
    return pixel::kTable<pixel::ToRgb16>;
}
const PixelModeTable& PixelFillTable16() {
    return pixel::kFillTable<pixel::ToRgb16>;
}
const PixelModeTable& PixelGradientTable16() {
    return pixel::kGradientTable<pixel::ToRgb16>;
}

}  // namespace dh
