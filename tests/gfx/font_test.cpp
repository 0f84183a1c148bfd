// Fonts: the index parser, the resource table it fills, bitmap painting, font objects and text.
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "gfx/font.h"
#include "gfx/gfx_index.h"
#include "gfx/resources.h"
#include "gfx_test_util.h"

namespace dh {
namespace {

// Names in a GfxIndex are an offset and a length into the parsed text, so this slices the same
// bytes that were handed to the parser.
std::string Name(std::span<const uint8_t> text, const GfxIndexName& n) {
    return std::string(reinterpret_cast<const char*>(text.data()) + n.offset, n.length);
}

// A view of the string's bytes with no copy, so it is valid only while `s` lives.
std::span<const uint8_t> TextSpan(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(GfxIndex, ParsesSectionsBlankLinesAndNamesUpToTheFirstBlank) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    // Traced rules: lines starting with '[' and empty lines are skipped, and LF alone also ends a
    // line. A name stops at the first space but keeps a tab ("B.FNT\tx"). A leading space gives an
    // empty name. A last line with no line end still counts.
    const Case cases[] = {
        {"[PAL]\r\nSTANDARD.PAL\r\n[FONTS]\r\nSYSTEM.FNT\r\nART.FNT\r\n",
         {"STANDARD.PAL", "SYSTEM.FNT", "ART.FNT"}},
        {"\r\n\r\nA.PAL\r\n\r\n\r\nB.FNT", {"A.PAL", "B.FNT"}},
        {"A.PAL the palette\r\nB.FNT\tx\r\n", {"A.PAL", "B.FNT\tx"}},
        {"[only a heading", {}},
        {"", {}},
        {" lead\nX\n", {"", "X"}},
        {"A\nB\n", {"A", "B"}},
    };
    for (const Case& c : cases) {
        const GfxIndex index = GfxIndexParse(TextSpan(c.text));
        ASSERT_EQ(index.count, c.names.size()) << c.text;
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(Name(TextSpan(c.text), index.names[i]), c.names[i]) << c.text;
        }
    }
}

// 300 lines are given, but the count stops at kGfxIndexEntries. names[256] is still "F256", which
// is entry 0 for the palette plus 256 font entries.
TEST(GfxIndex, StopsAtThePaletteAnd256Fonts) {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += 'F';
        text += std::to_string(i);
        text += "\r\n";
    }
    const GfxIndex index = GfxIndexParse(TextSpan(text));
    EXPECT_EQ(index.count, kGfxIndexEntries);
    EXPECT_EQ(Name(TextSpan(text), index.names[256]), "F256");
}

// A folder of its own with a "System" folder, made the working folder for the test.
class ResourceFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The old folder is kept so TearDown can restore it before deleting `dir_`. The process id
        // in the folder name keeps test processes running at once apart.
        old_ = std::filesystem::current_path();
        dir_ =
            std::filesystem::temp_directory_path() / ("dh_font_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "System");
        // The loader is only pointed at "System" by this change of working folder, so it resolves
        // that folder relative to it.
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // Unloading first means the next test starts from an empty table whatever this one loaded.
        GfxResourcesUnload();
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / "System" / name, std::ios::binary) << bytes;
    }
    std::filesystem::path old_, dir_;
};

TEST_F(ResourceFolder, PaletteTakesEntryZeroAndFontNEntryNPlusOne) {
    Write("vQ_GFX.IDX",
          "[PAL]\r\nPAL.PAL\r\n[FONTS]\r\nZERO.FNT\r\nSHORT.FNT\r\nMISSING.FNT\r\n"
          "TWO.FNT\r\n");
    Write("PAL.PAL", std::string(768, '\x05'));
    Write("ZERO.FNT", std::string(4096, 'a'));
    Write("SHORT.FNT", std::string(4095, 'b'));
    Write("TWO.FNT", std::string(4096, 'c'));
    // A count of 3 means the palette, ZERO.FNT and TWO.FNT. SHORT.FNT is one byte under 4096 and
    // so is rejected like the missing file, yet it still holds its slot, which is why TWO.FNT
    // becomes font 3.
    EXPECT_EQ(GfxResourcesLoad(), 3u);
    ASSERT_NE(GfxStandardPalette(), nullptr);
    EXPECT_EQ(GfxStandardPalette()[767], 5);
    ASSERT_NE(GfxFont(0), nullptr);
    EXPECT_EQ(GfxFont(0)[0], 'a');
    EXPECT_EQ(GfxFont(1), nullptr);  // too short
    EXPECT_EQ(GfxFont(2), nullptr);  // missing
    ASSERT_NE(GfxFont(3), nullptr);
    EXPECT_EQ(GfxFont(3)[4095], 'c');
}

TEST_F(ResourceFolder, MissingIndexLeavesTheTableEmpty) {
    // No index file was written, so nothing loads and every lookup gives null.
    EXPECT_EQ(GfxResourcesLoad(), 0u);
    EXPECT_EQ(GfxStandardPalette(), nullptr);
    EXPECT_EQ(GfxFont(0), nullptr);
}

// A hand-made font 0: 'A' a full 8 x 16 block, 'B' one pixel at (0, 0), 'I' a vertical bar in
// column 3 rows 2..5, ' ' blank.
class SmallFont : public ::testing::Test {
  protected:
    // One byte per row and 16 rows per character, at `code * 16`. Bit 0x80 is column 0, so 0x10 is
    // column 3.
    void SetUp() override {
        glyphs_.fill(0);
        for (int r = 0; r < 16; ++r)
            glyphs_['A' * 16 + r] = 0xFF;
        glyphs_['B' * 16] = 0x80;
        for (int r = 2; r <= 5; ++r)
            glyphs_['I' * 16 + r] = 0x10;
        GfxFontSet(0, glyphs_.data());
    }
    // Clearing the table keeps font 0 from being seen by later tests.
    void TearDown() override { GfxResourcesClear(); }
    std::array<uint8_t, kFontBytes> glyphs_{};
};

uint32_t At24(const Image& image, uint32_t x, uint32_t y) {
    return test::PixelAt(image.View(), x, y);
}

TEST_F(SmallFont, BitmapDrawLaysOutCharactersLinesAndBreaks) {
    Image image = ImageCreate(32, 64, 24, 0);
    const uint8_t text[] = "BBB";
    // One character per line, three lines: the letters stand below each other.
    ASSERT_TRUE(FontBitmapDraw(image.View(), 1, 2, text, 1, 3, 0x123456));
    for (uint32_t line = 0; line < 3; ++line)
        EXPECT_EQ(At24(image, 1, 2 + 16 * line), 0x123456u);
    // Column 9 would hold the second 'B' if the three had been laid side by side.
    EXPECT_EQ(At24(image, 9, 2), 0u);

    Image broken = ImageCreate(32, 64, 24, 0);
    // CR starts the next line and LF is skipped, so the second 'B' lands at (0, 16) rather than in
    // column 8.
    const uint8_t crlf[] = "B\r\nB";
    ASSERT_TRUE(FontBitmapDraw(broken.View(), 0, 0, crlf, 10, 2, 0xFF));
    EXPECT_EQ(At24(broken, 0, 0), 0xFFu);
    EXPECT_EQ(At24(broken, 0, 16), 0xFFu);  // the LF is skipped, not drawn as a cell
    EXPECT_EQ(At24(broken, 8, 16), 0u);

    Image clipped = ImageCreate(4, 4, 24, 0);
    // Drawn at (-4, -4), the clipped block's glyph pixel (7, 7) falls on image pixel (3, 3).
    EXPECT_TRUE(FontBitmapDraw(clipped.View(), -4, -4, reinterpret_cast<const uint8_t*>("A"), 1, 1,
                               0x10203));
    EXPECT_EQ(At24(clipped, 3, 3), 0x10203u);

    Image wrong = ImageCreate(8, 16, 32, 0);
    // A 32-bit target is refused with false and left untouched.
    EXPECT_FALSE(FontBitmapDraw(wrong.View(), 0, 0, text, 1, 1, 0xFF));
    EXPECT_EQ(test::PixelAt(wrong.View(), 0, 0), 0u);
}

TEST_F(SmallFont, OutlinedRimPixelForPixel) {
    std::unique_ptr<Font> font = FontCreateOutlined(0, 0x00AA00);
    ASSERT_TRUE(font);
    const Image& glyph = font->glyphs['I'];
    // The outlined picture is one pixel larger on every side: 8 + 2 by 16 + 2.
    ASSERT_EQ(glyph.Width(), 10);
    ASSERT_EQ(glyph.Height(), 18);
    // The bar covers column 4, rows 3..6 of the 10 x 18 picture; the rim is the ring around it.
    for (uint32_t y = 0; y < 18; ++y) {
        for (uint32_t x = 0; x < 10; ++x) {
            const bool inBar = x == 4 && y >= 3 && y <= 6;
            const bool inBox = x >= 3 && x <= 5 && y >= 2 && y <= 7;
            const uint32_t want = inBox && !inBar ? 0x00AA00u : 0u;
            EXPECT_EQ(At24(glyph, x, y), want) << x << "," << y;
        }
    }
}

TEST_F(SmallFont, MeasureAndDrawCases) {
    std::unique_ptr<Font> font = FontCreate(0, 0xFFFF35);
    ASSERT_TRUE(font);
    EXPECT_EQ(At24(font->glyphs['A'], 7, 15), 0xFFFF35u);

    struct Case {
        const char* text;
        uint32_t lineHeight, width, height;
    };
    // Height is lines times lineHeight, and width is the widest line at 8 per glyph. "\r" with 17
    // gives two lines, so 34. In "A\rABI", "ABI" is 24 wide, and two lines at 10 give 20. "  " has
    // width 16, but height 0 when lineHeight is 0.
    const Case cases[] = {
        {"", 0, 0, 0},      {"\r", 0, 0, 0},        {"\r", 17, 0, 34},
        {"AB", 17, 16, 17}, {"A\rABI", 10, 24, 20}, {"  ", 0, 16, 0},
    };
    for (const Case& c : cases) {
        font->lineHeight = c.lineHeight;
        const TextSize s = TextMeasure(reinterpret_cast<const uint8_t*>(c.text), *font);
        EXPECT_EQ(s.width, c.width) << c.text;
        EXPECT_EQ(s.height, c.height) << c.text;
    }

    // An empty slot takes no room.
    font->glyphs['B'] = Image();
    EXPECT_EQ(TextMeasure(reinterpret_cast<const uint8_t*>("ABA"), *font).width, 16u);

    // Drawing: the blank glyph advances 8, black is transparent, CR moves by the line height.
    font->lineHeight = 20;
    Image dest = ImageCreate(40, 40, 32, 0);
    // The space advances x to 10, and 'A' covers x 10..17 and y 1..16. CR returns x to 2 and moves
    // y to 1 + 20 = 21.
    ASSERT_TRUE(TextDraw(dest.View(), 2, 1, reinterpret_cast<const uint8_t*>(" A\rA"), *font));
    EXPECT_EQ(test::PixelAt(dest.View(), 2, 1), 0u);
    EXPECT_EQ(test::PixelAt(dest.View(), 10, 1), 0xFFFF35u);
    EXPECT_EQ(test::PixelAt(dest.View(), 17, 16), 0xFFFF35u);
    EXPECT_EQ(test::PixelAt(dest.View(), 18, 16), 0u);
    EXPECT_EQ(test::PixelAt(dest.View(), 2, 21), 0xFFFF35u);
    // Rows 17..20 lie between the two lines and stay black.
    EXPECT_EQ(test::PixelAt(dest.View(), 2, 20), 0u);
}

TEST_F(SmallFont, NarrowAdvancesTwoLessAndTranslucentAverages) {
    std::unique_ptr<Font> outlined = FontCreateOutlined(0, 0xFF0000);
    ASSERT_TRUE(outlined);
    outlined->lineHeight = 10;
    // 'B' has its single ink pixel at glyph (0, 0); the rim then starts at column 0 of a 10-wide
    // picture. Narrow: the second letter starts 8 to the right, a line 8 lower.
    Image dest = ImageCreate(40, 40, 24, 0);
    ASSERT_TRUE(
        TextDrawNarrow(dest.View(), 0, 0, reinterpret_cast<const uint8_t*>("BB\rB"), *outlined));
    // The first 'B''s rim covers (0..2, 0..2). The second advances 10 - 2 = 8, so its rim is at
    // (8..10, 0..2). A line moves 10 - 2 = 8 down.
    EXPECT_EQ(At24(dest, 8, 0), 0xFF0000u);
    EXPECT_EQ(At24(dest, 10, 2), 0xFF0000u);
    EXPECT_EQ(At24(dest, 9, 1), 0u);  // the inside of the second letter is transparent
    EXPECT_EQ(At24(dest, 0, 8), 0xFF0000u);
    EXPECT_EQ(At24(dest, 0, 7), 0u);

    std::unique_ptr<Font> plain = FontCreate(0, 0xFEFEFE);
    Image grey = ImageCreate(8, 16, 24, 0);
    // 8 pixels times 3 bytes is a 24-byte row, so this fills every pixel with 0x20 per channel.
    for (uint32_t i = 0; i < 8 * 16 * 3; ++i)
        grey.Pixels()[i] = 0x20;
    ASSERT_TRUE(
        TextDrawTranslucent(grey.View(), 0, 0, reinterpret_cast<const uint8_t*>("B"), *plain));
    // (0xFE + 0x20) / 2 = 0x8F per channel. Blank glyph pixels leave 0x20.
    EXPECT_EQ(At24(grey, 0, 0), 0x8F8F8Fu);
    EXPECT_EQ(At24(grey, 1, 0), 0x202020u);
}

TEST_F(SmallFont, DuplicateOwnsItsGlyphs) {
    std::unique_ptr<Font> font = FontCreate(0, 0x0000FF);
    font->lineHeight = 9;
    font->glyphs['I'] = Image();
    std::unique_ptr<Font> copy = FontDuplicate(*font);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->lineHeight, 9u);
    EXPECT_FALSE(copy->glyphs['I']);
    ASSERT_TRUE(copy->glyphs['A']);
    // The copy holds distinct glyph objects, so the write below to the original leaves the copy's
    // blue pixel as it was.
    EXPECT_NE(copy->glyphs['A'].Object(), font->glyphs['A'].Object());
    font->glyphs['A'].Pixels()[0] = 7;
    EXPECT_EQ(At24(copy->glyphs['A'], 0, 0), 0x0000FFu);
}

}  // namespace
}  // namespace dh
