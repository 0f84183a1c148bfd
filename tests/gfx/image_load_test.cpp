// The loaders on tiny files built byte by byte, and on malformed variants of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>

#include "gfx/image_animation.h"
#include "gfx/image_load.h"
#include "platform/memory.h"
#include "tests/gfx/gfx_test_util.h"
#include "tests/gfx/image_fixtures.h"

namespace dh {
namespace {

using test::Bytes;
using test::PixelAt;

// Loads from memory; the name's extension picks the format, as ExtensionsChooseTheFormat shows, so
// each test names its bytes with the extension it means.
Image Load(const std::vector<uint8_t>& bytes, const char* name, uint32_t options = 0) {
    return ImageLoadBytes(bytes, name, options);
}

// A 24-bit BMP whose file row r (bottom first) holds pixel x = (blue x, green r, red 7).
std::vector<uint8_t> Bmp24(int32_t width, int32_t height) {
    Bytes rows;
    // Rows are padded to a multiple of 4 bytes, and the outer % 4 turns a needed pad of 4 into 0.
    // Width 1021 gives 3063 bytes and pad 1, width 1023 gives pad 3, and width 4 gives pad 0.
    const uint32_t pad = (4 - (3 * width) % 4) % 4;
    for (int32_t r = 0; r < height; ++r) {
        // Each pixel is written blue, green, red. Only x's low byte fits in a byte, so the checks
        // below mask x with 255.
        for (int32_t x = 0; x < width; ++x)
            rows.U8(x).U8(r).U8(7);
        // The padding bytes are 0xEE, so a padding byte read as a pixel would show in the checks.
        for (uint32_t p = 0; p < pad; ++p)
            rows.U8(0xEE);
    }
    // 24 bits, compression 0 and no palette; test::Bmp puts the 54 bytes of headers in front of
    // the rows.
    return test::Bmp(width, height, 24, 0, {}, rows.data);
}

TEST(BmpLoad, PaddedRowsBottomUp) {
    // The widths cover pads of 1 (1021 and 1), 3 (1023) and 0 (4).
    for (int32_t width : {1021, 1023, 1, 4}) {
        SCOPED_TRACE(width);
        const std::vector<uint8_t> file = Bmp24(width, 3);
        // 54 header bytes plus three padded rows: width 1 gives 54 + 3 * 4 = 66.
        EXPECT_EQ(file.size(), 54u + 3 * ((3u * width + 3) / 4 * 4));
        Image image = Load(file, "Back.bmp");
        ASSERT_TRUE(image);
        ImageView v = image.View();
        EXPECT_EQ(v.Width(), width);
        EXPECT_EQ(v.Depth(), 24);
        EXPECT_EQ(v.Flags() & kImageFlagLoaded, kImageFlagLoaded);
        // The loaded rows drop the file's padding and hold just 3 bytes a pixel.
        EXPECT_EQ(v.RowSize(), 3u * width);
        // The first file row is the bottom row; no padding byte reaches the picture.
        EXPECT_EQ(PixelAt(v, 0, 2), 0x070000u);
        // Image row 0 is the last file row, r = 2, so the pixel reads red 7, green 2 and blue
        // (width - 1) & 255.
        EXPECT_EQ(PixelAt(v, width - 1, 0), 0x070200u | ((width - 1) & 255));
    }
}

TEST(BmpLoad, PaletteRowsAndRepacking) {
    Bytes palette;
    palette.U8(255).U8(128).U8(0).U8(0);  // entry 0: blue 255, green 128, red 0
    palette.U8(0).U8(0).U8(252).U8(0);
    for (int i = 2; i < 256; ++i)
        palette.U32(0);
    Bytes rows;
    rows.U8(1).U8(0).U8(1).U8(0);  // one 3-pixel row + padding
    Image eight = Load(test::Bmp(3, 1, 8, 0, palette.data, rows.data), "p.bmp");
    ASSERT_TRUE(eight);
    // The loaded palette holds red, green, blue per entry, each 8-bit level shifted right by 2:
    // green 128 becomes 32, and blue 255 and red 252 both become 63.
    EXPECT_EQ(eight.Palette()[0], 0);
    EXPECT_EQ(eight.Palette()[1], 32);
    EXPECT_EQ(eight.Palette()[2], 63);
    EXPECT_EQ(eight.Palette()[3], 63);
    // Pixels keep the file's palette indices 1, 0, 1.
    EXPECT_EQ(eight.Pixels()[0], 1);
    EXPECT_EQ(eight.Pixels()[1], 0);

    // 1 bit: file MSB first, picture LSB first. 4 bits: file high nibble first.
    Bytes two;
    // Two entries: 0 is black, and 1 has all three levels at 255.
    two.U32(0).U32(0xFFFFFF);
    // Ten 1-bit pixels read 1 0 1 0 0 0 0 0 then 0 1; two data bytes and two padding bytes make
    // the 4-byte row.
    Image one = Load(test::Bmp(10, 1, 1, 0, two.data, {0b10100000, 0b01000000, 0, 0}), "o.bmp");
    ASSERT_TRUE(one);
    EXPECT_EQ(one.Depth(), 1);
    // Pixels 0 and 2 set bits 0 and 2 of the first byte, and pixel 9 sets bit 1 of the second.
    EXPECT_EQ(one.Pixels()[0], 0b00000101);
    EXPECT_EQ(one.Pixels()[1], 0b00000010);
    Bytes sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.U32(0);
    // Three 4-bit pixels 1, 2, 3, with the row padded to 4 bytes.
    Image four = Load(test::Bmp(3, 1, 4, 0, sixteen.data, {0x12, 0x30, 0, 0}), "f.bmp");
    ASSERT_TRUE(four);
    // Low nibble first: pixels 1 and 2 make 0x21, and pixel 3 alone makes 0x03.
    EXPECT_EQ(four.Pixels()[0], 0x21);
    EXPECT_EQ(four.Pixels()[1], 0x03);

    // A palette shorter than the bit count allows (colours used = 2).
    Bytes shortFile = test::BmpInfoHeader(1, 1, 8, 0, 2);
    // Two palette entries stored little-endian, so entry 0 is red 255 and entry 1 is green 255.
    // Then comes the one-pixel row: index 1 and three padding bytes.
    shortFile.U32(0x00FF0000).U32(0x0000FF00).U32(1);
    Bytes whole;
    // The file header by hand: the signature, a file size of 66, a reserved 0 and a pixel offset
    // of 62, just past the two-entry palette.
    whole.Text("BM").U32(14 + 40 + 12).U32(0).U32(14 + 40 + 8).Append(shortFile.data);
    Image small = Load(whole.data, "s.bmp");
    ASSERT_TRUE(small);
    EXPECT_EQ(small.Pixels()[0], 1);
    EXPECT_EQ(small.Palette()[4], 63);  // entry 1 green
}

TEST(BmpLoad, BitFieldsAndSixteenBits) {
    // Read little-endian, the pixel is 0x1234; two padding bytes complete the row.
    const std::vector<uint8_t> row = {0x34, 0x12, 0, 0};
    // The masks in file order: red, green, blue.
    Image rgb565 = Load(test::Bmp(1, 1, 16, 3, {}, row, {0xF800, 0x7E0, 0x1F}), "a.bmp");
    ASSERT_TRUE(rgb565);
    EXPECT_EQ(rgb565.Depth(), 16);
    // A 5-6-5 pixel keeps its value and loads as depth 16.
    EXPECT_EQ(PixelAt(rgb565.View(), 0, 0), 0x1234u);
    Image rgb555 = Load(test::Bmp(1, 1, 16, 3, {}, row, {0x7C00, 0x3E0, 0x1F}), "a.bmp");
    ASSERT_TRUE(rgb555);
    // The 5-5-5 masks load as depth 15.
    EXPECT_EQ(rgb555.Depth(), 15);
    Image plain16 = Load(test::Bmp(1, 1, 16, 0, {}, row), "a.bmp");
    ASSERT_TRUE(plain16);
    EXPECT_EQ(plain16.Depth(), 15);  // plain 16-bit rows are 5-5-5
    Image x32 = Load(test::Bmp(1, 1, 32, 3, {}, {1, 2, 3, 4}, {0xFF0000, 0xFF00, 0xFF}), "a.bmp");
    ASSERT_TRUE(x32);
    // With these masks the 32-bit pixel keeps all four bytes, the fourth included.
    EXPECT_EQ(PixelAt(x32.View(), 0, 0), 0x04030201u);
    // Blue in the high bits would show red and blue swapped: refused, as is a 24-bit bit-field
    // file.
    EXPECT_FALSE(Load(test::Bmp(1, 1, 16, 3, {}, row, {0x1F, 0x7E0, 0xF800}), "a.bmp"));
    EXPECT_FALSE(Load(test::Bmp(1, 1, 16, 3, {}, row, {0x1F, 0x3E0, 0x7C00}), "a.bmp"));
    EXPECT_FALSE(Load(test::Bmp(1, 1, 32, 3, {}, {1, 2, 3, 4}, {0xFF, 0xFF00, 0xFF0000}), "a.bmp"));
    EXPECT_FALSE(Load(test::Bmp(1, 1, 24, 3, {}, {1, 2, 3, 0}, {0xFF0000, 0xFF00, 0xFF}), "a.bmp"));
}

TEST(BmpLoad, RunLengthWithJumps) {
    Bytes palette;
    for (int i = 0; i < 256; ++i)
        palette.U32(0);
    // 6 x 3, file rows bottom first: row 0: run of 3 x 5, literal 9 8 7; end of line; jump
    // (2, 1) over row 1 to column 2 of row 2, run 2 x 4, end of picture.
    const std::vector<uint8_t> rle8 = {3, 5, 0, 3, 9, 8, 7, 0, 0, 0, 0, 2, 2, 1, 2, 4, 0, 1};
    Image eight = Load(test::Bmp(6, 3, 8, 1, palette.data, rle8), "r.bmp");
    ASSERT_TRUE(eight);
    // Image row y is file row 2 - y, and pixels that no code writes read 0. The jump leaves
    // columns 0 and 1 of the top row at 0 before the run of 4s.
    const uint8_t want[3][6] = {{0, 0, 4, 4, 0, 0}, {0, 0, 0, 0, 0, 0}, {5, 5, 5, 9, 8, 7}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(PixelAt(eight.View(), x, y), want[y][x]) << x << "," << y;
    }
    // The same through the alternative compression tag.
    EXPECT_TRUE(Load(test::Bmp(6, 3, 8, 'e' | 'l' << 8 | 'r' << 16 | 'm' << 24, palette.data, rle8),
                     "r.bmp"));

    Bytes palette16;
    for (int i = 0; i < 16; ++i)
        palette16.U32(0);
    // 6 x 2: row 0: run of 3 alternating 1,2; literal of 3 pixels 3,4,5; end of line; jump (1,0);
    // run of 1 x 6; end of picture.
    const std::vector<uint8_t> rle4 = {3, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 2, 1, 0, 1, 0x60, 0, 1};
    Image four = Load(test::Bmp(6, 2, 4, 2, palette16.data, rle4), "r.bmp");
    ASSERT_TRUE(four);
    EXPECT_EQ(four.Depth(), 4);
    // The bottom row (image row 1) holds 1 2 1 3 4 5; the top row 0 6 0 0 0 0.
    EXPECT_EQ(four.View().Row(1)[0], 0x21);
    EXPECT_EQ(four.View().Row(1)[1], 0x31);
    EXPECT_EQ(four.View().Row(1)[2], 0x54);
    EXPECT_EQ(four.View().Row(0)[0], 0x60);
}

// A copy of `file` with 32-bit fields overwritten: (offset, value) pairs.
std::vector<uint8_t> Patched32(const std::vector<uint8_t>& file,
                               std::initializer_list<std::pair<size_t, uint32_t>> fields) {
    // Set32 writes at byte offsets of the BMP headers: 10 is the pixel offset, 18 the width and 22
    // the height.
    Bytes b{file};
    for (auto [at, value] : fields)
        b.Set32(at, value);
    return b.data;
}

TEST(BmpLoad, MalformedFilesFailCleanly) {
    Bytes palette;
    for (int i = 0; i < 256; ++i)
        palette.U32(0);
    // A valid 4 x 2 file that each case breaks in one way.
    const std::vector<uint8_t> good = Bmp24(4, 2);
    struct Case {
        const char* name;
        // A builder rather than a byte vector, so each case makes its own copy of good.
        std::function<std::vector<uint8_t>()> make;
    };
    const std::vector<Case> cases = {
        {"no signature",
         [&] {
             auto f = good;
             f[0] = 'X';
             return f;
         }},
        {"top-down",
         [&] {
             // A height of -2, which marks a top-down file in the BMP format, is refused.
             return Patched32(good, {{22, static_cast<uint32_t>(-2)}});
         }},
        {"width over 65535",
         [&] {
             return Patched32(good, {{18, 70000}});
         }},
        {"zero width",
         [&] {
             return Patched32(good, {{18, 0}});
         }},
        {"pixel offset past the end",
         [&] {
             return Patched32(good, {{10, 5000}});
         }},
        {"rows cut short",
         [&] {
             auto f = good;
             f.resize(f.size() - 1);
             return f;
         }},
        {"header cut short",
         [&] {
             auto f = good;
             f.resize(30);
             return f;
         }},
        {"palette past the end",
         [&] {
             // An 8-bit file with only 4 palette bytes and no rows.
             return test::Bmp(2, 2, 8, 0, {1, 2, 3, 4}, {});
         }},
        {"unknown compression",
         [&] {
             // Compression 9.
             return test::Bmp(1, 1, 8, 9, palette.data, {0, 0, 0, 0});
         }},
        {"RLE4 on an 8-bit file",
         [&] {
             // Compression 2 asks for 4-bit run-length data in an 8-bit file.
             return test::Bmp(1, 1, 8, 2, palette.data, {0, 1});
         }},
        {"bit count 7",
         [&] {
             auto f = good;
             // Offset 28 is the low byte of the bit count.
             f[28] = 7;
             return f;
         }},
        {"RLE8 run past the padded row",
         [&] {
             // A run of 5 where the padded 3-pixel row holds 4 bytes.
             return test::Bmp(3, 1, 8, 1, palette.data, {5, 1, 0, 1});
         }},
        {"RLE8 literal past the padded row",
         [&] {
             // A run of 2 fills the row, then a literal of 3 more pixels makes 5 on a row padded
             // to 4.
             return test::Bmp(2, 1, 8, 1, palette.data, {2, 1, 0, 3, 1, 2, 3, 0, 0, 1});
         }},
        {"RLE8 jump past the picture",
         [&] {
             // A jump of 1 across and 2 up from row 0 lands past the last row of a 2-row picture.
             return test::Bmp(4, 2, 8, 1, palette.data, {0, 2, 1, 2, 0, 1});
         }},
        {"RLE8 data ends early",
         [&] {
             // A run and an end of line, then nothing: no end-of-picture code.
             return test::Bmp(4, 2, 8, 1, palette.data, {2, 1, 0, 0});
         }},
        {"RLE4 run past the padded row",
         [&] {
             // 64 bytes make 16 entries; the run of 9 is on a 3-pixel row.
             return test::Bmp(3, 1, 4, 2, std::vector<uint8_t>(64, 0), {9, 0x11, 0, 1});
         }},
        {"huge picture with little data",
         [&] {
             // 65535 x 65535 is declared on a file with two small rows.
             return Patched32(good, {{18, 65535}, {22, 65535}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = c.make();
        EXPECT_FALSE(Load(file, "bad.bmp"));
        // This is false either when measuring refuses the file or when the load after it fails.
        EXPECT_FALSE(ImageMeasureBytes(file, "bad.bmp", 0) && Load(file, "bad.bmp"));
    }
    MemFailNextAllocations(2);  // the copy of the bytes or the picture's block
    EXPECT_FALSE(Load(good, "x.bmp"));
    // A count of 0 stops the injected failures before the tests that follow.
    MemFailNextAllocations(0);
}

TEST(ImageLoadTables, ExtensionsChooseTheFormat) {
    const std::vector<uint8_t> bmp = Bmp24(2, 2);
    EXPECT_TRUE(Load(bmp, "back.BMP"));
    EXPECT_TRUE(Load(bmp, "Back.bmp"));
    // Extensions match in any case. This path has dots and a backslash before the name but still
    // ends in .Rle, which also reads as BMP.
    EXPECT_TRUE(Load(bmp, "dir.x\\Back.Rle"));
    // The same BMP bytes fail under each of these names, among them no extension, a longer bmpx
    // and a shorter tg.
    for (const char* name : {"x.jpg", "x.JPEG", "x.pcx", "x.gif", "x.png", "x", "x.bmpx", "x.tg"}) {
        EXPECT_FALSE(Load(bmp, name)) << name;
    }
    EXPECT_FALSE(ImageLoad("no such file.bmp", 0));
    // Neither path leads to a loaded image.
    EXPECT_FALSE(ImageLoad("picture.jpg", 0));
}

TEST(ImageLoadTables, LoadsThroughTheFileLayer) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("deckhaven-gfx-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "Card.BMP";
    const std::vector<uint8_t> bytes = Bmp24(300, 200);  // larger than one buffer fill
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    Image image = ImageLoad(file.c_str(), 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image.Width(), 300);
    // Image row 0 is file row 199: green 199 is 0xC7, and blue 299 & 255 is 43.
    EXPECT_EQ(PixelAt(image.View(), 299, 0), 0x07C700u | (299 & 255));
    // Removes the folder and the file in it.
    std::filesystem::remove_all(folder);
}

TEST(TgaLoad, OrientationDepthsAndHotSpot) {
    // 2 x 2 24-bit: file pixels in order p0 p1 p2 p3 with blue = index.
    Bytes top;
    // Type 2 with descriptor 0x20, which in TGA marks the top row first; the 3 and 5 come back as
    // the hot spot.
    top.Append(test::TgaHeader(2, 24, 2, 2, 0x20, 3, 5));
    for (int i = 0; i < 4; ++i)
        top.U8(i).U8(0).U8(0);
    Image topDown = Load(top.data, "m.tga");
    ASSERT_TRUE(topDown);
    EXPECT_EQ(PixelAt(topDown.View(), 0, 0), 0u);
    // Top-down, so the second row starts with p2.
    EXPECT_EQ(PixelAt(topDown.View(), 0, 1), 2u);
    EXPECT_EQ(topDown.View().HotX(), 3);
    EXPECT_EQ(topDown.View().HotY(), 5);

    Bytes bottom;
    bottom.Append(test::TgaHeader(2, 24, 2, 2, 0));
    for (int i = 0; i < 4; ++i)
        bottom.U8(i).U8(0).U8(0);
    Image bottomUp = Load(bottom.data, "m.TGA");
    ASSERT_TRUE(bottomUp);
    // Without 0x20 the first file row is the bottom one, so (0,0) is p2 and (1,1) is p1.
    EXPECT_EQ(PixelAt(bottomUp.View(), 0, 0), 2u);
    EXPECT_EQ(PixelAt(bottomUp.View(), 1, 1), 1u);

    Bytes sixteen;
    // Two 16-bit pixels, 0xFFFF and 0x8001. The load clears their top bit, giving depth 15 and
    // values 0x7FFF and 1.
    sixteen.Append(test::TgaHeader(2, 16, 2, 1, 0x20)).U16(0xFFFF).U16(0x8001);
    Image fifteen = Load(sixteen.data, "m.tga");
    ASSERT_TRUE(fifteen);
    EXPECT_EQ(fifteen.Depth(), 15);
    EXPECT_EQ(PixelAt(fifteen.View(), 0, 0), 0x7FFFu);
    EXPECT_EQ(PixelAt(fifteen.View(), 1, 0), 1u);

    // 32 bits: the fourth byte is cleared in plain data and kept in run-length data.
    Bytes plain32;
    plain32.Append(test::TgaHeader(2, 32, 1, 1, 0x20)).U32(0x80112233);
    EXPECT_EQ(PixelAt(Load(plain32.data, "a.tga").View(), 0, 0), 0x00112233u);
    Bytes rle32;
    // Type 10 is run-length; packet 0x80 is a run of one pixel.
    rle32.Append(test::TgaHeader(10, 32, 1, 1, 0x20)).U8(0x80).U32(0x80112233);
    EXPECT_EQ(PixelAt(Load(rle32.data, "a.tga").View(), 0, 0), 0x80112233u);
}

TEST(TgaLoad, RunsCrossRowsAndColourMaps) {
    // 3 x 2 run-length 24-bit, top-down: a run of 4 crosses the row end, then 2 literals.
    Bytes rle;
    rle.Append(test::TgaHeader(10, 24, 3, 2, 0x20));
    // 0x83 is a run of 4 pixels of (9,9,9), filling row 0 and the first pixel of row 1.
    rle.U8(0x83).U8(9).U8(9).U8(9);
    // 0x01 is a literal of 2 pixels, blue 1 then blue 2.
    rle.U8(0x01).U8(1).U8(0).U8(0).U8(2).U8(0).U8(0);
    Image image = Load(rle.data, "r.tga");
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelAt(image.View(), 0, 1), 0x090909u);
    EXPECT_EQ(PixelAt(image.View(), 1, 1), 1u);
    EXPECT_EQ(PixelAt(image.View(), 2, 1), 2u);

    // Colour-mapped, 24-bit entries (blue, green, red) and 16-bit entries (5 bits times 2).
    Bytes mapped;
    // Type 1 with a map of 2 entries of 24 bits each.
    mapped.Append(test::TgaHeader(1, 8, 2, 1, 0x20, 0, 0, 2, 24));
    // Entries in blue, green, red order: (255, 128, 0) and (0, 0, 4).
    mapped.U8(255).U8(128).U8(0).U8(0).U8(0).U8(4);
    mapped.U8(1).U8(0);
    Image m = Load(mapped.data, "m.tga");
    ASSERT_TRUE(m);
    EXPECT_EQ(m.Depth(), 8);
    EXPECT_EQ(m.Palette()[0], 0);
    EXPECT_EQ(m.Palette()[1], 32);
    EXPECT_EQ(m.Palette()[2], 63);
    // Entry 1's red 4 shifted right by 2 is 1.
    EXPECT_EQ(m.Palette()[3], 1);
    EXPECT_EQ(m.Pixels()[0], 1);
    Bytes mapped16;
    // Type 9 with one 16-bit entry: red 31 in the top five bits and blue 1 in the low five.
    mapped16.Append(test::TgaHeader(9, 8, 2, 1, 0x20, 0, 0, 1, 16)).U16(31 << 10 | 1);
    // Run packet 0x81: two pixels of index 0.
    mapped16.U8(0x81).U8(0);
    Image m16 = Load(mapped16.data, "m.tga");
    ASSERT_TRUE(m16);
    // The 5-bit levels are doubled: red 31 becomes 62, and blue 1 becomes 2.
    EXPECT_EQ(m16.Palette()[0], 62);
    EXPECT_EQ(m16.Palette()[2], 2);
}

TEST(TgaLoad, MalformedFilesFailCleanly) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    Bytes cut;
    // 2 x 2 at 24 bits needs 12 bytes, but only 3 follow.
    cut.Append(test::TgaHeader(2, 24, 2, 2, 0)).U8(1).U8(2).U8(3);
    Bytes runPast;
    // 0x82 runs 3 pixels on a picture 2 wide and 1 high.
    runPast.Append(test::TgaHeader(10, 24, 2, 1, 0)).U8(0x82).U8(1).U8(1).U8(1);
    Bytes runEnds;
    // Literal 0x01 needs 2 pixels, which is 6 bytes, but only 3 follow.
    runEnds.Append(test::TgaHeader(10, 24, 2, 1, 0)).U8(0x01).U8(1).U8(1).U8(1);
    Bytes mapBits;
    mapBits.Append(test::TgaHeader(1, 8, 1, 1, 0, 0, 0, 1, 8)).U8(0).U8(0);
    Bytes noMap;
    noMap.Append(test::TgaHeader(1, 8, 1, 1, 0)).U8(0);
    Bytes mapPast;
    // 200 entries of 3 bytes, with one byte after the header.
    mapPast.Append(test::TgaHeader(1, 8, 1, 1, 0, 0, 0, 200, 24)).U8(0);
    const std::vector<Case> cases = {
        {"pixel data cut short", cut.data},
        {"run past the picture", runPast.data},
        {"literal packet cut short", runEnds.data},
        {"colour map of 8-bit entries", mapBits.data},
        {"colour-mapped without a map", noMap.data},
        {"colour map past the end", mapPast.data},
        {"type 3", test::TgaHeader(3, 8, 1, 1, 0)},
        {"8 bits in true colour", test::TgaHeader(2, 8, 1, 1, 0)},
        {"header cut short", std::vector<uint8_t>(10, 0)},
        {"zero size", test::TgaHeader(2, 24, 0, 1, 0)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Load(c.file, "bad.tga")) << c.name;
}

TEST(CurLoad, HotSpotAndEntryChoice) {
    // Type 2 is a cursor, here with one 2 x 2 24-bit picture, hot spot (4, 0) and blue 50.
    Image cursor = Load(test::Cur(2, {test::CurPicture24(4, 0, 50)}), "arrow.cur");
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor.View().HotX(), 4);
    EXPECT_EQ(cursor.View().HotY(), 0);
    EXPECT_EQ(cursor.Width(), 2);
    EXPECT_EQ(cursor.Height(), 2);  // the directory's size, not the header's doubled height
    // Pixel x of file row r is blue 50, green r, red x; the first file row is the bottom one.
    EXPECT_EQ(PixelAt(cursor.View(), 1, 1), 0x010032u);
    // The top row is file row 1: red 1, green 1, blue 50.
    EXPECT_EQ(PixelAt(cursor.View(), 1, 0), 0x010132u);

    // An icon takes its deepest entry: here the second, of 24 bits, over a 1-bit one.
    Bytes mono = test::BmpInfoHeader(2, 4, 1, 0);
    // Two palette entries, then 16 zero bytes of rows.
    mono.U32(0).U32(0xFFFFFF).U32(0).U32(0).U32(0).U32(0);
    test::CurPicture deep = test::CurPicture24(1, 24, 77);
    Image icon = Load(test::Cur(1, {{2, 2, 1, 1, mono.data}, deep}), "x.ico");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon.Depth(), 24);
    EXPECT_EQ(icon.View().HotX(), 0);  // icons have no hot spot
    // Bottom row, x 0: red 0, green 0, blue 77.
    EXPECT_EQ(PixelAt(icon.View(), 0, 1), 77u);
}

TEST(CurLoad, MalformedFilesFailCleanly) {
    std::vector<uint8_t> good = test::Cur(2, {test::CurPicture24(0, 0, 1)});
    ASSERT_TRUE(Load(good, "g.cur"));
    // A copy of good with one byte replaced.
    auto with = [&](size_t at, uint8_t v) {
        auto f = good;
        f[at] = v;
        return f;
    };
    EXPECT_FALSE(Load(with(0, 1), "b.cur"));   // reserved word
    EXPECT_FALSE(Load(with(2, 3), "b.cur"));   // type 3
    EXPECT_FALSE(Load(with(4, 0), "b.cur"));   // no entries
    // Byte 21 is the top byte of the first directory entry's data offset, so 9 moves the offset to
    // over 150 million.
    EXPECT_FALSE(Load(with(21, 9), "b.cur"));  // data offset far outside
    auto cut = good;
    cut.resize(cut.size() - 12);  // rows cut short
    EXPECT_FALSE(Load(cut, "b.cur"));
}

TEST(AniLoad, FramesOnDemandAndAllAtOnce) {
    const std::vector<uint8_t> file = test::Ani(
        3, 6,
        {test::Cur(2, {test::CurPicture24(1, 1, 10)}), test::Cur(2, {test::CurPicture24(1, 1, 20)}),
         test::Cur(2, {test::CurPicture24(1, 1, 30)})});
    // A plain load holds the current frame, with its pixels 58 bytes into the object.
    Image lazy = Load(file, "busy.ani");
    ASSERT_TRUE(lazy);
    ImageView v = lazy.View();
    EXPECT_EQ(v.Flags(), kImageFlagAnimation | kImageFlagLoaded);
    EXPECT_EQ(v.PixelOffset(), 58u);
    EXPECT_EQ(ImageAnimationFrameCount(v), 3u);
    // 6 * 1024 / 60 is 102 after integer division.
    EXPECT_EQ(ImageAnimationDuration(v), 6u * 1024 / 60);
    EXPECT_EQ(v.HotX(), 1);
    EXPECT_EQ(PixelAt(v, 0, 0) & 255, 10u);
    EXPECT_TRUE(ImageAnimationNext(lazy));
    EXPECT_EQ(PixelAt(lazy.View(), 0, 0) & 255, 20u);
    EXPECT_TRUE(ImageAnimationNext(lazy));
    EXPECT_EQ(PixelAt(lazy.View(), 0, 0) & 255, 30u);
    // Next returns false at the last frame and leaves the index at 2.
    EXPECT_FALSE(ImageAnimationNext(lazy));
    EXPECT_EQ(ImageAnimationFrame(lazy.View()), 2u);
    // Close takes the image by move, so lazy is not used after it.
    ImageAnimationClose(std::move(lazy));

    Image all = Load(file, "busy.ANI", kImageLoadAllFrames);
    ASSERT_TRUE(all);
    // 58 header bytes, then three frames of 2 x 2 x 3 = 12 bytes, then three 8-byte table entries.
    EXPECT_EQ(all.Size(), 58u + 3 * 12 + 3 * 8);
    EXPECT_EQ(PixelAt(all.View(), 0, 0) & 255, 10u);
    EXPECT_TRUE(ImageAnimationNext(all));
    EXPECT_TRUE(ImageAnimationNext(all));
    EXPECT_EQ(PixelAt(all.View(), 0, 0) & 255, 30u);
    EXPECT_FALSE(ImageAnimationNext(all));
    // The frame table points at each frame's pixels.
    const uint32_t table = 58 + 3 * 12;
    // Entry 1 sits at table + 8; its low and high 32-bit halves join into an address.
    const uint64_t second = all.View().Get32(table + 8) | uint64_t{all.View().Get32(table + 12)}
                                                              << 32;
    // Frame 1's pixels follow frame 0's 12 bytes.
    EXPECT_EQ(second, reinterpret_cast<uintptr_t>(all.Object() + 58 + 12));
}

TEST(AniLoad, MalformedFilesFailCleanly) {
    const auto frame = test::Cur(2, {test::CurPicture24(0, 0, 1)});
    Bytes wide = test::BmpInfoHeader(3, 2, 24, 0);
    wide.U32(0).U32(0).U32(0);
    // A 3 x 1 frame, unlike the 2 x 2 ones.
    const auto otherSize = test::Cur(2, {{3, 1, 0, 0, wide.data}});
    std::vector<uint8_t> good = test::Ani(2, 1, {frame, frame});
    ASSERT_TRUE(Load(good, "g.ani"));
    auto notAcon = good;
    // Byte 8 starts the RIFF form type.
    notAcon[8] = 'X';
    Bytes lc{good};
    // Offset 16 holds the size of the first chunk, and 5000 runs past the end of the file.
    lc.Set32(16, 5000);
    EXPECT_FALSE(Load(test::Ani(3, 1, {frame, frame}), "b.ani"));  // count disagrees
    EXPECT_FALSE(Load(test::Ani(1, 1, {frame, frame}), "b.ani"));
    EXPECT_FALSE(Load(test::Ani(0, 1, {}), "b.ani"));
    // Frames of different sizes, checked with all frames loaded.
    EXPECT_FALSE(Load(test::Ani(2, 1, {frame, otherSize}), "b.ani", kImageLoadAllFrames));
    EXPECT_FALSE(Load(test::Ani(1, 1, {{1, 2, 3}}), "b.ani"));  // a frame that is no cursor
    EXPECT_FALSE(Load(notAcon, "b.ani"));
    EXPECT_FALSE(Load(lc.data, "b.ani"));
    auto cut = good;
    cut.resize(cut.size() - 5);
    EXPECT_FALSE(Load(cut, "b.ani"));
}

}  // namespace
}  // namespace dh
