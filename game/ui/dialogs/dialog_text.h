// The texts of the message boxes: lists of records, each a block of lines placed on the picture.
//
// A record's text is code page 437 bytes, lines broken by carriage returns (an empty line, two
// breaks in a row or one at the end, still takes its place) and ended by a zero byte or the end
// of its bytes. The pen starts at the picture's top; each record first moves it by its y step
// (which may be negative, to set a column beside the one before) and then writes its lines 17
// pixels apart. A centred line sits in the middle of the picture's width, moved by the record's
// x; otherwise x is where the line starts.
//
// Every line is drawn twice: half-transparent in the plain font, then one pixel up and left,
// narrow, in the outlined font, whose rims frame the letters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "game/text_lines.h"
#include "gfx/font.h"
#include "gfx/image.h"

namespace dh {

inline constexpr int32_t kDialogLineHeight = 17;

struct DialogTextRecord {
    TextBytes text;
    bool centred = true;
    int32_t x = 0;
    int32_t yStep = 0;
};

// Where one line goes: its bytes (no break, no terminator) and its top-left corner.
struct DialogLine {
    TextBytes text;
    int32_t x = 0;
    int32_t y = 0;
};

// Places the lines of `records` on a picture `width` pixels wide, handing each to `line`;
// `measure` gives a line's width in pixels. Returns the y below the last line.
int32_t DialogTextLayout(std::span<const DialogTextRecord> records, uint32_t width,
                         const std::function<uint32_t(TextBytes)>& measure,
                         const std::function<void(const DialogLine&)>& line);

// The two fonts every box writes with, made at the first box and kept for the run.
struct DialogFonts {
    std::unique_ptr<Font> plain;     // font 4 in 0xFFFF35
    std::unique_ptr<Font> outlined;  // the same with a rim of colour 1
};

// Makes the fonts if they are not made yet; false when they cannot be (the boxes then show
// their pictures without text).
bool DialogFontsMake(DialogFonts& fonts);

// A line's width in the plain font.
uint32_t DialogLineWidth(TextBytes line, const Font& plain);

// One line in the two-tone style at (x, y).
void DialogLineDraw(ImageView picture, int32_t x, int32_t y, TextBytes line,
                    const DialogFonts& fonts);

// The records onto `picture`; returns the y below the last line (with no fonts the layout is
// still followed, so what comes below keeps its place).
int32_t DialogTextDraw(ImageView picture, std::span<const DialogTextRecord> records,
                       const DialogFonts& fonts);

}  // namespace dh
