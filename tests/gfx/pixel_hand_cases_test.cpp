// Values worked out by hand for what the family and its reference share: clipping, the tile walk,
// the scaled copy's step and start, the reduction to 15 and 16 bits, palette transparency. A slip
// there shows in both alike, so comparing the two cannot catch it; each row here runs through
// both and checks the pixels against numbers computed on paper.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/pixel_family.h"
#include "tests/gfx/gfx_test_util.h"

namespace dh {
namespace {

using test::FillWith;
using test::Numbered;
using test::PixelAt;

// One picture of `depth` whose pixels are `values` in a row, in the depth's own packing.
Image Row(uint8_t depth, const std::vector<uint32_t>& values) {
    Image image = test::ImageMake(static_cast<uint16_t>(values.size()), 1, depth, depth == 8);
    const uint32_t bytes = depth == 15 ? 2 : depth / 8;
    for (size_t i = 0; i < values.size(); ++i) {
        for (uint32_t k = 0; k < bytes; ++k)
            image.Pixels()[i * bytes + k] = static_cast<uint8_t>(values[i] >> (8 * k));
    }
    return image;
}

struct HandCase {
    const char* name;
    uint8_t depth;  // of the destination
    uint16_t width, height;
    uint32_t fill;  // every destination pixel before the list runs, in its packing
    // Writes the list; the pictures it draws from go into `keep`.
    std::function<void(DrawListWriter&, std::vector<Image>& keep)> build;
    std::vector<uint32_t> expected;  // destination pixels row by row, in its packing
};

void RunCase(const HandCase& c, bool reference) {
    SCOPED_TRACE(std::string(c.name) + (reference ? " (reference)" : " (family)"));
    PixelReferenceForce(reference);
    std::vector<Image> keep;
    std::array<uint8_t, 1024> list{};
    DrawListWriter writer(list);
    c.build(writer, keep);
    ASSERT_TRUE(writer.Ok());
    Image destination = test::ImageMake(c.width, c.height, c.depth, false);
    FillWith(destination.View(), c.fill);
    EXPECT_TRUE(DrawList(list, destination.View()));
    PixelReferenceForce(false);
    ASSERT_EQ(c.expected.size(), size_t{c.width} * c.height);
    for (uint32_t y = 0; y < c.height; ++y) {
        for (uint32_t x = 0; x < c.width; ++x) {
            EXPECT_EQ(PixelAt(destination.View(), x, y), c.expected[y * c.width + x])
                << std::hex << "at " << x << "," << y;
        }
    }
}

std::vector<HandCase> Cases() {
    return {
        {"a vertical tile wrap: offset 7 of 10 rows over 5 reads rows 7, 8, 9, 0, 1",
         24,
         1,
         5,
         0,
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Numbered(10, 10));
             w.Image(0, 0, 1, 5, keep.back().Object(), 0, 3, 7);
         },
         {0xC80703, 0xC80803, 0xC80903, 0xC80003, 0xC80103}},
        {"scaled 4 to 3 at x = -1 reads columns 1, 2 (step 1.33 from 1.33)",
         24,
         3,
         1,
         0x111111,
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Numbered(4, 1));
             w.Scaled(-1, 0, 3, 1, keep.back().Pixels(), 23, 4, 1, 3, 1, nullptr);
         },
         {0xC80001, 0xC80002, 0x111111}},
        {"scaled 10 to 3 at x = -1 starts at the scaled offset: columns 3, 6",
         24,
         3,
         1,
         0x111111,
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Numbered(10, 1));
             w.Scaled(-1, 0, 3, 1, keep.back().Pixels(), 23, 10, 1, 3, 1, nullptr);
         },
         {0xC80003, 0xC80006, 0x111111}},
        {"scaled 5 rows to 3 above the top edge: rows 1, 3",
         24,
         1,
         3,
         0x111111,
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Numbered(1, 5));
             w.Scaled(0, -1, 1, 3, keep.back().Pixels(), 23, 1, 5, 1, 3, nullptr);
         },
         {0xC80100, 0xC80300, 0x111111}},
        {"white averaged over 16-bit black is 0x7BEF",
         16,
         1,
         1,
         0x0000,
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Row(24, {0xFFFFFF}));
             w.Image(0, 0, 1, 1, keep.back().Object(), DrawMode(1));
         },
         {0x7BEF}},
        {"white averaged over 15-bit black is 0x3DEF",
         15,
         1,
         1,
         0x0000,
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Row(24, {0xFFFFFF}));
             w.Image(0, 0, 1, 1, keep.back().Object(), DrawMode(1));
         },
         {0x3DEF}},
        {"palette onto 24 bits: index 0 skipped though not black, black index 5 drawn",
         24,
         3,
         1,
         0x404040,
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Row(8, {0, 5, 1}));
             uint8_t* palette = keep.back().Palette();
             palette[0] = palette[1] = palette[2] = 63;  // index 0: white
             palette[3] = 16;                            // index 1: red 64
             w.Image(0, 0, 3, 1, keep.back().Object(), kDrawTransparent);
         },
         {0x404040, 0x000000, 0x400000}},
        {"palette onto 32 bits: the same by index",
         32,
         3,
         1,
         0x404040,
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Row(8, {0, 5, 1}));
             uint8_t* palette = keep.back().Palette();
             palette[0] = palette[1] = palette[2] = 63;
             palette[5] = 16;  // index 1: blue 64
             w.Image(0, 0, 3, 1, keep.back().Object(), kDrawTransparent);
         },
         {0x404040, 0x000000, 0x000040}},
        // 5 and 6 bits widen to 8 with their top bits repeated below, so white stays white and
        // the steps are even: 16 of 31 is 0x84, 32 of 63 is 0x82.
        {"15-bit white, black and middle onto 24 bits",
         24,
         3,
         1,
         0x404040,
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Row(15, {0x7FFF, 0x0000, 0x4210}));
             w.Image(0, 0, 3, 1, keep.back().Object());
         },
         {0xFFFFFF, 0x000000, 0x848484}},
        {"16-bit white, black and middle onto 32 bits",
         32,
         3,
         1,
         0x404040,
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Row(16, {0xFFFF, 0x0000, 0x8410}));
             w.Image(0, 0, 3, 1, keep.back().Object());
         },
         {0xFFFFFF, 0x000000, 0x848284}},
        {"32-bit source: only all four bytes 0 are transparent",
         32,
         3,
         1,
         0x404040,
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Row(32, {0x00000000, 0xFF000000, 0x01000000}));
             w.Image(0, 0, 3, 1, keep.back().Object(), kDrawTransparent);
         },
         {0x404040, 0xFF000000, 0x01000000}},  // a 32-bit copy keeps the fourth byte
        {"32-bit source onto 24 bits: black with a fourth byte is drawn",
         24,
         2,
         1,
         0x404040,
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Row(32, {0x00000000, 0x80000000}));
             w.Image(0, 0, 2, 1, keep.back().Object(), kDrawTransparent);
         },
         {0x404040, 0x000000}},
    };
}

TEST(PixelHandCases, FamilyAndReferenceGiveTheHandWorkedPixels) {
    for (const HandCase& c : Cases()) {
        RunCase(c, false);
        RunCase(c, true);
    }
}

}  // namespace
}  // namespace dh
