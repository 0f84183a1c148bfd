// Fonts and text.
//
// The library's text comes from bitmap fonts of 8 x 16 pixels: 256 glyphs of 16 bytes, one byte
// per row, bit 7 the leftmost pixel. There are two ways to put them on a picture.
//
// FontBitmapDraw paints a font straight onto a 24-bit picture in one ink colour, laid out in a grid
// of 8 x 16 cells; it is the primitive the font builders below use.
//
// A Font object is made once per colour: every character becomes its own small 24-bit picture
// (black where there is no ink), and TextDraw and its variants place those pictures one after
// another with ordinary image records, black being transparent. That is what the game uses for
// every label: a yellow FontCreate font drawn half-transparent, and a FontCreateOutlined font (the
// one-pixel rim around each letter, its inside black and so see-through) drawn over it narrow,
// one pixel up and left, so that the rims of neighbouring letters overlap by two pixels.
//
// Texts are code page 437 bytes ended by 0; byte 13 (CR) breaks the line.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gfx/image.h"

namespace dh {

inline constexpr uint8_t kTextLineBreak = 13;
// The cell of one glyph in pixels (and the glyph's bytes: one per row).
inline constexpr int kGlyphCellW = 8, kGlyphCellH = 16;

// Paints `text` onto a 24-bit picture at (x, y): 8 pixels per character, `perLine` characters to
// a line (0: no limit), at most `lines` lines, the next line 16 pixels lower. A CR ends the line
// early (an LF right behind it is skipped). `colourAndFont` holds the ink as 0x00RRGGBB in its low
// 24 bits and the font number in its top 8 bits. Pixels outside the picture are not touched; a
// font that is not loaded draws nothing. False (nothing drawn) for a picture of another depth.
bool FontBitmapDraw(ImageView image, int32_t x, int32_t y, const uint8_t* text, uint32_t perLine,
                    uint32_t lines, uint32_t colourAndFont);

struct Font {
    uint32_t lineHeight = 0;          // the builders leave it 0; callers set it when they need it
    std::array<Image, 256> glyphs{};  // an empty Image is a character that takes no room
};

// 8 x 16 glyphs of the font `number` in `colour` (0x00RRGGBB); null when memory runs out.
std::unique_ptr<Font> FontCreate(uint32_t number, uint32_t colour);
// 10 x 18 glyphs holding only the one-pixel rim around each glyph of the font, in `colour`.
std::unique_ptr<Font> FontCreateOutlined(uint32_t number, uint32_t colour);
// A copy with its own glyph pictures; null when memory runs out.
std::unique_ptr<Font> FontDuplicate(const Font& font);

// Each glyph is drawn with black transparent and the pen moves on by the glyph's width; a CR
// sends the pen back to x and down by the line height. False when the destination cannot be
// drawn on (its depth) or the text is null.
bool TextDraw(ImageView destination, int32_t x, int32_t y, const uint8_t* text, const Font& font);
// The pen moves by width - 2 and a line by line height - 2.
bool TextDrawNarrow(ImageView destination, int32_t x, int32_t y, const uint8_t* text,
                    const Font& font);
// Every glyph pixel is averaged with the destination.
bool TextDrawTranslucent(ImageView destination, int32_t x, int32_t y, const uint8_t* text,
                         const Font& font);

struct TextSize {
    uint32_t width = 0;   // the widest line's glyph widths summed
    uint32_t height = 0;  // lines x line height
};
TextSize TextMeasure(const uint8_t* text, const Font& font);

}  // namespace dh
