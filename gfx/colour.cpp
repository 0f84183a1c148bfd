// The colour helpers, asked of the destination formats.
#include "gfx/colour.h"

#include "gfx/pixel_format.h"

namespace dh {

// DestinationVisit calls the lambda with the format tag for `depth`; the trailing 0u is the result
// when the depth has no format. The top byte of `rgb` is masked off before packing.
uint32_t ColourPack(uint32_t depth, uint32_t rgb) {
    return pixel::DestinationVisit(
        depth, [rgb](auto tag) { return decltype(tag)::Pack(rgb & 0xFFFFFF); }, 0u);
}

uint32_t ColourUnpack(uint32_t depth, uint32_t value) {
    return pixel::DestinationVisit(
        depth, [value](auto tag) { return decltype(tag)::Unpack(value); }, 0u);
}

uint32_t PixelBytes(uint32_t depth) {
    return pixel::DestinationVisit(
        depth, [](auto tag) { return static_cast<uint32_t>(decltype(tag)::kBytes); }, 0u);
}

}  // namespace dh
