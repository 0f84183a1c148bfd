// The members of the pixel routine family that draw onto 8-bit pictures.
#include "gfx/pixel_family_impl.h"

namespace dh {

namespace {
static_assert(pixel::kTableComplete<pixel::ToPal8>);
static_assert(pixel::kModeTablesComplete<pixel::ToPal8>);
}  // namespace

const PixelTable& PixelTable8() {
    return pixel::kTable<pixel::ToPal8>;
}
const PixelModeTable& PixelFillTable8() {
    return pixel::kFillTable<pixel::ToPal8>;
}
const PixelModeTable& PixelGradientTable8() {
    return pixel::kGradientTable<pixel::ToPal8>;
}

}  // namespace dh
