// Bitmap-font painting, font objects and the text operations over them.
#include "gfx/font.h"

#include <array>
#include <limits>

#include "gfx/draw_list.h"
#include "gfx/draw_record.h"
#include "gfx/resources.h"

namespace dh {

namespace {

// Set bits of an 8 x 16 glyph are written as three bytes per pixel, blue then green then red. Each
// pixel is clipped on its own, and rows that are all zero are skipped.
void GlyphPaint(ImageView image, int32_t x, int32_t y, const uint8_t* rows, uint32_t colour) {
    const int32_t w = image.Width(), h = image.Height();
    const uint8_t blue = static_cast<uint8_t>(colour), green = static_cast<uint8_t>(colour >> 8),
                  red = static_cast<uint8_t>(colour >> 16);
    for (int row = 0; row < kGlyphCellH; ++row) {
        const int64_t py = static_cast<int64_t>(y) + row;
        if (py < 0 || py >= h || rows[row] == 0) continue;
        uint8_t* line = image.Row(static_cast<uint32_t>(py));
        for (int col = 0; col < kGlyphCellW; ++col) {
            const int64_t px = static_cast<int64_t>(x) + col;
            if ((rows[row] & (0x80 >> col)) == 0 || px < 0 || px >= w) continue;
            uint8_t* p = line + px * 3;
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }
}

// Each of the 256 codes gets its own 24-bit picture, `size` wide and twice that high, less 2 rows
// when outlined: 8 x 16 plain, 10 x 18 outlined. The first failed allocation returns null, and the
// glyphs built so far are freed along with the font.
std::unique_ptr<Font> FontBuild(uint32_t number, uint32_t colour, uint16_t size, bool outlined) {
    auto font = std::make_unique<Font>();
    // The font number goes in the top 8 bits that FontBitmapDraw reads; `black` is the same font
    // with colour 0.
    const uint32_t ink = (number & 255) << 24 | (colour & 0xFFFFFF);
    const uint32_t black = (number & 255) << 24;
    for (int code = 255; code >= 0; --code) {
        Image glyph =
            ImageCreate(size, static_cast<uint16_t>(size * 2 - (outlined ? 2 : 0)), 24, 0);
        if (!glyph) return nullptr;
        // A one-character string in a one-cell grid. Codes 0 and 13 get no ink, because
        // FontBitmapDraw stops at 0 and treats 13 as a line break.
        const uint8_t text[2] = {static_cast<uint8_t>(code), 0};
        // Nine copies at offsets 0 to 2 thicken the glyph by one pixel on every side, and a black
        // copy at (1, 1) then clears its inside. A single lit glyph pixel at (0, 0) becomes a 3 x
        // 3 block with a black centre at (1, 1).
        if (outlined) {
            for (int dy = 0; dy < 3; ++dy) {
                for (int dx = 0; dx < 3; ++dx)
                    FontBitmapDraw(glyph.View(), dx, dy, text, 1, 1, ink);
            }
            FontBitmapDraw(glyph.View(), 1, 1, text, 1, 1, black);
        } else {
            FontBitmapDraw(glyph.View(), 0, 0, text, 1, 1, ink);
        }
        font->glyphs[code] = std::move(glyph);
    }
    return font;
}

enum class TextForm { Plain, Narrow, Translucent };

// Text is drawn one glyph at a time: each glyph becomes one image record in a 48-byte buffer,
// which goes through DrawList onto the destination. The pen is 64-bit, so long texts cannot wrap
// it.
bool TextRun(ImageView destination, int32_t x, int32_t y, const uint8_t* text, const Font& font,
             TextForm form) {
    if (!destination || text == nullptr) return false;
    switch (destination.Bits()) {
        case 8:
        case 15:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return false;
    }
    // In the narrow form each advance and each line step is 2 pixels shorter, so a 10-wide
    // outlined glyph moves the pen by 8.
    const int64_t shrink = form == TextForm::Narrow ? 2 : 0;
    const uint16_t flags =
        kDrawTransparent | (form == TextForm::Translucent ? DrawMode(1) : uint16_t{0});
    std::array<uint8_t, 48> record{};
    int64_t penX = x, penY = y;
    for (const uint8_t* c = text; *c != 0; ++c) {
        // A CR is consumed as a line break and draws nothing.
        if (*c == kTextLineBreak) {
            penX = x;
            penY += static_cast<int64_t>(font.lineHeight) - shrink;
            continue;
        }
        const Image& glyph = font.glyphs[*c];
        // A character with an empty picture neither draws nor moves the pen.
        if (!glyph) continue;
        const int64_t lo = std::numeric_limits<int16_t>::min(),
                      hi = std::numeric_limits<int16_t>::max();
        // A record position is 16 bits: glyphs beyond that reach are off every picture anyway.
        if (penX >= lo && penX <= hi && penY >= lo && penY <= hi) {
            DrawListWriter writer(record);
            writer.Image(static_cast<int16_t>(penX), static_cast<int16_t>(penY), glyph.Width(),
                         glyph.Height(), glyph.Object(), flags);
            DrawList(record, destination);
        }
        // The pen advances even for glyphs skipped as out of range, so the glyphs after them keep
        // their places.
        penX += static_cast<int64_t>(glyph.Width()) - shrink;
    }
    return true;
}

}  // namespace

bool FontBitmapDraw(ImageView image, int32_t x, int32_t y, const uint8_t* text, uint32_t perLine,
                    uint32_t lines, uint32_t colourAndFont) {
    // Only 24-bit pictures are accepted. A font that is not loaded, or a null text, still returns
    // true with nothing drawn.
    if (!image || image.Bits() != 24) return false;
    const uint8_t* font = GfxFont(colourAndFont >> 24);
    if (font == nullptr || text == nullptr) return true;
    const uint32_t colour = colourAndFont & 0xFFFFFF;
    const uint8_t* c = text;
    int64_t lineY = y;
    // Lines stop at `lines` or at the terminator, whichever comes first.
    for (uint32_t line = 0; line < lines && *c != 0; ++line) {
        int64_t penX = x;
        for (uint32_t drawn = 0; *c != 0; ++drawn) {
            // At the per-line limit the character is left unconsumed and begins the next line:
            // perLine 3 and "ABCDE" give ABC, then DE.
            if (perLine != 0 && drawn == perLine) break;
            if (*c == kTextLineBreak) {
                ++c;
                if (*c == '\n') ++c;
                break;
            }
            // A cell is painted when any part of it overlaps the picture; penX = -7 still shows
            // the glyph's rightmost column.
            if (penX > -kGlyphCellW && penX < image.Width() && lineY > -kGlyphCellH &&
                lineY < image.Height()) {
                GlyphPaint(image, static_cast<int32_t>(penX), static_cast<int32_t>(lineY),
                           font + static_cast<size_t>(*c) * kGlyphCellH, colour);
            }
            penX += kGlyphCellW;
            ++c;
        }
        // Each line moves down 16 pixels, whether it ended at the limit or at a CR.
        lineY += kGlyphCellH;
    }
    return true;
}

std::unique_ptr<Font> FontCreate(uint32_t number, uint32_t colour) {
    return FontBuild(number, colour, 8, false);
}

std::unique_ptr<Font> FontCreateOutlined(uint32_t number, uint32_t colour) {
    return FontBuild(number, colour, 10, true);
}

// The line height is copied, and each non-empty glyph gets its own copy through ImageDuplicate.
// Any failed copy returns null.
std::unique_ptr<Font> FontDuplicate(const Font& font) {
    auto copy = std::make_unique<Font>();
    copy->lineHeight = font.lineHeight;
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        if (!font.glyphs[i]) continue;
        copy->glyphs[i] = ImageDuplicate(font.glyphs[i].View());
        if (!copy->glyphs[i]) return nullptr;
    }
    return copy;
}

bool TextDraw(ImageView destination, int32_t x, int32_t y, const uint8_t* text, const Font& font) {
    return TextRun(destination, x, y, text, font, TextForm::Plain);
}

bool TextDrawNarrow(ImageView destination, int32_t x, int32_t y, const uint8_t* text,
                    const Font& font) {
    return TextRun(destination, x, y, text, font, TextForm::Narrow);
}

bool TextDrawTranslucent(ImageView destination, int32_t x, int32_t y, const uint8_t* text,
                         const Font& font) {
    return TextRun(destination, x, y, text, font, TextForm::Translucent);
}

// Width is the largest running sum of glyph widths on any line, and height is the count of lines
// times lineHeight. "AB", CR, "C" in 8-wide glyphs gives width 16 and two lines. Empty text counts
// as one line; null text gives zeros.
TextSize TextMeasure(const uint8_t* text, const Font& font) {
    TextSize size;
    if (text == nullptr) return size;
    uint32_t lines = 1, line = 0;
    for (const uint8_t* c = text; *c != 0; ++c) {
        if (*c == kTextLineBreak) {
            ++lines;
            line = 0;
            continue;
        }
        if (font.glyphs[*c]) line += font.glyphs[*c].Width();
        if (line > size.width) size.width = line;
    }
    size.height = lines * font.lineHeight;
    return size;
}

}  // namespace dh
