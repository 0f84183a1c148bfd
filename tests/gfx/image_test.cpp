// Image objects: layout of a new object and the whole-picture operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/image.h"
#include "platform/memory.h"
#include "tests/gfx/gfx_test_util.h"

namespace dh {
namespace {

using test::PixelAt;

TEST(Image, CreateLaysOutHeaderPixelsAndPalette) {
    // 5 x 3 at 8 bits: a 26-byte header, 15 bytes of unpadded pixels, then 256 entries of 3 bytes.
    Image eight = ImageCreate(5, 3, 8, kImageCreatePalette);
    ASSERT_TRUE(eight);
    const uint8_t* o = eight.Object();
    EXPECT_EQ(eight.View().PixelOffset(), 26u);
    EXPECT_EQ(eight.View().PaletteOffset(), 26u + 15);
    EXPECT_EQ(eight.Size(), 26u + 15 + 768);
    EXPECT_EQ(o[16] | o[17] << 8, 5);  // width at 16, height at 18, depth at 20
    EXPECT_EQ(o[18] | o[19] << 8, 3);
    EXPECT_EQ(o[20], 8);
    EXPECT_TRUE(
        std::all_of(eight.Palette(), eight.Palette() + 768, [](uint8_t b) { return b == 0; }));

    Image rgb = ImageCreate(3, 2, 24, kImageCreatePalette);
    EXPECT_EQ(rgb.View().PaletteOffset(), 0u);  // no palette above 8 bits
    EXPECT_EQ(rgb.View().RowSize(), 9u);        // rows are not padded
    // 3 x 2 at 24 bits is 18 pixel bytes after the 26-byte header.
    EXPECT_EQ(rgb.Size(), 26u + 18);

    Image raw = ImageCreate(4, 4, 16, kImageCreateUninitialised);
    EXPECT_EQ(raw.View().PixelOffset(), 26u);
    // Header bytes 12 to 15 and 22 to 25 are zero even when the pixels are left uninitialised.
    EXPECT_EQ(raw.View().Get32(12), 0u);
    EXPECT_EQ(raw.View().Get32(22), 0u);
    EXPECT_EQ(raw.Depth(), 16);
}

TEST(Image, CreateFailures) {
    // With flags 0, each of these depths is refused.
    for (uint8_t depth : {0, 1, 4, 12, 48})
        EXPECT_FALSE(ImageCreate(2, 2, depth, 0)) << int(depth);
    // One failed allocation makes the create fail.
    MemFailNextAllocations(1);
    EXPECT_FALSE(ImageCreate(2, 2, 24, 0));
    // The widest picture, 65535 pixels, is still created at 32 bits.
    EXPECT_TRUE(ImageCreate(65535, 1, 32, 0));
}

TEST(Image, RowSizes) {
    // Bits times width, rounded up to whole bytes: 3 pixels of 1 bit fit in 1 byte, while 9 need
    // 2.
    EXPECT_EQ(ImageRowSize(3, 1), 1u);
    EXPECT_EQ(ImageRowSize(9, 1), 2u);
    EXPECT_EQ(ImageRowSize(3, 4), 2u);
    // Depth 15 takes 2 bytes a pixel and 48 takes 6, so 65535 pixels at 48 bits are 393210 bytes.
    EXPECT_EQ(ImageRowSize(3, 15), 6u);
    EXPECT_EQ(ImageRowSize(3, 48), 18u);
    EXPECT_EQ(ImageRowSize(65535, 48), 393210u);
}

TEST(Image, ColorReplaceTouchesOnlyExactMatches) {
    Image image = ImageCreate(3, 1, 24, 0);
    uint8_t* p = image.Pixels();
    // Pixel 0 stays all zero, the colour being replaced.
    p[3] = 1;     // pixel 1: blue 1
    p[8] = 0x10;  // pixel 2: red 16
    EXPECT_TRUE(ImageColorReplace(image.View(), 0, 1));
    EXPECT_EQ(PixelAt(image.View(), 0, 0), 1u);
    EXPECT_EQ(PixelAt(image.View(), 1, 0), 1u);
    // Red 16 differs from 0, so pixel 2 is left alone.
    EXPECT_EQ(PixelAt(image.View(), 2, 0), 0x100000u);

    Image packed = test::ImageMake(8, 1, 4, true);
    // A 4-bit packed picture is refused.
    EXPECT_FALSE(ImageColorReplace(packed.View(), 0, 1));
}

TEST(Image, ColorSwapBothWaysAndPaletteEntries) {
    Image image = ImageCreate(3, 1, 8, kImageCreatePalette);
    image.Pixels()[0] = 2;
    image.Pixels()[1] = 5;
    image.Pixels()[2] = 7;
    // Entries are 3 bytes each, so offsets 6 and 15 are the reds of entries 2 and 5.
    image.Palette()[6] = 11;   // entry 2 red
    image.Palette()[15] = 22;  // entry 5 red
    EXPECT_TRUE(ImageColorSwap(image.View(), 2, 5));
    EXPECT_EQ(image.Pixels()[0], 5);
    EXPECT_EQ(image.Pixels()[1], 2);
    EXPECT_EQ(image.Pixels()[2], 7);
    // The swap exchanges the palette entries as well as the pixel indices.
    EXPECT_EQ(image.Palette()[6], 22);
    EXPECT_EQ(image.Palette()[15], 11);

    Image wide = ImageCreate(2, 1, 32, 0);
    // Offset 26 is the first pixel.
    wide.View().Set32(26, 0xFF000001);
    EXPECT_TRUE(ImageColorSwap(wide.View(), 0xFF000001, 0));
    EXPECT_EQ(PixelAt(wide.View(), 0, 0), 0u);
    EXPECT_EQ(PixelAt(wide.View(), 1, 0), 0xFF000001u);
}

TEST(Image, FlipVerticalEveryDepth) {
    for (uint8_t depth : {1, 4, 8, 15, 16, 24, 32, 48}) {
        Image image = test::ImageMake(5, 3, depth, depth <= 8);
        const uint32_t row = image.View().RowSize();
        for (uint32_t i = 0; i < row * 3; ++i)
            image.Pixels()[i] = static_cast<uint8_t>(i / row + 1);
        ImageFlipVertical(image.View());
        EXPECT_EQ(image.Pixels()[0], 3) << int(depth);
        EXPECT_EQ(image.Pixels()[row], 2) << int(depth);
        // After the flip, the first row holds 3 and the last byte of the last row holds 1.
        EXPECT_EQ(image.Pixels()[2 * row + row - 1], 1) << int(depth);
    }
}

TEST(Image, DuplicateAndCopyRect) {
    Image eight = ImageCreate(4, 2, 8, kImageCreatePalette);
    for (int i = 0; i < 8; ++i)
        eight.Pixels()[i] = static_cast<uint8_t>(i);
    for (int i = 0; i < 768; ++i)
        eight.Palette()[i] = static_cast<uint8_t>(i % 64);
    Image copy = ImageDuplicate(eight.View());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy.Depth(), 8);
    EXPECT_TRUE(std::equal(copy.Pixels(), copy.Pixels() + 8, eight.Pixels()));
    EXPECT_TRUE(std::equal(copy.Palette(), copy.Palette() + 768, eight.Palette()));

    // A rectangle converted to 32 bits: palette levels times 4, fourth byte 0.
    Image part = ImageCopyRect(eight.View(), 1, 1, 2, 1, 32);
    ASSERT_TRUE(part);
    EXPECT_EQ(part.Width(), 2);
    const uint8_t* e = eight.Palette() + 3 * 5;
    EXPECT_EQ(PixelAt(part.View(), 0, 0),
              static_cast<uint32_t>(e[0] * 4 << 16 | e[1] * 4 << 8 | e[2] * 4));

    // A 32-bit picture with alpha keeps its alpha bytes and its depth bit.
    Image alpha = test::ImageMake(2, 1, 32 | kImageDepthAlpha, false);
    alpha.View().Set32(26, 0x80112233);
    Image alphaCopy = ImageDuplicate(alpha.View());
    EXPECT_EQ(alphaCopy.Depth(), 32 | kImageDepthAlpha);
    EXPECT_EQ(PixelAt(alphaCopy.View(), 0, 0), 0x80112233u);

    MemFailNextAllocations(1);
    EXPECT_FALSE(ImageDuplicate(eight.View()));
}

}  // namespace
}  // namespace dh
