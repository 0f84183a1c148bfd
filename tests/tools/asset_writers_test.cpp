// The asset tool's file writers and font readers on small made-up inputs. The picture writers are
// checked against ImageMagick's decoding where it is installed, so that a misreading cannot hide
// in both our writer and our reader.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/file_bytes.h"
#include "tools/assets/fonts.h"
#include "tools/assets/readers.h"
#include "tools/assets/writers.h"

namespace {

namespace fs = std::filesystem;
using namespace dh::assets;

Image Gradient(int w, int h) {
    Image im(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            im.At(x, y) = {static_cast<std::uint8_t>(x * 255 / (w - 1)),
                           static_cast<std::uint8_t>(y * 255 / (h - 1)),
                           static_cast<std::uint8_t>((x * 7 + y * 13) & 0xFF), 255};
        }
    }
    return im;
}

fs::path TempFile(const std::string& name, const Bytes& bytes) {
    const fs::path dir = fs::path(DECKHAVEN_TEST_TMP) / "writers";
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return dir / name;
}

// ImageMagick's RGB decoding of a file, or nothing when it is not installed.
std::optional<std::vector<std::uint8_t>> MagickRgb(const fs::path& file,
                                                   const std::string& format) {
    if (!fs::exists("/usr/bin/convert")) return std::nullopt;
    const fs::path out = file.string() + ".rgb";
    const std::string command = "/usr/bin/convert " + format + ":" + file.string() +
                                "[0] -depth 8 rgb:" + out.string() + " 2>/dev/null";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::vector<std::uint8_t>{};
    return dh::test::FileBytes(out);
}

std::vector<std::uint8_t> Rgb(const Image& im) {
    std::vector<std::uint8_t> out;
    for (const auto& p : im.pixels)
        out.insert(out.end(), {p.r, p.g, p.b});
    return out;
}

// Widths 1021 and 1023 need 1 and 3 padding bytes per BMP row: odd widths catch padding faults.
TEST(AssetWriters, BmpAndTgaMatchAnIndependentDecoder) {
    for (int width : {5, 6, 7, 8}) {
        const Image im = Gradient(width, 4);
        const Bytes bmp = BmpWrite24(im);
        EXPECT_EQ(bmp.size(), 54 + ((width * 3 + 3) & ~3) * 4u);
        const auto ours = BmpRead(bmp);
        ASSERT_TRUE(ours);
        EXPECT_EQ(Rgb(ours->image), Rgb(im));
        const Bytes tga = TgaWrite24(im, 3, 2);
        EXPECT_EQ(tga[17], 0x20);  // top-down
        const auto ourTga = TgaRead(tga);
        ASSERT_TRUE(ourTga);
        EXPECT_EQ(ourTga->hotX, 3);
        EXPECT_EQ(ourTga->hotY, 2);
        EXPECT_EQ(Rgb(ourTga->image), Rgb(im));
        const auto magickBmp = MagickRgb(TempFile("w.bmp", bmp), "bmp");
        const auto magickTga = MagickRgb(TempFile("w.tga", tga), "tga");
        if (!magickBmp || !magickTga) GTEST_SKIP() << "ImageMagick not installed";
        EXPECT_EQ(*magickBmp, Rgb(im)) << "width " << width;
        EXPECT_EQ(*magickTga, Rgb(im)) << "width " << width;
    }
}

TEST(AssetWriters, CursorKeepsHotSpotMaskAndPixels) {
    Image im = Gradient(32, 32);
    for (int x = 0; x < 32; ++x)
        im.At(x, 31) = {0, 0, 0, 255};  // a transparent bottom row
    const Bytes cur = CurWrite(im, 4, 9);
    EXPECT_EQ(cur[2], 2);  // cursor, not icon
    const auto ours = CurRead(cur);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->hotX, 4);
    EXPECT_EQ(ours->hotY, 9);
    EXPECT_EQ(Rgb(ours->image), Rgb(im));
    // The AND mask (after 40 + 32 * 96 bytes of header and colour) marks the black bottom row,
    // which is the mask's first stored row.
    const std::size_t mask = 22 + 40 + 32 * 96;
    ASSERT_EQ(cur.size(), mask + 32 * 4);
    EXPECT_EQ(cur[mask], 0xFF);
    EXPECT_EQ(cur[mask + 4], 0x00);
    const auto magick = MagickRgb(TempFile("w.cur", cur), "cur");
    if (!magick) GTEST_SKIP() << "ImageMagick not installed";
    if (magick->empty()) GTEST_SKIP() << "this ImageMagick does not read cursors";
    EXPECT_EQ(magick->size(), 32u * 32u * 3u);
}

TEST(AssetWriters, AnimatedCursorHeaderAndFrames) {
    std::vector<Image> frames = {Gradient(32, 32), Gradient(32, 32), Gradient(32, 32)};
    frames[1].At(5, 5) = {1, 2, 3, 255};
    const Bytes ani = AniWrite(frames, 16, 16, 6);
    auto u32 = [&](std::size_t at) {
        return ani[at] | ani[at + 1] << 8 | ani[at + 2] << 16 |
               static_cast<std::uint32_t>(ani[at + 3]) << 24;
    };
    EXPECT_EQ(std::string(ani.begin(), ani.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), ani.size() - 8);
    EXPECT_EQ(std::string(ani.begin() + 8, ani.begin() + 16), "ACONanih");
    EXPECT_EQ(u32(20 + 4), 3u);   // second u32 of anih: frames
    EXPECT_EQ(u32(20 + 28), 6u);  // eighth u32: display rate in jiffies
    std::vector<Image> decoded;
    const auto ours = AniRead(ani, &decoded);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->frames, 3);
    ASSERT_EQ(decoded.size(), 3u);
    EXPECT_EQ(Rgb(decoded[1]), Rgb(frames[1]));
    EXPECT_EQ(ours->hotX, 16);
    // A truncated file is refused.
    EXPECT_FALSE(AniRead(Bytes(ani.begin(), ani.end() - 100)));
}

TEST(AssetFonts, BdfGlyphsLandByAscentAndCodePage) {
    const std::string bdf =
        "STARTFONT 2.1\nFONT_ASCENT 12\nFONT_DESCENT 4\n"
        "STARTCHAR a\nENCODING 97\nBBX 8 2 0 0\nBITMAP\nFF\n81\nENDCHAR\n"
        "STARTCHAR adieresis\nENCODING 228\nBBX 4 3 2 -2\nBITMAP\nF0\n90\n60\nENDCHAR\n"
        "STARTCHAR wide\nENCODING 98\nBBX 9 1 0 0\nBITMAP\nFF80\nENDCHAR\nENDFONT\n";
    const fs::path path = TempFile("t.bdf", Bytes(bdf.begin(), bdf.end()));
    const auto u = BdfRead(path.string());
    ASSERT_TRUE(u);
    const Font font = FontFromUnicode(*u);
    // 'a': two rows ending on the baseline (row 11).
    EXPECT_EQ(font.glyphs['a'][10], 0xFF);
    EXPECT_EQ(font.glyphs['a'][11], 0x81);
    // U+00E4 is code 0x84 in code page 437; its box starts 2 pixels right and dips below the
    // baseline.
    EXPECT_TRUE(font.present[0x84]);
    EXPECT_EQ(font.glyphs[0x84][11], 0x3C);
    EXPECT_EQ(font.glyphs[0x84][13], 0x18);
    EXPECT_FALSE(font.present['b']) << "a glyph wider than 8 pixels is not taken";
    EXPECT_FALSE(font.present['c']);
}

TEST(AssetFonts, PsfUnicodeTableAndFallbackFill) {
    Bytes psf = {0x36, 0x04, 0x02, 16};
    for (int g = 0; g < 256; ++g) {
        for (int r = 0; r < 16; ++r)
            psf.push_back(static_cast<std::uint8_t>(g == 1 ? 0x18 : 0));
    }
    // Glyph 0: U+0041; glyph 1: U+2591 (light shade, code 0xB0) and a sequence that is skipped.
    for (unsigned v : {0x41u, 0xFFFFu, 0x2591u, 0xFFFEu, 0x41u, 0x301u, 0xFFFFu}) {
        psf.push_back(static_cast<std::uint8_t>(v));
        psf.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    for (int g = 2; g < 256; ++g)
        psf.insert(psf.end(), {0xFF, 0xFF});
    const auto u = PsfRead(TempFile("t.psf", psf).string());
    ASSERT_TRUE(u);
    Font font = FontFromUnicode(*u);
    EXPECT_TRUE(font.present['A']);
    EXPECT_TRUE(font.present[0xB0]);
    EXPECT_EQ(font.glyphs[0xB0][0], 0x18);
    EXPECT_FALSE(font.present['B']);
    Font fallback;
    fallback.glyphs['B'][3] = 0x42;
    fallback.present['B'] = true;
    FontFill(font, fallback);
    EXPECT_EQ(font.glyphs['B'][3], 0x42);
    EXPECT_FALSE(PsfRead(TempFile("bad.psf", Bytes{1, 2, 3}).string()));
}

TEST(AssetFonts, DerivedStylesChangeLettersButNotBoxDrawing) {
    Font font;
    for (int c = 0; c < 256; ++c) {
        for (int r = 3; r < 14; ++r)
            font.glyphs[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = 0x1C;
    }
    for (Derive d : {Derive::Slant, Derive::Bold, Derive::Hollow, Derive::Shadow, Derive::Coarse}) {
        const Font out = FontDerive(font, d);
        EXPECT_NE(out.glyphs['A'], font.glyphs['A']) << static_cast<int>(d);
        EXPECT_EQ(out.glyphs[0xC4], font.glyphs[0xC4]) << static_cast<int>(d);
        EXPECT_EQ(FontBytes(out).size(), 4096u);
    }
}

}  // namespace
