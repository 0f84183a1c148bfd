// Packing colours for a destination depth, and reading them back.
#include <gtest/gtest.h>

#include "gfx/colour.h"

namespace dh {
namespace {

TEST(Colour, PackForEachDepth) {
    struct Row {
        uint32_t depth, rgb, packed, back;
    };
    const Row rows[] = {
        // Read back, each channel's top bits fill its low bits: full levels stay full.
        {16, 0xFF0000, 0xF800, 0xFF0000},
        {16, 0x00FF00, 0x07E0, 0x00FF00},
        {16, 0x0000FF, 0x001F, 0x0000FF},
        {16, 0xFFFFFF, 0xFFFF, 0xFFFFFF},
        {16, 0x808080, 0x8410, 0x848284},
        {15, 0xFF0000, 0x7C00, 0xFF0000},
        {15, 0x00FF00, 0x03E0, 0x00FF00},
        {15, 0x0000FF, 0x001F, 0x0000FF},
        {15, 0x070707, 0x0000, 0x000000},
        {24, 0x123456, 0x123456, 0x123456},
        // The fourth byte is no colour: it is dropped before packing.
        {32, 0xFF123456, 0x123456, 0x123456},
        // At 8 bits the value is a palette index: its low byte goes through.
        {8, 0x00001234, 0x34, 0x34},
        // No format: nothing.
        {12, 0xFFFFFF, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.depth) + " " + std::to_string(r.rgb));
        EXPECT_EQ(ColourPack(r.depth, r.rgb), r.packed);
        EXPECT_EQ(ColourUnpack(r.depth, r.packed), r.back);
    }
}

TEST(Colour, BytesPerPixel) {
    EXPECT_EQ(PixelBytes(8), 1u);
    EXPECT_EQ(PixelBytes(15), 2u);
    EXPECT_EQ(PixelBytes(16), 2u);
    EXPECT_EQ(PixelBytes(24), 3u);
    EXPECT_EQ(PixelBytes(32), 4u);
    EXPECT_EQ(PixelBytes(4), 0u);
}

}  // namespace
}  // namespace dh
