// The interpreter's own rules: clipping, skipped records, the effect modes at their edges, tiling,
// scaling, frame pieces, gradients, text cells and the end of a list.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "gfx/colour.h"
#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/pixel_family.h"
#include "gfx/resources.h"
#include "tests/gfx/gfx_test_util.h"

namespace dh {
namespace {

using test::FillWith;
using test::Numbered;
using test::PixelAt;

// One edge case. build writes records into the list and pushes each source image into keep, which
// the loop holds until both draws are done. The destination is created at the given depth and size
// and filled before drawing.
struct EdgeCase {
    const char* name;
    // Writes the list (sources it needs are made in `keep`) and checks the destination.
    std::function<void(DrawListWriter&, std::vector<Image>& keep)> build;
    uint8_t destinationDepth;
    uint16_t destinationW, destinationH;
    uint32_t destinationFill;  // 0x00RRGGBB (or the low byte at 8 bits)
    // Receives the destination after each of the two draws.
    std::function<void(ImageView)> check;
};

// Each case is drawn twice onto fresh copies of the same filled destination, once on the
// pixel-family path and once with the reference path forced, and both results must pass the same
// check.
TEST(DrawList, EdgeCases) {
    const std::vector<EdgeCase> cases = {
        {"negative x cuts the source",
         [](DrawListWriter& w, std::vector<Image>& keep) {
             // As the checks read them, Numbered pictures hold the row in the second byte and the
             // column in the low byte. Starting at x = -10 puts source columns 10 to 29 at 0 to 19
             // and leaves column 20 untouched.
             keep.push_back(Numbered(30, 2));
             w.Image(-10, 0, 30, 2, keep.back().Object());
         },
         24, 40, 2, 0x000000,
         [](ImageView d) {
             for (uint32_t x = 0; x < 20; ++x)
                 EXPECT_EQ(PixelAt(d, x, 0), 0xC80000 | (x + 10));
             EXPECT_EQ(PixelAt(d, 20, 0), 0u);
         }},
        {"records outside are skipped, the list goes on",
         [](DrawListWriter& w, std::vector<Image>&) {
             // The first fill starts past the 8-pixel width and the second below the height. Both
             // are skipped without ending the walk, so the third still draws.
             w.Fill(50, 0, 10, 10, 0xFF0000);
             w.Fill(0, 20, 10, 10, 0xFF0000);
             w.Fill(0, 0, 1, 1, 0x00FF00);
         },
         24, 8, 8, 0x000000,
         [](ImageView d) {
             EXPECT_EQ(PixelAt(d, 0, 0), 0x00FF00u);
             EXPECT_EQ(PixelAt(d, 7, 7), 0u);
         }},
        {"transparency skips black but draws value 1",
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(ImageCreate(2, 1, 24, 0));
             // The zeroed 24-bit picture stores blue first, so byte 0 = 1 makes pixel 0 the colour
             // 0x000001. Only exact black counts as transparent.
             keep.back().Pixels()[0] = 1;  // pixel 0: blue 1; pixel 1: black
             w.Image(0, 0, 2, 1, keep.back().Object(), kDrawTransparent);
         },
         24, 2, 1, 0x404040,
         [](ImageView d) {
             EXPECT_EQ(PixelAt(d, 0, 0), 0x000001u);
             EXPECT_EQ(PixelAt(d, 1, 0), 0x404040u);
         }},
        {"average of white over black is 127",
         [](DrawListWriter& w, std::vector<Image>&) { w.Fill(0, 0, 1, 1, 0xFFFFFF, DrawMode(1)); },
         32, 1, 1, 0x000000, [](ImageView d) { EXPECT_EQ(PixelAt(d, 0, 0), 0x7F7F7Fu); }},
        {"add saturates at 255, subtract at 0",
         [](DrawListWriter& w, std::vector<Image>&) {
             // Add gives 0x64 + 0xC8 = 300, held at 255 per channel. Subtract takes the source
             // from the destination: 0x64 - 0xC8 is below 0, so it is held at 0.
             w.Fill(0, 0, 1, 1, 0xC8C8C8, DrawMode(3));
             w.Fill(1, 0, 1, 1, 0xC8C8C8, DrawMode(4));
         },
         24, 2, 1, 0x646464,
         [](ImageView d) {
             EXPECT_EQ(PixelAt(d, 0, 0), 0xFFFFFFu);
             EXPECT_EQ(PixelAt(d, 1, 0), 0u);
         }},
        {"blend weights source by the level",
         [](DrawListWriter& w, std::vector<Image>&) {
             w.Fill(0, 0, 1, 1, 0xFF0000, DrawBlend(64));
         },
         32, 1, 1, 0x0000FF,
         [](ImageView d) {
             // red 255 x 64 >> 8 = 63; blue 255 x 192 >> 8 = 191
             EXPECT_EQ(PixelAt(d, 0, 0), 0x3F00BFu);
         }},
        {"a tile walk starts at the offset and wraps",
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Numbered(10, 10));
             // Drawing 25 columns from a 10-wide source with offset 5 reads columns 5 to 9, then 0
             // to 9 twice. The mask drops the top byte, which is the same for every pixel.
             w.Image(0, 0, 25, 5, keep.back().Object(), 0, 5, 0);
         },
         24, 25, 5, 0,
         [](ImageView d) {
             const uint32_t expected[25] = {5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7,
                                            8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
             for (uint32_t x = 0; x < 25; ++x)
                 EXPECT_EQ(PixelAt(d, x, 4) & 0xFFFF, 0x400 | expected[x]);
         }},
        {"scaling 180 to 90 takes every second column from 0",
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Numbered(180, 4));
             // A 180 x 4 source drawn into a 90 x 2 target takes source column 2x and source row
             // 2y, so destination row 1 shows source row 2.
             w.Scaled(0, 0, 90, 2, keep.back().Pixels(), 23, 180, 4, 90, 2, nullptr);
         },
         24, 90, 2, 0,
         [](ImageView d) {
             for (uint32_t x = 0; x < 90; ++x)
                 EXPECT_EQ(PixelAt(d, x, 1), 0xC80200 | (2 * x));
         }},
        {"the frame pieces of a 4 x 4 box",
         [](DrawListWriter& w, std::vector<Image>&) {
             // Each piece is averaged with the black destination: light 0x202020 gives 0x101010,
             // dark 0x808080 gives 0x404040, and interior 0xFE0000 gives 0x7F0000.
             w.Frame(kDrawFrameAverage, 0, 0, 4, 4, 0x202020, 0x808080, 0xFE0000);
         },
         32, 5, 5, 0x000000,
         [](ImageView d) {
             // Light takes the top row and the left column, and dark takes the bottom row and the
             // right column, so the bottom-left corner is dark and the top-right corner is light.
             const char* layout[4] = {"LLLL", "LIID", "LIID", "DDDD"};
             for (uint32_t y = 0; y < 4; ++y) {
                 for (uint32_t x = 0; x < 4; ++x) {
                     const uint32_t want = layout[y][x] == 'L'   ? 0x101010
                                           : layout[y][x] == 'D' ? 0x404040
                                                                 : 0x7F0000;
                     EXPECT_EQ(PixelAt(d, x, y), want) << x << "," << y;
                 }
             }
             // The fifth column and row lie outside the 4 x 4 box and stay black.
             EXPECT_EQ(PixelAt(d, 4, 4), 0u);
         }},
        {"a bordered frame shrinks inside its border",
         [](DrawListWriter& w, std::vector<Image>&) {
             // The last colour is a one-pixel outer ring. Light, dark and interior fill the 3 x 3
             // inside it as in the plain frame.
             w.Frame(kDrawFrameBorder, 0, 0, 5, 5, 0x111111, 0x222222, 0x333333, 0x444444);
         },
         24, 5, 5, 0,
         [](ImageView d) {
             EXPECT_EQ(PixelAt(d, 0, 0), 0x444444u);
             EXPECT_EQ(PixelAt(d, 4, 4), 0x444444u);
             EXPECT_EQ(PixelAt(d, 1, 1), 0x111111u);
             EXPECT_EQ(PixelAt(d, 2, 2), 0x333333u);
             EXPECT_EQ(PixelAt(d, 3, 3), 0x222222u);
         }},
        {"a palette frame with its border",
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(ImageCreate(1, 1, 8, kImageCreatePalette));  // only for its palette
             uint8_t* pal = keep.back().Palette();
             for (int i = 1; i <= 4; ++i)
                 pal[3 * i] = static_cast<uint8_t>(i);  // red 4 x i
             // Palette levels are 6-bit and drawn times 4: index 1 gives red 4 as light, 2 gives 8
             // as dark, 3 gives 12 as interior and 4 gives 16 as the border.
             w.FramePalette(kDrawFramePaletteBorder, 0, 0, 5, 5, pal, 1, 2, 3, 4);
         },
         32, 5, 5, 0,
         [](ImageView d) {
             EXPECT_EQ(PixelAt(d, 0, 0), 0x100000u);  // border
             EXPECT_EQ(PixelAt(d, 1, 1), 0x040000u);  // light
             EXPECT_EQ(PixelAt(d, 2, 2), 0x0C0000u);  // interior
             EXPECT_EQ(PixelAt(d, 3, 3), 0x080000u);  // dark
         }},
        {"a clipped gradient keeps its slope",
         [](DrawListWriter& w, std::vector<Image>&) {
             // Starting at -128 on a 4-pixel destination shows only gradient columns 128 to 131.
             // The step is taken over the full width of 256, not over the visible part.
             w.Gradient(-128, 0, 256, 1, 0x000000, 0xFFFFFF);
         },
         24, 4, 1, 0,
         [](ImageView d) {
             // step 255 x 65536 / 256; column 128 of the gradient gives 127
             EXPECT_EQ(PixelAt(d, 0, 0), 0x7F7F7Fu);
         }},
        {"a falling gradient",
         [](DrawListWriter& w, std::vector<Image>&) { w.Gradient(0, 0, 4, 1, 0x0000FF, 0x000000); },
         24, 4, 1, 0,
         [](ImageView d) {
             EXPECT_EQ(PixelAt(d, 0, 0), 0xFFu);
             // Only the fall is checked, not the exact end level.
             EXPECT_LT(PixelAt(d, 3, 0), PixelAt(d, 1, 0));
         }},
        {"an empty list draws nothing", [](DrawListWriter&, std::vector<Image>&) {}, 24, 2, 2,
         0x123456, [](ImageView d) { EXPECT_EQ(PixelAt(d, 1, 1), 0x123456u); }},
        {"a palette picture onto 32 bits: levels times 4",
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(ImageCreate(1, 1, 8, kImageCreatePalette));
             keep.back().Pixels()[0] = 5;
             // Palette entry 5 starts at byte 15, and level 63 times 4 is 252, or 0xFC.
             std::fill_n(keep.back().Palette() + 15, 3, uint8_t{63});
             w.Image(0, 0, 1, 1, keep.back().Object());
         },
         32, 1, 1, 0xFFFFFF, [](ImageView d) { EXPECT_EQ(PixelAt(d, 0, 0), 0x00FCFCFCu); }},
        {"24 bits to 16 and 15",
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(ImageCreate(1, 1, 24, 0));
             uint8_t* p = keep.back().Pixels();
             p[0] = 0xFF;
             p[1] = 0x80;
             p[2] = 0x08;  // blue, green, red
             w.Image(0, 0, 1, 1, keep.back().Object());
         },
         16, 1, 1, 0,
         [](ImageView d) {
             // Each channel keeps its top bits in 5-6-5 fields: red 0x08 >> 3 = 1, green 0x80 >> 2
             // = 32, blue 0xFF >> 3 = 31.
             EXPECT_EQ(PixelAt(d, 0, 0), (0x08u >> 3) << 11 | (0x80u >> 2) << 5 | 0xFFu >> 3);
         }},
        {"at 15 bits a colour that reduces to 0 is transparent",
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(ImageCreate(2, 1, 24, 0));
             keep.back().Pixels()[0] = 7;  // blue 7 becomes 0 at 5 bits
             keep.back().Pixels()[3] = 8;
             w.Image(0, 0, 2, 1, keep.back().Object(), kDrawTransparent);
         },
         15, 2, 1, 0x7FFF,
         [](ImageView d) {
             // Blue 7 keeps no bits at 5 bits, so the whole pixel packs to 0 and is skipped like
             // black. Blue 8 packs to 1 and is drawn.
             EXPECT_EQ(PixelAt(d, 0, 0), 0x7FFFu);
             EXPECT_EQ(PixelAt(d, 1, 0), 1u);
         }},
        {"1-bit packed sources read the leftmost pixel from the low bit",
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(ImageCreate(1, 1, 8, kImageCreatePalette));  // only for its palette
             std::fill_n(keep.back().Palette() + 3, 3, uint8_t{63});
             static const uint8_t bits[1] = {0b00000101};
             // Bits 0b101 give pixels 0 and 2 index 1, which is white at 0xFC. Pixel 1 gets index
             // 0, whose zeroed palette entry draws black over the 0x111111 fill.
             w.Pixels(0, 0, 4, 1, bits, 0, 8, keep.back().Palette());
         },
         24, 4, 1, 0x111111,
         [](ImageView d) {
             EXPECT_EQ(PixelAt(d, 0, 0), 0xFCFCFCu);
             EXPECT_EQ(PixelAt(d, 1, 0), 0u);
             EXPECT_EQ(PixelAt(d, 2, 0), 0xFCFCFCu);
         }},
        {"silhouette paints the shape, brighten and darken saturate",
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(ImageCreate(2, 1, 24, 0));
             uint8_t* p = keep.back().Pixels();
             p[0] = 250;
             p[1] = 10;
             p[2] = 100;  // pixel 0; pixel 1 black
             // Pixel 0 is red 100, green 10 and blue 250 (0x640AFA). Silhouette paints 0x123456
             // wherever the source is not black; with the transparent flag, the black pixel keeps
             // the fill.
             w.ImageVariant(kDrawSilhouette, 0, 0, 2, 1, keep.back().Object(), 0x123456,
                            kDrawTransparent);
             w.ImageVariant(kDrawBrighten, 0, 1, 2, 1, keep.back().Object(), 0x101010);
             w.ImageVariant(kDrawDarken, 0, 2, 2, 1, keep.back().Object(), 0x202020);
         },
         24, 2, 3, 0x777777,
         [](ImageView d) {
             EXPECT_EQ(PixelAt(d, 0, 0), 0x123456u);
             EXPECT_EQ(PixelAt(d, 1, 0), 0x777777u);
             // Brighten adds per channel: 0x64 + 0x10 = 0x74 and 0x0A + 0x10 = 0x1A, while 0xFA +
             // 0x10 is held at 0xFF. Without the transparent flag, black also becomes 0x101010.
             EXPECT_EQ(PixelAt(d, 0, 1), 0x741AFFu);
             EXPECT_EQ(PixelAt(d, 1, 1), 0x101010u);
             // Darken subtracts 0x20 per channel: 0x64 gives 0x44, 0x0A is held at 0 and 0xFA
             // gives 0xDA, while black stays 0.
             EXPECT_EQ(PixelAt(d, 0, 2), 0x4400DAu);
             EXPECT_EQ(PixelAt(d, 1, 2), 0u);
         }},
        {"8-bit destinations take palette indices as they are",
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(ImageCreate(2, 1, 8, kImageCreatePalette));
             keep.back().Pixels()[0] = 9;
             // Index 0 is the transparent value, so pixel 1 keeps the fill index 3.
             w.Image(0, 0, 2, 1, keep.back().Object(), kDrawTransparent);
             w.Image(0, 0, 2, 1, keep.back().Object(), DrawMode(1));  // no meaning at 8 bits
         },
         8, 2, 1, 3,
         [](ImageView d) {
             EXPECT_EQ(PixelAt(d, 0, 0), 9u);
             // The averaged record changes neither pixel, so pixel 1 still holds the fill index
             // and not 0.
             EXPECT_EQ(PixelAt(d, 1, 0), 3u);
         }},
        {"palette frames at their least length (33 and 35 bytes with 8-byte addresses)",
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(ImageCreate(1, 1, 8, kImageCreatePalette));  // only for its palette
             uint8_t* pal = keep.back().Palette();
             for (int i = 1; i <= 4; ++i)
                 pal[3 * i + 1] = static_cast<uint8_t>(i);  // green 4 x i
             const uint8_t* plain = w.FramePalette(kDrawFramePalette, 0, 0, 3, 3, pal, 1, 2, 3);
             const uint8_t* bordered =
                 w.FramePalette(kDrawFramePaletteBorder, 3, 0, 5, 5, pal, 1, 2, 3, 4);
             ASSERT_NE(plain, nullptr);
             ASSERT_NE(bordered, nullptr);
             // The writer returns a pointer to each record, whose length byte shows the length it
             // wrote for each kind.
             EXPECT_EQ(plain[kRecLength], 33);
             EXPECT_EQ(bordered[kRecLength], 35);
         },
         32, 8, 5, 0,
         [](ImageView d) {
             EXPECT_EQ(PixelAt(d, 0, 0), 0x000400u);  // light
             EXPECT_EQ(PixelAt(d, 1, 1), 0x000C00u);  // interior
             EXPECT_EQ(PixelAt(d, 2, 2), 0x000800u);  // dark
             EXPECT_EQ(PixelAt(d, 3, 0), 0x001000u);  // border
             // The bordered frame starts at x = 3, so its ring begins there and its interior is at
             // the 5 x 5 box's centre, (5, 2).
             EXPECT_EQ(PixelAt(d, 5, 2), 0x000C00u);
         }},
        {"an averaged fill at 16 bits takes its colour packed: red averages to half red",
         [](DrawListWriter& w, std::vector<Image>&) {
             w.FillAverage(0, 0, 1, 1, ColourPack(16, 0xFF0000));
             w.FillAverage(1, 0, 1, 1, ColourPack(16, 0xFFFFFF));
         },
         16, 2, 1, 0,
         [](ImageView d) {
             // The average is taken per packed field, not on the whole word. White 0xFFFF halves
             // to fields 15, 31 and 15, giving 0x7BEF, whereas shifting the word right once would
             // give 0x7FFF.
             EXPECT_EQ(PixelAt(d, 0, 0), 0x7800u);  // red 31 + 0, halved: 15
             EXPECT_EQ(PixelAt(d, 1, 0), 0x7BEFu);
         }},
        {"an averaged fill at 15 bits takes its colour packed: red averages to half red",
         [](DrawListWriter& w, std::vector<Image>&) {
             w.FillAverage(0, 0, 1, 1, ColourPack(15, 0xFF0000));
             w.FillAverage(1, 0, 1, 1, ColourPack(15, 0xFFFFFF));
         },
         15, 2, 1, 0,
         [](ImageView d) {
             // In 5-5-5 fields the same halving gives 15 in each field: 0x3C00 for red and 0x3DEF
             // for white.
             EXPECT_EQ(PixelAt(d, 0, 0), 0x3C00u);
             EXPECT_EQ(PixelAt(d, 1, 0), 0x3DEFu);
         }},
        {"scaled records stop at the target size",
         [](DrawListWriter& w, std::vector<Image>& keep) {
             keep.push_back(Numbered(4, 4));
             // The record area is 20 x 20 but the target is 2 x 2, so only the top-left 2 x 2 is
             // drawn; destination (1, 1) takes source (2, 2).
             w.Scaled(0, 0, 20, 20, keep.back().Pixels(), 23, 4, 4, 2, 2, nullptr);
         },
         24, 8, 8, 0x010101,
         [](ImageView d) {
             EXPECT_EQ(PixelAt(d, 1, 1), 0xC80202u);
             EXPECT_EQ(PixelAt(d, 2, 0), 0x010101u);
             EXPECT_EQ(PixelAt(d, 0, 2), 0x010101u);
         }},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Image> keep;
        // 512 bytes hold any case's records, and Ok confirms that nothing was dropped for lack of
        // room.
        std::array<uint8_t, 512> list{};
        DrawListWriter writer(list);
        c.build(writer, keep);
        ASSERT_TRUE(writer.Ok());
        Image destination = ImageCreate(c.destinationW, c.destinationH, c.destinationDepth, 0);
        FillWith(destination.View(), c.destinationFill);
        for (bool reference : {false, true}) {
            SCOPED_TRACE(reference ? "reference" : "family");
            // Each pass draws onto its own duplicate, so the second pass starts from the same
            // fill.
            Image d = ImageDuplicate(destination.View());
            PixelReferenceForce(reference);
            EXPECT_TRUE(DrawList(list, d.View()));
            // The forced reference path is switched off straight after drawing so that it does not
            // carry into later cases or tests.
            PixelReferenceForce(false);
            c.check(d.View());
        }
    }
}

TEST(DrawList, RefusesOtherDepthsAndClearsChangedFlags) {
    std::array<uint8_t, 64> list{};
    DrawListWriter writer(list);
    // The writer returns the record, so the test can read its flags after drawing.
    uint8_t* r = writer.Fill(0, 0, 1, 1, 0xFFFFFF, kDrawChanged);
    Image packed = test::ImageMake(8, 1, 4, true);
    // A 4-bit packed destination is refused.
    EXPECT_FALSE(DrawList(list, packed.View()));
    Image d = ImageCreate(1, 1, 24, 0);
    EXPECT_TRUE(DrawList(list, d.View()));
    // The draw clears kDrawChanged in the record itself and still draws it.
    EXPECT_EQ(RecGet16(r, kRecFlags) & kDrawChanged, 0);
    EXPECT_EQ(PixelAt(d.View(), 0, 0), 0xFFFFFFu);
}

TEST(DrawList, ShortUnknownAndThemeRecordsAreSkipped) {
    std::array<uint8_t, 128> list{};
    // Writes the code, the length and a 1 x 1 size at the given offset, plus red at byte 17 when
    // the length reaches past it. The offsets chain by length: 0 + 24 = 24, 24 + 21 = 45, 45 + 20
    // = 65.
    auto header = [&](uint32_t at, uint16_t code, uint8_t length) {
        RecSet16(list.data() + at, kRecCode, code);
        list[at + kRecLength] = length;
        RecSet16(list.data() + at, kRecW, 1);
        RecSet16(list.data() + at, kRecH, 1);
        RecSet32(list.data() + at, 17 < length ? 17 : 0, 0xFF0000);
    };
    header(0, 100, 24);  // a theme element
    header(24, 6, 21);   // no such code
    header(45, 24, 20);  // a fill one byte short
    header(65, 24, 21);  // a good fill
    // Only this record is drawn, so the pixel shows green and none of the earlier red.
    RecSet32(list.data() + 65, 17, 0x00FF00);
    Image d = ImageCreate(1, 1, 24, 0);
    EXPECT_TRUE(DrawList(list, d.View()));
    EXPECT_EQ(PixelAt(d.View(), 0, 0), 0x00FF00u);
    // A record that would run past the end of the buffer ends the walk: a fill whose fields all
    // lie inside the buffer, but whose length says it goes on beyond it, draws nothing.
    std::array<uint8_t, 30> cut{};
    RecSet16(cut.data(), kRecCode, 24);
    cut[kRecLength] = 40;
    RecSet16(cut.data(), kRecW, 1);
    RecSet16(cut.data(), kRecH, 1);
    RecSet32(cut.data(), kRecOperand, 0x0000FF);
    EXPECT_TRUE(DrawList(cut, d.View()));
    EXPECT_EQ(PixelAt(d.View(), 0, 0), 0x00FF00u);
    // The same record with its true length is drawn, so the check above can tell the two apart.
    cut[kRecLength] = 21;
    EXPECT_TRUE(DrawList(cut, d.View()));
    EXPECT_EQ(PixelAt(d.View(), 0, 0), 0x0000FFu);
}

TEST(DrawList, TextGridCells) {
    // A font in which glyph 'A' has its top row full and the rest a single left column.
    std::array<uint8_t, kFontBytes> font{};
    // Each glyph is 16 bytes, one per row, with 0x80 as the leftmost pixel, so 0xFF fills the top
    // row.
    font['A' * 16] = 0xFF;
    for (int row = 1; row < 16; ++row)
        font['A' * 16 + row] = 0x80;
    std::array<uint8_t, 768> palette{};
    palette[3 * 1 + 0] = 63;  // index 1 red
    palette[3 * 2 + 2] = 63;  // index 2 blue
    GfxFontSet(3, font.data());
    // Palette levels are 6-bit, so 63 draws as 0xFC.
    GfxStandardPaletteSet(palette.data());
    static const uint8_t text[] = "AA";
    std::array<uint8_t, 128> list{};
    DrawListWriter writer(list);
    // Two characters on two lines (1 per line), shown from layout offset (4, 0): half of the
    // first cell and the first row of the second line's cell are cut away by the 4 x 18 area.
    writer.Text(0, 0, 4, 18, text, 1, 3, nullptr, 1, 2, kDrawTransparent, 4, 0);
    // With two characters per line, width 8 shows only the first cell. Ink index 1 is red and
    // background index 2 is blue, and the background is drawn because this record has no
    // transparent flag.
    writer.Text(10, 0, 8, 16, text, 2, 3, nullptr, 1, 2, 0, 0, 0);
    Image d = ImageCreate(20, 20, 24, 0);
    EXPECT_TRUE(DrawList(list, d.View()));
    // The font and palette are cleared once drawing is done; the checks read only the destination.
    GfxResourcesClear();
    EXPECT_EQ(PixelAt(d.View(), 0, 0), 0xFC0000u);   // top row of 'A', column 4
    EXPECT_EQ(PixelAt(d.View(), 0, 1), 0u);          // transparent background
    EXPECT_EQ(PixelAt(d.View(), 0, 16), 0xFC0000u);  // second line's top row
    EXPECT_EQ(PixelAt(d.View(), 10, 5), 0xFC0000u);  // the left column, ink
    EXPECT_EQ(PixelAt(d.View(), 11, 5), 0x0000FCu);  // background drawn
    EXPECT_EQ(PixelAt(d.View(), 18, 5), 0u);         // width 8 shows one cell only
}

TEST(DrawList, WriterStopsWhenFull) {
    std::array<uint8_t, 40> list{};
    DrawListWriter writer(list);
    // A fill record takes 21 bytes. A second would need 42 of the 40, so it is refused and Ok
    // turns false.
    EXPECT_NE(writer.Fill(0, 0, 1, 1, 0), nullptr);
    EXPECT_EQ(writer.Fill(0, 0, 1, 1, 0), nullptr);
    EXPECT_FALSE(writer.Ok());
    EXPECT_EQ(list[21 + 4], 0);  // the end mark is still in place
}

// Positions and sizes come from wider arithmetic (a pointer far off the table, a grown card);
// cast straight to 16 bits they would wrap round onto the picture.
TEST(DrawList, WideNumbersClampIntoTheirFields) {
    struct Case {
        int64_t value;
        int16_t position;
        uint16_t size;
    };
    // Positions saturate to -32768..32767 and sizes to 0..65535. Cut to 16 bits instead, 65537 and
    // -65535 would both become 1 and land on the 4 x 4 picture.
    for (const Case c : {Case{100, 100, 100}, Case{-1, -1, 0}, Case{65537, 32767, 65535},
                         Case{-65535, -32768, 0}, Case{int64_t{1} << 40, 32767, 65535}}) {
        EXPECT_EQ(RecClampS16(c.value), c.position) << c.value;
        EXPECT_EQ(RecClampU16(c.value), c.size) << c.value;
    }
    Image d = ImageCreate(4, 4, 24, 0);
    ASSERT_TRUE(d);
    std::array<uint8_t, 64> list{};
    DrawListWriter writer(list);
    // x = 32767 is far off the picture and a width clamped to 0 draws nothing, so every pixel
    // stays black.
    writer.Fill(RecClampS16(65537), 0, RecClampU16(2), RecClampU16(2), 0xFFFFFF);
    writer.Fill(0, 0, RecClampU16(-65535), RecClampU16(2), 0xFFFFFF);
    ASSERT_TRUE(DrawList(list, d.View()));
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(d.View(), x, y), 0u) << x << "," << y;
    }
}

}  // namespace
}  // namespace dh
