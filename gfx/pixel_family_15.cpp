// The members of the pixel routine family that draw onto 15-bit pictures.
#include "gfx/pixel_family_impl.h"

namespace dh {

namespace {
static_assert(pixel::kTableComplete<pixel::ToRgb15>);
static_assert(pixel::kModeTablesComplete<pixel::ToRgb15>);
}  // namespace

const PixelTable& PixelTable15() {
    return pixel::kTable<pixel::ToRgb15>;
}
const PixelModeTable& PixelFillTable15() {
    return pixel::kFillTable<pixel::ToRgb15>;
}
const PixelModeTable& PixelGradientTable15() {
    return pixel::kGradientTable<pixel::ToRgb15>;
}

}  // namespace dh
